"""What the tree checks that keep a list of allowed exceptions share (check_clock_reads.py,
check_file_reads.py, check_product_callers.py): the made-up tree of a self-test and its verdict."""
import os
import re
import tempfile

RAW_OPEN = re.compile(r'R"([^()\\\s]{0,16})\(')
# The characters where a comment, a literal or a raw string may begin; the text between them
# is code as it stands and is taken in one piece.
_MARKS = re.compile(r'[/"\'`R]')


def _strip_comments(line, state):
    """The code of one line without its comments; state carries a block comment ("block") or a
    raw string literal (its closing text) over to the next line. String and character literals
    are kept as written (a mode, a resource path), and what looks like a comment inside one
    ("*/*", "http://") is none."""
    out, i, n = [], 0, len(line)
    while i < n:
        if state.get("block"):
            end = line.find("*/", i)
            if end < 0:
                return "".join(out)
            i, state["block"] = end + 2, False
            continue
        if state.get("raw"):
            end = line.find(state["raw"], i)
            if end < 0:
                out.append(line[i:])
                return "".join(out)
            out.append(line[i:end + len(state["raw"])])
            i, state["raw"] = end + len(state["raw"]), None
            continue
        mark = _MARKS.search(line, i)
        if not mark:
            out.append(line[i:])
            break
        if mark.start() > i:
            out.append(line[i:mark.start()])
            i = mark.start()
        ch = line[i]
        if line.startswith("//", i):
            break
        if line.startswith("/*", i):
            state["block"] = True
            i += 2
            continue
        raw = RAW_OPEN.match(line, i) if ch == "R" and (i == 0 or not (line[i - 1].isalnum() or line[i - 1] == "_")) \
            else None
        if raw:
            out.append(line[i:raw.end()])
            state["raw"] = ")" + raw.group(1) + '"'
            i = raw.end()
            continue
        # A quote opens a literal; one after a digit or a letter is a digit separator (1'000).
        if ch == '"' or ch == "`" or (ch == "'" and not (i and (line[i - 1].isalnum() or line[i - 1] == "_"))):
            j = i + 1
            while j < n and line[j] != ch:
                j += 2 if line[j] == "\\" else 1
            out.append(line[i:j + 1])
            i = j + 1
            continue
        out.append(ch)
        i += 1
    return "".join(out)


def code_lines(path):
    """Each line of a C++ (or QML) source as (number from 1, its code without comments, the
    line as written). A comment's marks inside a string literal ("*/*", "http://") are text."""
    state = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for n, line in enumerate(f, 1):
            yield n, _strip_comments(line.rstrip("\n"), state), line


def scan_tree(root, scopes, suffixes, own, hit):
    """Each file below root's scopes ending in one of suffixes, other than those of own (paths
    below root): path -> what hit(path) found, where it found something."""
    found = {}
    for scope in scopes:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, scope)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(suffixes):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                if rel in own:
                    continue
                got = hit(path)
                if got:
                    found[rel] = got
    return found


def read_list(path):
    """The listed files: path -> reason (the text after '#' on its line)."""
    listed = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            rel, _, reason = text.partition("#")
            listed[rel.strip()] = reason.strip()
    return listed


def check_against_list(found, list_path, unlisted, stale):
    """The faults of found (path -> (line, text)) against the list: unlisted % (path, line,
    text, list) for a path the list lacks, stale % (path, list) for a listed path not found."""
    listed = read_list(list_path)
    errors = [unlisted % (rel, n, text, list_path) for rel, (n, text) in sorted(found.items()) if rel not in listed]
    errors += [stale % (rel, list_path) for rel in sorted(listed) if rel not in found]
    return errors


def write_tree(root, files, list_text):
    """Writes files (path below root -> text) and the list; the list's path."""
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    list_path = os.path.join(root, "list.txt")
    with open(list_path, "w") as f:
        f.write(list_text)
    return list_path


def verdict(errors, want, count, match):
    """The self-test's exit code, its faults printed: each (text, expected) of want reported or
    not as expected (match tells whether a report is about the text), and count reports in all."""
    bad = []
    for text, expected in want:
        got = any(match(e, text) for e in errors)
        if got != expected:
            bad.append("%s: %s" % (text, "not reported" if expected else "reported"))
    if len(errors) != count:
        bad.append("%d reports, %d expected: %s" % (len(errors), count, errors))
    for b in bad:
        print("self-test: " + b)
    return 1 if bad else 0


def run_check(argv, usage, check, list_rel, clean, self_test):
    """The check's run on the tree argv[1] against its list list_rel: each fault on a line, or
    the text clean; exit code 1 with faults, 2 for other arguments (usage shown). With the one
    argument --self-test, self_test's run."""
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(usage)
        return 2
    root = argv[1]
    errors = check(root, os.path.join(root, list_rel))
    for e in errors:
        print(e)
    if not errors:
        print(clean)
    return 1 if errors else 0


def verdict_of_cases(check, cases):
    """The self-test's exit code for a made-up tree of one file per case (path below the root
    -> (its text, whether check reports it)), checked against an empty list."""
    with tempfile.TemporaryDirectory() as root:
        list_path = write_tree(root, {rel: text for rel, (text, _) in cases.items()}, "# made up\n")
        errors = check(root, list_path)
        want = [(rel + ":", found) for rel, (_, found) in sorted(cases.items())]
        return verdict(errors, want, sum(found for _, found in cases.values()), lambda e, text: e.startswith(text))
