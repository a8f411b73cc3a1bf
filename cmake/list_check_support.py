"""What the tree checks that keep a list of allowed exceptions share (check_clock_reads.py,
check_product_callers.py): the made-up tree of a self-test and its verdict."""
import os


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
