#!/usr/bin/env python3
"""Functions of the product that only tests call, and those nobody calls.

Every zyr_ function defined in sdk/, chain/ and app/ has a caller in the product: a product
file other than the one that defines it names it (a call, or the function taken by name for a
table or a callback). One that only tests name (files under tests/, the test node among them:
it is no product, and the fuzz targets and benchmarks of fuzz/ and bench/) is a test-only
function; one that nobody names, neither a product file nor a test nor its own file past its
definition, is dead. cmake/test_only_functions.txt names each of those with the reason it has
no product caller (a registration in its own file, a test hook, an interface a node or a tool
uses with no caller in this program, ...). The check fails on a test-only or dead function the
list does not name, so a new one gets its product caller, goes, or enters the list with its
reason; and it fails on a listed function that has a product caller now, or is no longer
defined, so the list only shrinks. A line without a reason fails too.

A definition is the head of a function at a line's start (its attributes, a template line,
its return type and name) followed by its body, whether the parameters and the body run over
lines or the whole of it is written on one line (`int zyr_f(int a) { return a + 1; }`); a
declaration (one over several lines too) or a call is none.

It does not see: a function defined in a header (an inline body there is counted only as a
use of what it calls), one whose head is indented (inside a class or a namespace's block) or
shares its line with another definition, and a name a macro pastes together (`zyr_##name`).

How a caller is counted: comments and string literals are left out, and so is the file that
defines the function. A product header counts by what its code uses, not by what it declares
(header_uses): a declaration is no call, but a name taken in a table of function pointers
(`decltype(&zyr_f) f = &zyr_f;`), an inline body's call or a macro's is. A function's name in
a table built elsewhere counts as a call wherever it is written.

    check_product_callers.py ROOT            # the tree
    check_product_callers.py ROOT --refresh  # the lines to add to the list and those to remove
    check_product_callers.py --self-test     # the check on a made-up tree
"""
import collections
import os
import re
import sys
import tempfile

from list_check_support import run_check, verdict, write_tree

PRODUCT = ("sdk", "chain", "app")
TESTS = ("tests", "fuzz", "bench")
SOURCES = (".c", ".cc", ".cpp")
HEADERS = (".h", ".hpp", ".inl")
LIST = os.path.join("cmake", "test_only_functions.txt")
PLACEHOLDER = "REASON?"

# The head of a definition or a declaration at the start of a line: its attributes
# ([[nodiscard]], __attribute__((...))) and template line, its return type (a decltype(...) or
# a macro's MACRO(type) among its words) and name up to the opening bracket of its parameters;
# a call written there cannot be told from it by the head alone.
HEAD_PREFIX = r"(?:\[\[.*?\]\]\s*|__attribute__\s*\(\(.*?\)\)\s*|template\s*<[^;{}()]*>\s*)*"
HEAD_TYPE = r"(?:[\w\s\*&:<>,]|\b(?:decltype|[A-Z][A-Z0-9_]*)\s*\([^()]*\))"
HEAD = re.compile(r"^" + HEAD_PREFIX + r"(?=[A-Za-z_])" + HEAD_TYPE + r"+?\b(zyr_\w+)\s*\(", re.M)
# What may stand between a definition's parameter list and its body (or a constructor's
# initialisers, or a function-try-block).
BODY_OPENS = re.compile(r"\s*(?:(?:const|volatile|noexcept|override|final)\b(?:\s*\([^()]*\))?\s*|&&?\s*"
                        r"|__attribute__\s*\(\(.*?\)\)\s*"
                        r"|->\s*[\w:<>\*&\s]+?)*(?:\{|:(?!:)|try\b)")
WORD = re.compile(r"\bzyr_\w+\b")
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.S)


