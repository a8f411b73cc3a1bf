#!/usr/bin/env python3
"""Fails when a static library exports a symbol without the project's prefix.

Every defined global symbol of the given archives is read with `nm -C` (demangled).
A symbol passes when its name, after C++ decorations ("vtable for", a template's
return type) are taken off, starts with zyr_, zyr::, Zyr, ZYR_ or g_zyr_ -- which also
covers everything inside the zyr or a zyr_* namespace -- or belongs to the compiler and its
runtimes (std::, __gnu_cxx::, sanitizer instrumentation, free operators, which are
keyed by their argument types). Anything else could clash with another library at
link time: give it internal linkage (static, an anonymous namespace), move it into a
zyr_* namespace, or give it the prefix.

usage: check_exported_symbols.py [--nm NM] LIBRARY...
Prints one line per offending symbol (archive member and name) and exits with 1.
"""
import re
import subprocess
import sys

ALLOWED = re.compile(r"^(zyr_|zyr::|Zyr|ZYR_|g_zyr_)")
# Instantiations and helpers the compiler emits for the toolchain's own names.
EXEMPT = re.compile(
    r"^(std::|__gnu_cxx::|__cxxabiv1::|__gnu_debug::|DW\.ref\.|__odr_asan|__asan|__ubsan|__tsan|"
    r"__sancov|__llvm|__clang|operator\b)"
)
DECORATIONS = (
    "typeinfo name for ", "typeinfo for ", "vtable for ", "VTT for ", "construction vtable for ",
    "guard variable for ", "non-virtual thunk to ", "virtual thunk to ", "covariant return thunk to ",
    "TLS init function for ", "TLS wrapper function for ", "transaction clone for ",
)
LINE = re.compile(r"^[0-9a-fA-F]*\s+([A-Za-z])\s+(.+)$")


def _drop_template_args(text):
    """The text without its template argument lists, which hold spaces of their own."""
    out, depth = [], 0
    for c in text:
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def _drop_decltype(symbol):
    """The symbol without a leading "decltype (...)" or "decltype(auto)" return type, whose
    expression holds spaces and parentheses of its own."""
    while symbol.startswith(("decltype (", "decltype(")):
        depth = 0
        for i in range(len("decltype"), len(symbol)):
            if symbol[i] == "(":
                depth += 1
            elif symbol[i] == ")":
                depth -= 1
                if depth == 0:
                    symbol = symbol[i + 1:].lstrip(" ")
                    break
        else:
            return symbol
    return symbol


def base_name(symbol):
    """The qualified name a demangled symbol is declared with, without decorations
    or the return type that template instantiations carry in front."""
    changed = True
    while changed:
        changed = False
        stripped = _drop_decltype(symbol)
        if stripped != symbol:
            symbol = stripped
            changed = True
        for d in DECORATIONS:
            if symbol.startswith(d):
                symbol = symbol[len(d):]
                changed = True
                if d.startswith("typeinfo") and "(" in symbol:
                    # Type information of a function type ("int (int)"), which clang's UBSan
                    # emits for its function-call checks: it names no symbol of ours.
                    return "std::"
    if "operator" in symbol.split("(", 1)[0]:
        # Operator names hold '<', '(' and spaces of their own; the qualifier in front decides.
        head = _drop_template_args(symbol.split("operator", 1)[0])
        return head.split(" ")[-1] + "operator" if head else "operator"
    depth = 0
    last_space = -1
    for i, c in enumerate(symbol):
        if c in "<(":
            if c == "(" and depth == 0:
                break
            depth += 1
        elif c in ">)":
            depth -= 1
        elif c == " " and depth == 0:
            last_space = i
    return symbol[last_space + 1:]


def offenders(nm, library):
    out = subprocess.run([nm, "-C", "--defined-only", "-g", library], check=True,
                         capture_output=True, text=True).stdout
    member = library
    for line in out.splitlines():
        if line.endswith(":") and not line.startswith(" "):
            member = line[:-1]
            continue
        m = LINE.match(line)
        if not m:
            continue
        name = base_name(m.group(2))
        if ALLOWED.match(name) or EXEMPT.match(name):
            continue
        yield member, m.group(2)


def main(argv):
    nm = "nm"
    if len(argv) > 2 and argv[1] == "--nm":
        nm = argv[2]
        argv = argv[2:]
    bad = []
    for library in argv[1:]:
        bad.extend(offenders(nm, library))
    for member, symbol in bad:
        print(f"unprefixed exported symbol: {member}: {symbol}")
    if bad:
        print(f"{len(bad)} exported symbol(s) without the zyr_/Zyr/ZYR_ prefix; give them internal "
              "linkage, a zyr_* namespace or the prefix")
        return 1
    print(f"exported symbols of {len(argv) - 1} librar{'y' if len(argv) == 2 else 'ies'} all carry the prefix")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
