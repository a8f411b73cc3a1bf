#!/usr/bin/env python3
"""Fails when code in app/ leaves one of the roads the application's parts agree on.

Three rules, each a list of what breaks it:

node calls      Only the node floor (app/node/) and the node requests (app/requests/) call the
                node interface: the node interface's header and its calls (getting the
                interface, a command line, a structured call, a tool run) appear nowhere else,
                so every node call of a command goes through a request class.
parsers         Qt's and json-c's JSON parsers are called only through the counting calls
                (app/core/zyr_json_parses.cpp, app/commands/transactions/zyr_jsonc_parse.h), so
                the process's parse count (the SDK counts its own engine) sees a text parsed
                again by any route.
main thread     A header that says its code is "Main thread only" asserts it in every public
                entry: each public member function its classes declare (constructors,
                destructors, operators, static functions, signals, deleted or defaulted
                functions and those whose declaration a comment marks "any thread" aside)
                calls ZYR_ASSERT_MAIN_THREAD() in its body, wherever the body is (the header,
                its source file or its template definitions, <name>_impl.h).

Usage: check_app_rules.py <repository root>             check app/ and list the headers checked
       check_app_rules.py <root> --self-test             check the checker on a made-up tree
"""
import os
import re
import sys
import tempfile

NODE_FLOORS = ("app/node/", "app/requests/")
NODE_CALLS = re.compile(
    r'#\s*include\s+"app/node/vorteline_node\.h"|\bgetVortelineNodeInterface\b|'
    r'->\s*(?:nodeCommand|nodeCommand_MAP|toolCommand|toolCommandArgs|toolRunArgs|configCommand)\s*\(')

# parser call -> the one file that may make it
PARSERS = {
    re.compile(r"\bQJsonDocument\s*::\s*fromJson\b"): "app/core/zyr_json_parses.cpp",
    re.compile(r"\bjson_tokener_parse(?:_ex|_verbose)?\s*\("): "app/commands/transactions/zyr_jsonc_parse.h",
}

# The sentence a header opens its rule with ("Main thread only", "... Main thread only;"), not
# the words inside another sentence ("the main thread only swaps").
# The words may break across the comment's lines ("... Main thread\n// only, ...").
MAIN_THREAD_ONLY = re.compile(r"(?:^|//\s*|[.;:(]\s+)Main\s+(?://\s*)?thread\s+(?://\s*)?only", re.MULTILINE)
ASSERTION = "ZYR_ASSERT_MAIN_THREAD()"
CLASS_HEAD = re.compile(r"\b(class|struct)\s+(\w+)\s*(?:final\s*)?(?::(?!:)[^{;()]*)?\{")
ACCESS_LABEL = re.compile(r"\b(public|protected|private|signals|Q_SIGNALS)\b\s*(?:Q_SLOTS|slots)?\s*:(?!:)")
DECLARED = re.compile(r"^\s*(?:(?:Q_INVOKABLE|virtual|static|inline|explicit|constexpr|\[\[\w+\]\])\s*)*"
                      r"(?:[\w:<>,\*&\s]+?[\s\*&])?(operator\b|~?\w+)\s*\(")
NOT_A_FUNCTION = re.compile(r"^\s*(?:Q_\w+\s*\(|friend\b|using\b|typedef\b|template\s*<[^>]*>\s*(?:class|struct)\b)")
QUALIFIERS = re.compile(r"^(?:\s|const\b|noexcept\b|override\b|final\b|&|->\s*[\w:<>,\*&\s]+?(?=\{))*")


def strip_comments(text):
    """The text with its // and /* */ comments blanked out, every other character (and every
    line break) in its place (string literals are left alone: none of the patterns above stands
    in one)."""
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    text = re.sub(r"/\*.*?\*/", blank, text, flags=re.DOTALL)
    return re.sub(r"//[^\n]*", blank, text)


def matching(text, i, open_c="{", close_c="}"):
    """The index of the bracket that closes the one at i (len(text) when none does)."""
    depth = 0
    for j in range(i, len(text)):
        if text[j] == open_c:
            depth += 1
        elif text[j] == close_c:
            depth -= 1
            if depth == 0:
                return j
    return len(text)


def flatten(body):
    """The text with the inside of every {...} taken out (inline bodies, nested types)."""
    out, depth = [], 0
    for c in body:
        if c == "{":
            if depth == 0:
                out.append("{")
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                out.append("}")
        elif depth == 0:
            out.append(c)
    return "".join(out)