def files(root, tops):
    for top in tops:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith(".") and d != "build")
            for name in sorted(filenames):
                if name.endswith(SOURCES + HEADERS):
                    path = os.path.join(dirpath, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/"), path


def code(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return NOT_CODE.sub(" ", f.read())


def definitions(text):
    """The zyr_ names a source file's code defines, once per definition: a head whose body (or
    a constructor's initialisers) opens right after the closing bracket of its parameters, on
    the head's line (`int zyr_f(int a) { return a + 1; }`) or on a later one; a declaration
    (one over several lines too) or a call is none. A head whose brackets never close (a macro
    cut short) is a definition when its line holds no ";"."""
    for m in HEAD.finditer(text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        if depth:
            end = text.find("\n", m.end())
            if ";" not in text[m.end():len(text) if end < 0 else end]:
                yield m.group(1)
        elif BODY_OPENS.match(text, i):
            yield m.group(1)


def header_uses(text):
    """The zyr_ names a header's code uses: every name but those its declarations declare. A
    name followed by its parameter list is declared when the word before it is a type's (or
    "*", "&", a template's ">"): `int zyr_f(void);`; after "return", an operator or a bracket it
    is a call (an inline body, a macro's). A name without a parameter list is taken: a default
    of a table of function pointers, an address, a callback handed on."""
    used = set()
    for m in WORD.finditer(text):
        if not re.match(r"\s*\(", text[m.end():]):
            used.add(m.group(0))
            continue
        before = re.search(r"(\w+|\S)\s*$", text[max(0, m.start() - 256):m.start()])
        word = before.group(1) if before else ""
        if word in ("return", "case", "else", "do") or not (re.match(r"\w", word) or word in ("*", "&", ">")):
            used.add(m.group(0))
    return used


def scan(root):
    """(definitions: name -> files, product callers: name -> files, test-only: sorted names,
    called by nobody: sorted names)."""
    defs = collections.defaultdict(set)
    named = collections.defaultdict(set)
    own_use = set()  # named by its own file besides its definition
    for rel, path in files(root, PRODUCT):
        text = code(path)
        if rel.endswith(SOURCES):
            defined = collections.Counter(definitions(text))
            for name in defined:
                defs[name].add(rel)
            for w, times in collections.Counter(WORD.findall(text)).items():
                named[w].add(rel)
                if times > defined.get(w, 0):
                    own_use.add(w)
        else:
            for w in header_uses(text):
                named[w].add(rel)
    tested = set()
    for rel, path in files(root, TESTS):
        tested.update(WORD.findall(code(path)))
    callers = {n: sorted(named[n] - defs[n]) for n in defs}
    only = sorted(n for n in defs if not callers[n] and n in tested)
    dead = sorted(n for n in defs if not callers[n] and n not in tested and n not in own_use)
    return defs, callers, only, dead


def read_list(path):
    """name -> (line number, reason); and the errors of the file itself."""
    listed, errors = {}, []
    if not os.path.exists(path):
        return listed, errors
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            name, _, reason = text.partition("#")
            name, reason = name.strip(), reason.strip()
            if name in listed:
                errors.append("%s:%d names %s a second time" % (path, n, name))
            if not reason or reason.startswith(PLACEHOLDER):
                errors.append("%s:%d: %s has no reason: say why no product file calls it" % (path, n, name))
            listed[name] = (n, reason)
    return listed, errors


def check(root, list_path):
    defs, callers, only, dead = scan(root)
    listed, errors = read_list(list_path)
    shown = os.path.relpath(list_path, root) if list_path.startswith(root) else list_path
    refresh = "python3 cmake/check_product_callers.py . --refresh"
    for name in only:
        if name not in listed:
            errors.append("%s (defined in %s) has no caller in the product, only tests call it: call it from the "
                          "product, remove it, or name it in %s with its reason (from the tree's root, `%s` prints the lines)"
                          % (name, ", ".join(sorted(defs[name])), shown, refresh))
    for name in dead:
        if name not in listed:
            errors.append("%s (defined in %s) is called by nobody, neither the product nor a test: remove it, or name it "
                          "in %s with the reason it stays (from the tree's root, `%s` prints the lines)"
                          % (name, ", ".join(sorted(defs[name])), shown, refresh))
    for name, (n, _) in sorted(listed.items()):
        if name in only or name in dead:
            continue
        if name not in defs:
            why = "is defined nowhere in %s any more" % ", ".join(d + "/" for d in PRODUCT)
        else:
            why = "has a product caller now (%s)" % ", ".join(callers[name][:3])
        errors.append("%s:%d: %s %s: remove it from the list (from the tree's root, `%s` prints what to remove)"
                      % (shown, n, name, why, refresh))
    return errors


def refresh_lines(root, list_path):
    defs, _, only, dead = scan(root)
    listed, _ = read_list(list_path)
    lines = []
    for name in sorted(set(only) | set(dead)):
        if name not in listed:
            who = "only tests call it" if name in only else "nobody calls it"
            lines.append("+ %s  # %s  (defined in %s; %s)" % (name, PLACEHOLDER, ", ".join(sorted(defs[name])), who))
    for name in sorted(listed):
        if name not in only and name not in dead:
            lines.append("- %s" % name)
    return lines


def self_test():
    with tempfile.TemporaryDirectory() as root:
        tree = {
            "sdk/core/a.cpp": "int zyr_used(int a)\n{\n    return a;\n}\n"
                              "int zyr_new_hook(void)\n{\n    return 1;\n}\n"
                              "int zyr_listed_hook(void)\n{\n    return zyr_used(2) + zyr_own_helper();\n}\n"
                              "static int s_own(void) { return zyr_own_file_only(); }\n"
                              "int zyr_own_file_only(void)\n{\n    return 3;\n}\n"
                              "int zyr_gained(void)\n{\n    return 4;\n}\n"
                              "int zyr_untested(void)\n{\n    return 5;\n}\n"
                              "int zyr_dead(void)\n{\n    return 6;\n}\n"
                              "int zyr_own_helper(void)\n{\n    return 7;\n}\n"
                              "int zyr_in_table(int)\n{\n    return 8;\n}\n"
                              "int zyr_wrapped(void)\n{\n    return 9;\n}\n"
                              "std::vector<int> zyr_vec(void)\n{\n    return {};\n}\n",
            # Declarations are no callers (a pointer's, a template's return type too); a table of
            # function pointers and an inline body are.
            "sdk/core/a.h": "int zyr_new_hook(void);  // zyr_listed_hook in a comment\n"
                            "int zyr_dead(void);\nconst char *zyr_untested(void);\nstd::vector<int> zyr_vec(void);\n"
                            "static inline int zyr_wrap(void) { return zyr_wrapped(); }\n",
            "app/calls.h": "struct Calls {\n    decltype(&zyr_in_table) inTable = &zyr_in_table;\n};\n",
            # Definitions written on one line, the body's ";" on it too; a declaration and a call on
            # one line are none.
            "sdk/core/one.cpp": "int zyr_one_dead(int a) { return a + 1; }\n"
                                "uint64_t zyr_one_tested(const char *p) noexcept { return p ? f(p, 2) : 0; }\n"
                                "const char *zyr_one_used(void) { return \"x;\"; }\n"
                                "auto zyr_one_trailing(void) -> int { return 4; }\n"
                                "int zyr_one_decl(int a);\nstatic int s_t = (zyr_one_call(1), 0);\n"
                                "int zyr_over_lines(int a,\n                   int b)\n{\n    return a + b;\n}\n",
            # The other spellings of a head: attributes, a template line with a default, a
            # macro's or a decltype's return type, a noexcept with its condition.
            "sdk/core/heads.cpp": "[[nodiscard]] int zyr_head_attr(int a) { return a; }\n"
                                  "__attribute__((weak)) int zyr_head_gnu(int a)\n{\n    return a;\n}\n"
                                  "template <typename T = int> T zyr_head_tpl(T a) { return a; }\n"
                                  "ZYR_API(int) zyr_head_macro(int a) { return a; }\n"
                                  "decltype(auto) zyr_head_decltype(int a) { return a; }\n"
                                  "int zyr_head_noexcept(int a) noexcept(true) { return a; }\n"
                                  "int A::zyr_head_ref(void) const & { return 1; }\n",
            # A declaration over several lines in a file that calls the function is no definition:
            # that file is its caller.
            "chain/c.cpp": "int zyr_over_lines(int a,\n                   int b);\nint g(void) { return zyr_over_lines(1, 2); }\n",
            "chain/b.cpp": "int f(void) { return zyr_used(1) + zyr_gained() + zyr_one_used()[0]; }\n"
                           "const char *t = \"zyr_new_hook\";  /* zyr_own_file_only zyr_dead */\n",
            "tests/sdk/core/a_test.cpp": "int x = zyr_new_hook() + zyr_listed_hook() + zyr_own_file_only()\n"
                                         "        + zyr_gained() + zyr_gone() + zyr_used(0) + zyr_untested_n\n"
                                         "        + zyr_one_tested(\"\") + zyr_one_trailing() + zyr_over_lines(0, 0);\n",
            "tests/chain/node/testnode/main.cpp": "int y = zyr_own_file_only() + zyr_vec().size();\n",
        }
        list_path = write_tree(root, tree, "# made up\nzyr_listed_hook  # a test hook\nzyr_gained  # gained a caller\n"
                                           "zyr_gone  # removed since\nzyr_own_file_only\n"
                                           "zyr_untested  # kept: part of an interface\n")
        errors = check(root, list_path)
        want = [
            ("zyr_new_hook (defined in sdk/core/a.cpp) has no caller in the product", True),
            ("zyr_vec (defined in sdk/core/a.cpp) has no caller in the product", True),
            ("zyr_dead (defined in sdk/core/a.cpp) is called by nobody", True),
            ("zyr_one_dead (defined in sdk/core/one.cpp) is called by nobody", True),
            ("zyr_one_tested (defined in sdk/core/one.cpp) has no caller in the product", True),
            ("zyr_one_trailing (defined in sdk/core/one.cpp) has no caller in the product", True),
            ("zyr_one_used", False),
            ("zyr_one_decl", False),
            ("zyr_one_call", False),
            ("zyr_over_lines", False),
            ("zyr_head_attr (defined in sdk/core/heads.cpp) is called by nobody", True),
            ("zyr_head_gnu (defined in sdk/core/heads.cpp) is called by nobody", True),
            ("zyr_head_tpl (defined in sdk/core/heads.cpp) is called by nobody", True),
            ("zyr_head_macro (defined in sdk/core/heads.cpp) is called by nobody", True),
            ("zyr_head_decltype (defined in sdk/core/heads.cpp) is called by nobody", True),
            ("zyr_head_noexcept (defined in sdk/core/heads.cpp) is called by nobody", True),
            ("zyr_head_ref (defined in sdk/core/heads.cpp) is called by nobody", True),
            ("list.txt:3: zyr_gained has a product caller now (chain/b.cpp)", True),
            ("list.txt:4: zyr_gone is defined nowhere", True),
            ("list.txt:5: zyr_own_file_only has no reason", True),
            ("zyr_untested", False),
            ("zyr_used", False),
            ("zyr_listed_hook", False),
            ("zyr_own_helper", False),
            ("zyr_in_table", False),
            ("zyr_wrapped", False),
            ("zyr_wrap ", False),
        ]
        lines = refresh_lines(root, list_path)
        if lines != ["+ zyr_dead  # %s  (defined in sdk/core/a.cpp; nobody calls it)" % PLACEHOLDER,
                     "+ zyr_head_attr  # %s  (defined in sdk/core/heads.cpp; nobody calls it)" % PLACEHOLDER,
                     "+ zyr_head_decltype  # %s  (defined in sdk/core/heads.cpp; nobody calls it)" % PLACEHOLDER,
                     "+ zyr_head_gnu  # %s  (defined in sdk/core/heads.cpp; nobody calls it)" % PLACEHOLDER,
                     "+ zyr_head_macro  # %s  (defined in sdk/core/heads.cpp; nobody calls it)" % PLACEHOLDER,
                     "+ zyr_head_noexcept  # %s  (defined in sdk/core/heads.cpp; nobody calls it)" % PLACEHOLDER,
                     "+ zyr_head_ref  # %s  (defined in sdk/core/heads.cpp; nobody calls it)" % PLACEHOLDER,
                     "+ zyr_head_tpl  # %s  (defined in sdk/core/heads.cpp; nobody calls it)" % PLACEHOLDER,
                     "+ zyr_new_hook  # %s  (defined in sdk/core/a.cpp; only tests call it)" % PLACEHOLDER,
                     "+ zyr_one_dead  # %s  (defined in sdk/core/one.cpp; nobody calls it)" % PLACEHOLDER,
                     "+ zyr_one_tested  # %s  (defined in sdk/core/one.cpp; only tests call it)" % PLACEHOLDER,
                     "+ zyr_one_trailing  # %s  (defined in sdk/core/one.cpp; only tests call it)" % PLACEHOLDER,
                     "+ zyr_vec  # %s  (defined in sdk/core/a.cpp; only tests call it)" % PLACEHOLDER,
                     "- zyr_gained", "- zyr_gone"]:
            errors.append("self-test: refresh lines: %s" % lines)
        return verdict(errors, want, 16, lambda e, text: text in e)


def main(argv):
    if len(argv) == 3 and argv[2] == "--refresh":
        root = argv[1]
        lines = refresh_lines(root, os.path.join(root, LIST))
        if lines:
            print("In %s, add the lines marked + (each with its reason in place of %s) and remove those marked -:"
                  % (LIST, PLACEHOLDER))
        for line in lines:
            print(line)
        if not lines:
            print("%s is up to date" % LIST)
        return 0
    return run_check(argv, __doc__, check, LIST,
                     "every function of the product that only tests call, or nobody, is listed with its reason", self_test)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
