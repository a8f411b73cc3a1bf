#!/usr/bin/env python3
"""The interface's translation catalogues (resources/translations/Translation_<code>.ts).

  translations.py update            collect the texts of resources/qml and app/ (lupdate),
                                    keeping every translation already made
  translations.py export CODE FILE  write the texts CODE still lacks as JSON
                                    {"source": {"contexts": [...], "numerus": bool}}
  translations.py import CODE FILE  take translations from JSON {"source": "text"} or, for a
                                    text counted with %n, {"source": ["form", ...]}; a value
                                    {"Context": text, ...} sets only the contexts it names
  translations.py check [--lupdate PATH]
                                    fail when a catalogue misses a text of the interface,
                                    has an unfinished or empty entry, drops or adds a
                                    placeholder, has the wrong number of plural forms, or
                                    names a thing with another word than the catalogue's

A source text gets one translation in every context it appears in, unless the JSON names
contexts.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CATALOGUES = os.path.join(ROOT, "resources", "translations")
LANGUAGES = ["zh", "cs", "nl", "pt", "ru"]
# Plural forms the toolkit uses for each language (Chinese one, Dutch and Portuguese
# singular/plural, Czech and Russian three).
PLURAL_FORMS = {"zh": 1, "cs": 3, "nl": 2, "pt": 2, "ru": 3}
PLACEHOLDER = re.compile(r"%L?\d+|%n")
# One word per language for one thing: a word a catalogue must not use, with the one it uses
# instead (the Russian texts said both "нода" and "узел" for the node).
OTHER_WORD = {"ru": (re.compile(r"\b[Уу]з(?:ел|л(?:а|у|ом|е|ы|ов|ам|ами|ах))\b"), "нода")}
# Rich-text markup a translation must keep as it is.
TAG = re.compile(r"</?(?:a|b|i|u|s|p|br|font|span|div|small|big|h[1-6]|ul|ol|li|img|table|tr|td|th|center)\b[^<>]*>", re.I)


def catalogue(code):
    return os.path.join(CATALOGUES, f"Translation_{code}.ts")


def find_lupdate(explicit=None):
    for candidate in (explicit, os.environ.get("LUPDATE"), shutil.which("lupdate"), "/usr/lib/qt6/bin/lupdate"):
        if candidate and os.path.exists(candidate):
            return candidate
    sys.exit("lupdate is missing: install Debian's qt6-l10n-tools (bash scripts/install-deps.sh)")


def run_lupdate(lupdate, code, ts_path, root=ROOT):
    subprocess.run([lupdate, "-silent", "-locations", "none", "-no-obsolete", "-extensions", "qml,js,cpp,h",
                    os.path.join(root, "resources", "qml"), os.path.join(root, "app"),
                    "-target-language", code, "-ts", ts_path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def messages(path):
    """(tree, [(context name, message element)])"""
    tree = ET.parse(path)
    found = []
    for context in tree.getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            found.append((name, message))
    return tree, found


def forms(message):
    translation = message.find("translation")
    if translation is None:
        return []
    if message.get("numerus") == "yes":
        return [f.text or "" for f in translation.findall("numerusform")]
    return [translation.text or ""]


def problems_of(code, path):
    problems = []
    _, found = messages(path)
    for context, message in found:
        source = message.findtext("source")
        where = f"{os.path.basename(path)}: {context}: {source!r}"
        translation = message.find("translation")
        kind = translation.get("type") if translation is not None else "missing"
        if kind in ("unfinished", "missing"):
            problems.append(f"{where}: not translated")
            continue
        if kind in ("obsolete", "vanished"):
            continue
        texts = forms(message)
        if message.get("numerus") == "yes" and len(texts) != PLURAL_FORMS[code]:
            problems.append(f"{where}: {len(texts)} plural forms, {PLURAL_FORMS[code]} expected")
        for text in texts:
            if not text.strip():
                problems.append(f"{where}: empty translation")
                continue
            wanted = sorted(PLACEHOLDER.findall(source))
            got = sorted(PLACEHOLDER.findall(text))
            # A plural form may leave the count out (Chinese "%n" stays, others may say "one").
            if message.get("numerus") == "yes":
                wanted = [p for p in wanted if p != "%n"]
                got = [p for p in got if p != "%n"]
            if wanted != got:
                problems.append(f"{where}: placeholders {got} instead of {wanted} in {text!r}")
            if sorted(TAG.findall(source)) != sorted(TAG.findall(text)):
                problems.append(f"{where}: markup changed in {text!r}")
            if code in OTHER_WORD and OTHER_WORD[code][0].search(text):
                problems.append(f"{where}: {OTHER_WORD[code][0].search(text).group(0)!r} where the catalogue "
                                f"says {OTHER_WORD[code][1]!r}, in {text!r}")
    return problems


def cmd_update(args):
    lupdate = find_lupdate(args.lupdate)
    for code in LANGUAGES:
        run_lupdate(lupdate, code, catalogue(code))


def cmd_export(args):
    _, found = messages(catalogue(args.code))
    out = {}
    for context, message in found:
        translation = message.find("translation")
        if translation is not None and translation.get("type") != "unfinished":
            continue  # translated already (or no longer used)
        source = message.findtext("source")
        entry = out.setdefault(source, {"contexts": [], "numerus": message.get("numerus") == "yes"})
        if context not in entry["contexts"]:
            entry["contexts"].append(context)
        comment = message.findtext("comment")
        if comment:
            entry["comment"] = comment
    with open(args.file, "w", encoding="utf-8") as f:
        json.dump(out, f, ensure_ascii=False, indent=1)
    print(f"{len(out)} texts to translate into {args.code}")


def cmd_import(args):
    with open(args.file, encoding="utf-8") as f:
        given = json.load(f)
    path = catalogue(args.code)
    tree, found = messages(path)
    taken = 0
    for context, message in found:
        source = message.findtext("source")
        if source not in given:
            continue
        value = given[source]
        if isinstance(value, dict):  # one meaning per screen: "Open" as an order state or a price
            if context not in value:
                continue
            value = value[context]
        translation = message.find("translation")
        if translation is None:
            translation = ET.SubElement(message, "translation")
        for child in list(translation):
            translation.remove(child)
        if message.get("numerus") == "yes":
            values = value if isinstance(value, list) else [value]
            translation.text = None
            for form in values:
                ET.SubElement(translation, "numerusform").text = form
        else:
            translation.text = value if isinstance(value, str) else value[0]
        translation.attrib.pop("type", None)
        taken += 1
    tree.write(path, encoding="utf-8", xml_declaration=True)
    # lupdate writes the file back in its own layout (and drops nothing it knows).
    run_lupdate(find_lupdate(args.lupdate), args.code, path)
    print(f"{taken} entries translated in {os.path.basename(path)}")


def cmd_check(args):
    lupdate = find_lupdate(args.lupdate)
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        for code in LANGUAGES:
            path = catalogue(code)
            if not os.path.exists(path):
                problems.append(f"{path}: missing")
                continue
            problems += problems_of(code, path)
            # The texts the interface has now, against the catalogue's.
            fresh = os.path.join(tmp, f"{code}.ts")
            shutil.copy(path, fresh)
            run_lupdate(lupdate, code, fresh)
            _, have = messages(path)
            _, now = messages(fresh)
            known = {(c, m.findtext("source"), m.findtext("comment")) for c, m in have}
            for context, message in now:
                key = (context, message.findtext("source"), message.findtext("comment"))
                if key not in known:
                    problems.append(f"{os.path.basename(path)}: {context}: {key[1]!r}: not in the catalogue "
                                    "(run scripts/translations.py update, then translate it)")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problems in the translation catalogues")
        return 1
    print("translation catalogues complete")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--lupdate")
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("update")
    for name in ("export", "import"):
        p = sub.add_parser(name)
        p.add_argument("code", choices=LANGUAGES)
        p.add_argument("file")
    sub.add_parser("check")
    args = parser.parse_args()
    return {"update": cmd_update, "export": cmd_export, "import": cmd_import, "check": cmd_check}[args.command](args) or 0


if __name__ == "__main__":
    sys.exit(main())