def public_functions(code):
    """[(class, function)] for every public member function the classes of a header declare,
    constructors, destructors, operators, static functions, signals and deleted or defaulted
    functions left out. A struct is a value the header's class hands out (a result, a row), not
    the class the rule is about."""
    found = []
    for m in CLASS_HEAD.finditer(code):
        kind, name = m.groups()
        if kind == "struct":
            continue
        start = m.end() - 1
        body = flatten(code[start + 1:matching(code, start)])
        access = "private"
        pos = 0
        for label in list(ACCESS_LABEL.finditer(body)) + [None]:
            chunk = body[pos:label.start() if label else len(body)]
            if access == "public":
                for statement in re.split(r"[;}]", chunk):
                    statement = statement.replace("{", " ")
                    if NOT_A_FUNCTION.match(statement):
                        continue
                    d = DECLARED.match(statement)
                    if not d or re.search(r"=\s*(?:delete|default|0)\s*$", statement) or \
                            re.match(r"^\s*(?:Q_INVOKABLE\s+)?(?:\w+\s+)*static\b", statement):
                        continue
                    fn = d.group(1)
                    if fn in (name, "~" + name, "operator") or fn.isupper():
                        continue
                    found.append((name, fn))
            if label:
                access = "public" if label.group(1) == "public" else label.group(1)
                pos = label.end()
    return sorted(set(found))


def bodies(code, cls, fn, inside_class):
    """The bodies of the definitions of cls::fn in a file's code (in the class itself when
    inside_class): the text after each definition's parameter list and qualifiers, from its "{"."""
    pattern = re.compile((r"\b" if inside_class else r"\b" + re.escape(cls) + r"\s*(?:<[^<>;{}]*>)?\s*::\s*") + re.escape(fn) +
                         r"\s*\(")
    found = []
    for m in pattern.finditer(code):
        if not inside_class and re.search(r"[\w.>]\s*$", code[max(0, m.start() - 2):m.start()]) and \
                code[m.start() - 1:m.start()] in (".", ">"):
            continue
        close = matching(code, m.end() - 1, "(", ")")
        rest = code[close + 1:]
        q = QUALIFIERS.match(rest)
        at = close + 1 + (q.end() if q else 0)
        if at < len(code) and code[at] == "{":
            found.append(code[at:matching(code, at) + 1])
    return found


ANY_THREAD = re.compile(r"//[^\n]*\b[Aa]ny thread\b")


def any_thread_entries(raw):
    """Names of the functions a header marks as callable from any thread: a // comment that says
    "any thread" on the declaration's line or on the comment lines just above it."""
    names = set()
    lines = raw.split("\n")
    for i, line in enumerate(lines):
        if not ANY_THREAD.search(line):
            continue
        j = i
        while j < len(lines):
            code = lines[j].split("//")[0]
            m = re.search(r"(~?\w+)\s*\(", code)
            if m:
                names.add(m.group(1))
                break
            if code.strip() or (j > i and not lines[j].strip().startswith("//")):
                break
            j += 1
    return names


def unasserted_entries(header_path, group):
    """[(class, function)] of the header's public entries whose definitions do not assert
    (those marked "any thread" aside)."""
    raw = read(header_path)
    header = strip_comments(raw)
    exempt = any_thread_entries(raw)
    others = [strip_comments(read(p)) for p in group if p != header_path]
    missing = []
    for cls, fn in public_functions(header):
        if fn in exempt:
            continue
        found = bodies(header, cls, fn, True) + bodies(header, cls, fn, False)
        for other in others:
            found += bodies(other, cls, fn, False)
        if found and not all(ASSERTION in b for b in found):
            missing.append((cls, fn))
    return missing


def sources(root):
    app = os.path.join(root, "app")
    for dirpath, _, files in os.walk(app):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(dirpath, name)
                yield os.path.relpath(path, root).replace(os.sep, "/"), path


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def check(root):
    problems = []
    headers = []
    for rel, path in sources(root):
        text = read(path)
        code = strip_comments(text)
        if not rel.startswith(NODE_FLOORS):
            for m in NODE_CALLS.finditer(code):
                problems.append(f"{rel}: node call outside app/node and app/requests: {m.group(0).strip()}")
        for pattern, allowed in PARSERS.items():
            if rel != allowed:
                for m in pattern.finditer(code):
                    problems.append(f"{rel}: parses JSON past the parse count ({m.group(0).strip()}); "
                                    f"call the counting parser of {allowed}")
        if rel.endswith(".h") and MAIN_THREAD_ONLY.search(text):
            stem = path[:-2]
            group = [path] + [p for p in (stem + ".cpp", stem + "_impl.h") if os.path.exists(p)]
            missing = unasserted_entries(path, group)
            headers.append((rel, not missing))
            for cls, fn in missing:
                problems.append(f"{rel}: says main thread only but {cls}::{fn} does not assert it")
    return problems, headers


