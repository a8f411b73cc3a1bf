#!/usr/bin/env python3
"""Fails when QML or its JavaScript (resources/qml) parses JSON text outside the places listed
below. Answers of the command corridor reach QML as maps and lists, so no screen has a reason
to parse one; what QML still parses is text of its own or from outside the corridor, each
place with its number of JSON.parse calls (a new call there fails too):

widgets/ShellLogic.js                        1  the menu's tab states kept in the window's settings
horizontal/Diagnostics/ZyrDiagnosticTab.qml  1  the diagnostics figures (the diagnostic tool's text)
horizontal/Diagnostics/DiagNodesBlock.qml    1  the diagnostics node lists (the same tool's text)
horizontal/VPNClient/VPNOrders.qml           1  the VPN orders service's document, fetched over HTTP

The list only shrinks. docs/architecture.md ("What screens still parse") names the same.

Usage: check_qml_parses.py <repository root>              check resources/qml
       check_qml_parses.py <root> --self-test              check the checker on a made-up tree
"""
import os
import re
import sys

from layering_harness import made_up_tree, self_test_verdict

ALLOWED = {
    "widgets/ShellLogic.js": 1,
    "horizontal/Diagnostics/ZyrDiagnosticTab.qml": 1,
    "horizontal/Diagnostics/DiagNodesBlock.qml": 1,
    "horizontal/VPNClient/VPNOrders.qml": 1,
}

PARSE = re.compile(r"\bJSON\s*\.\s*parse\s*\(")


def strip_comments(text):
    """The text without // and /* */ comments (a "//" inside a string on the same line as a
    parse is not expected in these files)."""
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.DOTALL)
    return re.sub(r"(?<!:)//[^\n]*", "", text)


def check(root):
    qml = os.path.join(root, "resources", "qml")
    problems = []
    for dirpath, _, files in os.walk(qml):
        for name in sorted(files):
            if not name.endswith((".qml", ".js")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, qml).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                found = len(PARSE.findall(strip_comments(f.read())))
            allowed = ALLOWED.get(rel, 0)
            if found > allowed:
                problems.append(f"resources/qml/{rel}: {found} JSON.parse call(s), {allowed} allowed; "
                                "hand QML the answer as a value (ZyrCommandResult::answerVariant)")
    return problems


def self_test():
    cases = {
        "resources/qml/widgets/ShellLogic.js": "function a(t) { return JSON.parse(t) }\n",          # fine: listed
        "resources/qml/horizontal/Tokens/T.qml": "Item { function f(t) { var r = JSON.parse(t) } }\n",  # reported
        "resources/qml/horizontal/X.js": "// JSON.parse(text) named in a comment only\nvar x = 1\n",  # fine
        "resources/qml/horizontal/VPNClient/VPNOrders.qml": "var a = JSON.parse(d)\nvar b = JSON . parse(e)\n",
        "resources/qml/commonComponents/W.js": "/* JSON.parse( */ var ok = JSON.stringify({})\n",  # fine
    }
    with made_up_tree(cases) as root:
        found = check(root)
    return self_test_verdict(found, ["resources/qml/horizontal/Tokens/T.qml",
                                     "resources/qml/horizontal/VPNClient/VPNOrders.qml"])


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    if "--self-test" in sys.argv[2:]:
        return self_test()
    problems = check(sys.argv[1])
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} file(s) parse JSON text in QML (see tests/app/layering/check_qml_parses.py)")
        return 1
    print("resources/qml parses JSON only in the listed places")
    return 0


if __name__ == "__main__":
    sys.exit(main())
