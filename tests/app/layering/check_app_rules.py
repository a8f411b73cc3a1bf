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
main thread     A header that says its code is "main thread only" asserts it: the header, its
                source file or its template definitions (<name>_impl.h) call
                ZYR_ASSERT_MAIN_THREAD().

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

MAIN_THREAD_ONLY = re.compile(r"main[- ]thread only", re.IGNORECASE)
ASSERTION = "ZYR_ASSERT_MAIN_THREAD()"


def strip_comments(text):
    """The text without // and /* */ comments (string literals are left alone: none of the
    patterns above stands in one)."""
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.DOTALL)
    return re.sub(r"//[^\n]*", "", text)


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
            asserted = any(ASSERTION in strip_comments(read(p)) for p in group)
            headers.append((rel, asserted))
            if not asserted:
                problems.append(f"{rel}: says main thread only but neither it nor its sources assert it")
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
        "app/ui/models/g.h": "// Main thread only.\ntemplate <class T> class G;\n",             # asserted in _impl
        "app/ui/models/g_impl.h": "void f() { ZYR_ASSERT_MAIN_THREAD(); }\n",
        "app/ui/h.h": "// Main thread only.\nclass H;\n",                                       # reported
        "app/ui/h.cpp": "// ZYR_ASSERT_MAIN_THREAD() in a comment does not count\n",
        "app/ui/i.h": "// Any thread.\nclass I;\n",                                             # fine
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in cases.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        found, headers = check(root)
    expected = ["app/commands/transactions/f.cpp", "app/commands/wallet/a.cpp", "app/commands/wallet/b.cpp",
                "app/ui/h.h", "app/ui/wallet/e.cpp"]
    got = sorted(p.split(":")[0] for p in found)
    if got != expected or sorted(h for h, _ in headers) != ["app/ui/h.h", "app/ui/models/g.h"]:
        print("self-test failed:\n  " + "\n  ".join(found))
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
