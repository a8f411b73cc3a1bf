#!/usr/bin/env python3
"""Fails when the objects of a node floor call a function that a higher floor defines, unless
the list says why.

The include check (check_node_includes.py) sees which headers a file reads; a header of the
ground floor can still declare a function whose body sits on the network floor, and every
caller then calls upward while including only the ground. This check reads the objects the
build made for each floor (chain/node/CMakeLists.txt compiles one object library a floor of
cmake/node_floors.py) with nm: a symbol a floor's objects use (U) that a higher floor's objects
define (T, D, B, R: a strong definition; inline functions and template instances are defined
weakly by every user and are left to the include check) is an upward call.

UPWARD_CALLS names, per pair of floors, the functions still called that way and why; a call
that is not there fails, and so does a listed function that no lower floor calls any more
(the list may only shrink).

Usage: check_node_calls.py [--nm NM] FLOOR=OBJ[:OBJ…] …     lowest floor first
       check_node_calls.py [--nm NM] --self-test LOW=OBJ… HIGH=OBJ…
                                     the checker on two made-up floors (tests/fixtures/node_calls)
"""
import re
import subprocess
import sys

# (lower floor, higher floor) -> (why, {function names as demangled, without parameters}).
# None today: the commands floor binds every word and asks the floors below for what its
# handlers need.
UPWARD_CALLS = {}

# "value kind name", or "kind name" for an undefined symbol (nm leaves its value blank).
LINE = re.compile(r"^\s*(?:[0-9a-fA-F]+\s+)?([A-Za-z])\s+(\S+)$")
STRONG = set("TDBRGS")


def read_symbols(nm, objects):
    """(defined strongly, used) mangled names of a set of object files."""
    defined, used = set(), set()
    out = subprocess.run([nm, *objects], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        m = LINE.match(line)
        if not m:
            continue  # a file's heading, a blank line
        kind, name = m.groups()
        if kind == "U":
            used.add(name)
        elif kind in STRONG:
            defined.add(name)
    return defined, used


def demangle(names):
    names = sorted(names)
    if not names:
        return {}
    out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True,
                         text=True).stdout.splitlines()
    return dict(zip(names, out))


def function_name(demangled):
    """The qualified name without its parameter list (and the cv-qualifiers after it)."""
    depth = 0
    for i, c in enumerate(demangled):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0 and i > 0 and not demangled.startswith("operator"):
            return demangled[:i]
    return demangled


def upward_calls(nm, floors):
    """[(lower, higher, function)] for every call from a floor to one above it."""
    symbols = [(name, read_symbols(nm, objects)) for name, objects in floors]
    found = []
    for i, (low, (_, used)) in enumerate(symbols):
        for high, (defined, _) in symbols[i + 1:]:
            hits = used & defined
            for mangled, text in demangle(hits).items():
                found.append((low, high, function_name(text)))
    return sorted(set(found))


def check(nm, floors, allowed):
    problems, seen = [], set()
    for low, high, fn in upward_calls(nm, floors):
        entry = allowed.get((low, high))
        if entry and fn in entry[1]:
            seen.add((low, high, fn))
            continue
        problems.append(f"the {low} floor calls {fn}, defined on the {high} floor, and UPWARD_CALLS does "
                        f"not list it")
    for (low, high), (_, fns) in sorted(allowed.items()):
        for fn in sorted(fns):
            if (low, high, fn) not in seen:
                problems.append(f"UPWARD_CALLS lists {low} -> {high} {fn} but no call needs it any more: "
                                f"remove it")
    return problems


def parse_floors(args):
    floors = []
    for a in args:
        name, _, objs = a.partition("=")
        floors.append((name, [o for o in objs.split(":") if o]))
    return floors


def self_test(nm, args):
    # low.cpp calls zyr_fixture_high_listed() and zyr_fixture_high_planted(), both defined in
    # high.cpp, and an inline function of high.h (weak on both sides: not a call upward here).
    allowed = {("low", "high"): ("listed", {"zyr_fixture_high_listed", "zyr_fixture_high_gone"})}
    found = check(nm, parse_floors(args), allowed)
    expected = ["the low floor calls zyr_fixture_high_planted, defined on the high floor",
                "UPWARD_CALLS lists low -> high zyr_fixture_high_gone"]
    missing = [e for e in expected if not any(p.startswith(e) for p in found)]
    extra = [p for p in found if not any(p.startswith(e) for e in expected)]
    if missing or extra:
        print("node call self-test failed:\n  missing: " + "\n  missing: ".join(missing) +
              "\n  found: " + "\n  found: ".join(found))
        return 1
    print("node call self-test passed")
    return 0


def main(argv):
    args = argv[1:]
    nm = "nm"
    if args[:1] == ["--nm"]:
        nm, args = args[1], args[2:]
    if args[:1] == ["--self-test"]:
        return self_test(nm, args[1:])
    if not args:
        print(__doc__)
        return 2
    problems = check(nm, parse_floors(args), UPWARD_CALLS)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} call(s) against the node's floors (see tests/app/layering/check_node_calls.py)")
        return 1
    print("chain/node calls follow the floors")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