def self_test():
    cases = {
        "app/commands/wallet/a.cpp": '#include "app/node/vorteline_node.h"\n',                  # reported
        "app/commands/wallet/b.cpp": 'auto n = Zyr::vorteline_node::getVortelineNodeInterface("local");\n',
        "app/ui/c.cpp": "// getVortelineNodeInterface is named in a comment only\nint c;\n",     # fine
        "app/requests/d.cpp": 'x = getVortelineNodeInterface(url)->nodeCommand(line, true);\n',  # fine
        "app/ui/wallet/e.cpp": "auto d = QJsonDocument::fromJson(text);\n",                     # reported
        "app/core/zyr_json_parses.cpp": "return QJsonDocument::fromJson(text, error);\n",       # fine
        "app/commands/transactions/f.cpp": "json_object* j = json_tokener_parse(t.c_str());\n",  # reported
        # asserted in every public entry, the template's in _impl.h
        "app/ui/models/g.h": "// Main thread only.\ntemplate <class T> class G {\npublic:\n    void f();\n"
                             "    int n() const { ZYR_ASSERT_MAIN_THREAD(); return 1; }\n};\n",
        "app/ui/models/g_impl.h": "template <class T> void G<T>::f() { ZYR_ASSERT_MAIN_THREAD(); }\n",
        # H::b (inline) and H::e (a comment only) are reported; the constructor, the static
        # function, the signal, the private one and the struct's are not entries
        "app/ui/h.h": "// A model. Main thread only.\nstruct R { int v() const { return 1; } };\n"
                      "class H : public QObject {\n    Q_OBJECT\npublic:\n    H();\n    void a();\n"
                      "    void b() { }\n    void e();\n    // Any thread: an atomic read.\n    int f() const { return 3; }\n    static int c();\nsignals:\n    void d();\n"
                      "private:\n    void p();\n};\n",
        "app/ui/h.cpp": "H::H() {}\nvoid H::a() { ZYR_ASSERT_MAIN_THREAD(); }\n"
                        "void H::e() {\n    // ZYR_ASSERT_MAIN_THREAD() in a comment does not count\n}\n"
                        "int H::c() { return 2; }\nvoid H::p() {}\n",
        "app/ui/i.h": "// Any thread; the main thread only reads its result.\nclass I { public: void x() {} };\n",
        # the rule's words broken across the comment's lines still make the rule: J::y is reported
        "app/ui/j.h": "// The hub of the data. Main thread\n// only, except the provider's calls.\n"
                      "class J { public: void y() {} };\n",
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in cases.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        found, headers = check(root)
    expected = ["app/commands/transactions/f.cpp", "app/commands/wallet/a.cpp", "app/commands/wallet/b.cpp",
                "app/ui/h.h: says main thread only but H::b", "app/ui/h.h: says main thread only but H::e",
                "app/ui/j.h: says main thread only but J::y", "app/ui/wallet/e.cpp"]
    missing = [e for e in expected if not any(p.startswith(e) for p in found)]
    extra = [p for p in found if not any(p.startswith(e) for e in expected)]
    if missing or extra or sorted(h for h, _ in headers) != ["app/ui/h.h", "app/ui/j.h", "app/ui/models/g.h"]:
        print("self-test failed:\n  missing: " + "\n  missing: ".join(missing) + "\n  found: " +
              "\n  found: ".join(found))
        return 1
    print("self-test passed")
    return 0


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    if "--self-test" in sys.argv[2:]:
        return self_test()
    problems, headers = check(sys.argv[1])
    print(f"{len(headers)} header(s) say main thread only:")
    for rel, asserted in headers:
        print(f"  {'asserted' if asserted else 'NOT ASSERTED'}  {rel}")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} breach(es) (see tests/app/layering/check_app_rules.py)")
        return 1
    print("app/ keeps to the node-call, parser and main-thread rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
