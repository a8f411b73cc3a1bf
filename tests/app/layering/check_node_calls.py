#!/usr/bin/env python3
"""Fails when the objects of a node room call a function that another room defines and
cmake/node_floors.py's MAY_CALL does not let the first room call the second, unless the list
says why.

The include check (check_node_includes.py) sees which headers a file reads; a header of the
ground floor can still declare a function whose body sits on the network floor, and every
caller then calls upward while including only the ground. This check reads the objects the
build made (chain/node/CMakeLists.txt compiles one object library a floor, each unity unit of
the files of one room) with nm, and tells each object's room by its source: a unity unit by
the files it includes (a unit holding files of two rooms fails), another object by its path
below the library's object folder. A symbol a room's objects use (U) that another room's
objects define (T, D, B, R: a strong definition; inline functions and template instances are
defined weakly by every user and are left to the include check) is a call from the first room
to the second: it must be one MAY_CALL allows (a room calls only rooms on a lower floor
number there), so a call from consensus to net (one floor) or from the DEX to the voting
service fails as a call upward does.

CALLS_OUTSIDE_TABLE names, per pair of rooms, the functions still called without the table's
leave and why; a call that is not there fails, and so does a listed function that the room
does not call any more (the list may only shrink).

Weak symbols (check_weak_calls) are read too, since the linker resolves them across rooms as
well. nm marks a weak definition W or V (u: a unique global) and a weak reference w or v with
no address. Inline functions, template instances, the vtables and type data of classes without
a key function are defined weakly by every object that uses them and strongly by none (an
explicit instantiation is weak as well), so a symbol that one room defines weakly and another
strongly is never one of those: it is a weak default whose body another room gives (or two
bodies of one function, a fault of its own). The linker takes the strong body, so the room
holding the weak default calls the room of the body: that fails unless that room may call it.
So does a weak reference (an optional call, "if (f) f()") to a function only a room it may
not call defines, and a use of a function that no room defines strongly and only rooms the
user may not call define weakly (a weak default, or the instance of an "extern template",
called upward). A symbol that several rooms define weakly and none strongly is left alone:
that is what every inline function is. Which room may call which is cmake/node_floors.py's
may_call (the self-test's made-up table for its made-up rooms). These calls have no
allow-list: the table of rooms is the one place that allows a direction.

The libraries below chain/node (sdk, chain/common, and chain/wallet beside it; check_below) are
read too: they may reach no room at all, so a symbol one of them uses, refers to weakly or
defines as a weak default that a room defines strongly fails. A room whose objects use the
bounds the linker makes for a section (__start_X, __stop_X; check_section_walks) walks a table
that any room may put entries in unseen, and fails. And a forced include among the flags the
floors compile with (-include, -imacros, a precompiled header; check_forced_includes) brings a
header in that no #include line shows, and fails.

The second rule is about declarations: a function declared in a header below chain/node must
be defined in the header's own room, or nowhere in chain/node (the application or a test
gives its body). Otherwise a caller that includes only a lower room's header links against a
higher one, or a higher room's header hides a lower room's code. A header's room is its folder's
in cmake/node_floors.py; where each function is defined is read from the objects as above.
What a header declares is read by a simple pattern (declared_functions), from its text and, with --cxx, from its text after the
compiler's preprocessor (expanded_header: the lines the line markers give to the header
itself, so what its macros write counts, and what the headers it includes declare is theirs):
after comments, strings, preprocessor lines and attributes are taken out, every statement
ending in ";" at file scope (inside namespaces, extern "C" blocks and the bodies of classes,
structs and unions, not inside an enum, a template or a function body) that has a parameter
list is a declaration of the name just before its first "(", qualified by its namespaces and
classes; in a class body a constructor and a destructor count as well (Class::Class,
Class::~Class). Templates, typedefs, usings, friends and operators are left out. A statement
the pattern misreads (a function pointer, a macro's use) yields a type's or a macro's name,
which no room defines, so it cannot fail the check wrongly; a template goes unchecked. A
header the preprocessor cannot read on its own fails.
DECLARED_OFF_FLOOR names, per header, the functions still declared outside their room and why;
the list may only shrink.

The names a file writes count too (check_names): an inline function, a template or a macro of
a lower room's header that only a higher room uses leaves no trace in the lower room's objects,
yet its text calls upward (a declaration in its body, a global it writes, a macro's body). So a
name in the code of any file below chain/node (comments, literals and include lines out; see
named_upward) that the objects of a room its room may not call define strongly fails, with
CALLS_OUTSIDE_TABLE as its only list.

The third rule is about the callbacks a higher room fills for a lower one (check_startup_callbacks):
a function defined in a room whose name says it sets a callback (SETTER_NAME in
cmake/node_floors.py: "..._set_..._notifier", "..._verificator_add" and the like), or whose
declaration or definition takes a callback (callback_takers: a function pointer, a std::function,
a record of callbacks), or a global of a callback type that a room fills by assigning it (a
std::function, a function pointer, a typedef of one: its name stands for the setter), and that the objects of a room on a higher floor number call must be a
row of STARTUP_CALLBACKS there, with that calling room, or, for one that only calls it before it
returns, a line of CALLED_AT_ONCE; a row no higher room calls that way any more fails, and so does a row whose setter the
architecture page's tables do not name (docs/architecture.md, read with --root). The page's
table of the rooms must be the one cmake/node_floors.py --rooms prints, every arrow of
MAY_CALL must be one an include or a call of the tree uses (the table says what the code needs,
no more), and an include from another room of a header that FACES keeps inside its room fails
(the includes as check_node_includes.py reads them), as does a call of such a room's function or
variable that none of its faces shows (check_face_calls).

Usage: check_node_calls.py [--nm NM] --root DIR FLOOR=OBJ[:OBJ…] … [below:NAME=LIB …]
                                     one argument a floor library (its name as FLOOR_LIBRARIES
                                     says): the calls, the headers of DIR/chain/node, and the
                                     start-up callbacks against DIR/docs/architecture.md; a
                                     below: argument a library under chain/node (chain/common)
                                     that may reach no room (check_below)
       check_node_calls.py [--nm NM] --self-test ROOM=OBJ… …
                                     the checker on made-up rooms (tests/fixtures/node_calls):
                                     low, high, and dex, voting, consensus, net
       the first also with --options "FLAGS|…" --precompiled "HEADERS|…": the floors' compile
                                     flags and precompiled headers, where a forced include fails
                                     (check_forced_includes)
       either with --cxx CXX [--includes DIR:DIR…] [--compiler-includes DIR:DIR…] [--defines DEF|DEF…]
                                     (anywhere): the headers are read after CXX's preprocessor as
                                     well (expanded_header), with the include paths less the
                                     compiler's own
"""
import concurrent.futures
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cmake"))
import node_floors  # noqa: E402
from node_floors import (FLOOR_LIBRARIES, NODE, SETTER_NAME, STARTUP_CALLBACKS, may_call,  # noqa: E402
                         may_include, room_floor, room_of, rooms_markdown, table_problems)

# (calling room, defining room) -> (why, {function names as demangled, without parameters}).
# None today: every call between rooms is one MAY_CALL allows (the commands bind every word and
# ask the rooms below for what their handlers need).
CALLS_OUTSIDE_TABLE = {}

# header below the root -> (why, {functions it declares that another room defines}). None
# today: each function is declared in the room that defines it (registering and the state
# pass in chain/node/net/zyr_chain_net_start.h, the DEX service's start-up in
# chain/node/cli/dex/zyr_dex_cli.h).
DECLARED_OFF_FLOOR = {}

# "value kind name", or "kind name" for an undefined symbol (nm leaves its value blank).
LINE = re.compile(r"^\s*(?:[0-9a-fA-F]+\s+)?([A-Za-z])\s+(\S+)$")
# A strong definition: code, data, read-only data, small data, and "i", a function whose body a
# resolver picks at load time (an indirect function).
STRONG = set("TDBRGSi")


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


def read_definitions(nm, units):
    """{function name: the name of the unit (room) whose objects define it strongly}."""
    where = {}
    for name, objects in units:
        defined, _ = read_symbols(nm, objects)
        for text in demangle(defined).values():
            where.setdefault(function_name(text), name)
    return where


def _cut_balanced(text, start):
    """The index after the parenthesis group that opens at text[start]."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return i + 1
    return len(text)


def _plain(text):
    """The header's text without comments, literals, preprocessor lines and attributes;
    'extern "C"' stays as the word extern_C."""
    text = re.sub(r'extern\s*"C(\+\+)?"', "extern_C", text)
    text = re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                  lambda m: " " if m.group(0)[0] in "/" else '""', text, flags=re.S)
    text = re.sub(r"^\s*#(?:[^\n]*\\\n)*[^\n]*", " ", text, flags=re.M)
    text = re.sub(r"\[\[.*?\]\]", " ", text, flags=re.S)
    out, i = [], 0
    for m in re.finditer(r"\b(?:__attribute__|__declspec|alignas)\s*\(", text):
        if m.start() < i:
            continue
        out.append(text[i:m.start()])
        i = _cut_balanced(text, m.end() - 1)
    out.append(text[i:])
    return " ".join(out)


NOT_NAMES = {"int", "void", "char", "bool", "short", "long", "unsigned", "signed", "float",
             "double", "auto", "decltype", "sizeof", "noexcept", "operator", "const", "volatile"}
SKIP_FIRST = ("typedef", "using", "template", "friend", "static_assert", "return", "namespace")


def _declared_name(statement):
    """The name a statement at file scope declares as a function, or None."""
    words = statement.split()
    if not words or words[0] in SKIP_FIRST or "(" not in statement:
        return None
    angle = 0
    for i, c in enumerate(statement):
        if c == "<":
            angle += 1
        elif c == ">":
            angle = max(0, angle - 1)
        elif c == "=" and angle == 0:
            return None  # a variable with an initialiser
        elif c == "(" and angle == 0:
            m = re.search(r"((?:\w+::)*\w+)\s*$", statement[:i])
            if not m or not statement[:m.start()].strip():
                return None  # no return type: a macro's use, a constructor call
            name = m.group(1)
            return None if name.split("::")[-1] in NOT_NAMES else name
    return None


# The head of a class's body at namespace scope: "struct|class|union [words] Name [final] [: bases]";
# a template's (which starts with "template") is not one.
_CLASS_HEAD = re.compile(r"^(?:typedef\s+)?(?:struct|class|union)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?"
                         r"(?::(?!:)[^{]*)?$")
_ACCESS = re.compile(r"\b(?:public|protected|private)\s*:(?!:)")


def _member_name(statement, class_name):
    """The member function a statement in the body of class_name declares (its constructor
    and destructor too, as class_name and ~class_name), or None."""
    statement = _ACCESS.sub(" ", statement).strip()
    m = re.match(r"^(?:(?:explicit|constexpr|inline|virtual)\s+)*(~?)\s*(\w+)\s*\(", statement)
    if m and m.group(2) == class_name and "=" not in statement[m.end():]:
        return m.group(1) + class_name
    return _declared_name(statement)


def declared_functions(text):
    """The functions a header declares at file scope (see the head of this file), qualified by
    their namespaces."""
    text = _plain(text)
    scopes = []        # for each open brace: a namespace's or a class's name, "" (extern "C"), or
    classes = []       # None (a body); for each open brace: whether it opened a class
    statement = []
    skip_to_semicolon = False
    found = set()
    parens = 0         # open parentheses of the statement: a brace inside is a default argument's
    for c in text:
        opaque = any(s is None for s in scopes)
        if not opaque and c in "()":
            parens = max(0, parens + (1 if c == "(" else -1))
        if parens and not opaque:
            statement.append(c)
        elif c == "{":
            head = "".join(statement).strip()
            if opaque:
                scopes.append(None)
                classes.append(False)
                continue
            m = re.match(r"^(?:inline\s+)?namespace\s*((?:\w+::)*\w+)?\s*$", head)
            k = _CLASS_HEAD.match(head)
            classes.append(bool(k))
            if m:
                scopes.append(m.group(1) or "")
            elif head == "extern_C":
                scopes.append("")
            elif k:
                scopes.append(k.group(1))
            else:
                scopes.append(None)
                # a function's body ends the statement; a class, an enum or an initialiser
                # is followed by declarators up to ";"
                is_function = ("(" in head and "=" not in head and
                               not re.match(r"^(?:typedef\s+)?(?:struct|class|union|enum)\b", head))
                skip_to_semicolon = not is_function
            statement = []
        elif c == "}":
            if scopes:
                scopes.pop()
                # a class's closing brace is followed by its declarators up to ";"
                skip_to_semicolon = classes.pop() or skip_to_semicolon
            statement = []
        elif opaque:
            continue
        elif c == ";":
            if not skip_to_semicolon:
                head = re.sub(r"^extern_C\b", "", "".join(statement).strip()).strip()
                head = re.sub(r"\s+", " ", head)
                in_class = bool(classes) and classes[-1]
                name = _member_name(head, scopes[-1]) if in_class else _declared_name(head)
                if name:
                    found.add("::".join([s for s in scopes if s] + [name]))
            skip_to_semicolon = False
            statement = []
        else:
            statement.append(c)
    return found


def node_headers(root):
    """[(header below the root, its room)] for every header below chain/node; a header no line
    of FLOORS covers is given the room None."""
    found = []
    for dirpath, _, files in os.walk(os.path.join(root, NODE)):
        for name in sorted(files):
            if name.endswith((".h", ".hpp")):
                rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                room = room_of(rel)
                found.append((rel, room[0] if room else None))
    return sorted(found)


_MARKER = re.compile(r'^#\s*(\d+)\s+"((?:\\.|[^"\\])*)"')


_EXPANDED = {}


def expanded_header(cxx, root, header):
    """Memoised _expanded_header (the declarations and the names checks both read it)."""
    key = (tuple(cxx), root, header)
    if key not in _EXPANDED:
        _EXPANDED[key] = _expanded_header(cxx, root, header)
    return _EXPANDED[key]


def _expanded_header(cxx, root, header):
    """(the header's own lines after the preprocessor, None) or (None, why it failed). `cxx` is
    the compiler's command with its include and define flags; the lines kept are those the line
    markers give to the header itself, so what its macros write is there and what the headers
    it includes declare is not."""
    cmd = [*cxx, "-E", "-x", "c++", "-std=c++20", "-w", header]
    run = subprocess.run(cmd, cwd=root, capture_output=True, text=True)
    if run.returncode != 0:
        return None, (run.stderr.strip().splitlines() or ["the preprocessor failed"])[0]
    own = os.path.normpath(os.path.join(root, header))
    keep, lines = False, []
    for line in run.stdout.splitlines():
        m = _MARKER.match(line)
        if m:
            keep = os.path.normpath(os.path.join(root, m.group(2))) == own
        elif keep:
            lines.append(line)
    return "\n".join(lines), None


def expanded_headers(cxx, root, headers):
    """{header: expanded_header(...)} for the headers, four preprocessors at a time."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        runs = {h: pool.submit(expanded_header, cxx, root, h) for h in headers}
        return {h: r.result() for h, r in runs.items()}


def check_declarations(nm, root, headers, units, allowed, cxx=None):
    """Problems with functions declared in a header of one room and defined in another. With
    `cxx` (the compiler's command and flags) a header's declarations are also read from its
    text after the preprocessor (expanded_header), so a declaration a macro writes counts."""
    where = read_definitions(nm, units)
    problems, seen = [], set()
    expanded = expanded_headers(cxx, root, [h for h, r in headers if r is not None]) if cxx else {}
    for header, room in headers:
        if room is None:
            problems.append(f"{header}: no line of FLOORS in cmake/node_floors.py covers it")
            continue
        with open(os.path.join(root, header), encoding="utf-8", errors="replace") as f:
            declared = declared_functions(f.read())
        text, error = expanded.get(header, ("", None))
        if error:
            problems.append(f"{header}: the preprocessor cannot read it on its own ({error})")
        declared |= declared_functions(text or "")
        for fn in sorted(declared):
            at = where.get(fn)
            if at is None or at == room:
                continue
            entry = allowed.get(header)
            if entry and fn in entry[1]:
                seen.add((header, fn))
                continue
            problems.append(f"{header} (the {room} room) declares {fn}, defined in the {at} room, and "
                            f"DECLARED_OFF_FLOOR does not list it")
    for header, (_, fns) in sorted(allowed.items()):
        for fn in sorted(fns):
            if (header, fn) not in seen:
                problems.append(f"DECLARED_OFF_FLOOR lists {header} {fn} but its room defines it now, or "
                                f"it is declared no more: remove it")
    return problems


def _code_text(text):
    """The text of a file as code: comments, string and character literals and #include lines
    taken out, lines joined at a backslash; the bodies of macros stay."""
    text = re.sub(r"\\\r?\n", " ", text)
    text = re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', " ", text, flags=re.S)
    return re.sub(r"^\s*(?:#|%:)\s*(?:include_next|include|import)\b[^\n]*", " ", text, flags=re.M)


def named_upward(where, files, allows=may_call, allowed=None):
    """[(file, its room, name, the room that defines it)] for each name a file of a room writes
    (in its code: a body, a macro, a declaration anywhere, see _code_text) that the objects of a
    room it may not call define strongly (where: read_definitions). A name counts as a whole
    unqualified one (a plain function or global variable), as the whole qualified one, or by its
    last part when that starts with "zyr_" (the node's own names, which nothing else shares).
    The objects show a call only where a room's object makes it; an inline function, a template
    or a macro of a lower header that only a higher room uses calls upward from the lower room's
    text all the same. allowed(room, other, name): a call a list lets through."""
    by_name = {}
    for fn, room in where.items():
        if re.fullmatch(r"\w+", fn):
            by_name.setdefault(fn, set()).add((fn, room))
        elif re.fullmatch(r"(?:\w+::)+\w+", fn):
            by_name.setdefault(fn, set()).add((fn, room))
            if fn.split("::")[-1].startswith("zyr_"):
                by_name.setdefault(fn.split("::")[-1], set()).add((fn, room))
    found = set()
    for path, own, text in files:
        if own is None:
            continue
        for token in set(re.findall(r"\b[A-Za-z_]\w*(?:\s*::\s*[A-Za-z_]\w*)*", _code_text(text))):
            token = re.sub(r"\s+", "", token)
            for name in {token, token.split("::")[-1]}:
                for fn, room in by_name.get(name, ()):
                    if not allows(own, room) and not (allowed and allowed(own, room, fn)):
                        found.add((path, own, fn, room))
    return sorted(found)


def check_names(nm, root, files, units, allows=may_call, allowed=None, cxx=None):
    """Problems with names of another room's functions and globals in the text of a room's
    files (named_upward); files: [(path below root, its room)]. With cxx a header's text after
    the preprocessor (its own lines, expanded_header) is read as well, so a name its macros
    paste together counts."""
    texts = []
    headers = [path for path, room in files if room is not None and path.endswith((".h", ".hpp"))]
    expanded = expanded_headers(cxx, root, headers) if cxx else {}
    for path, room in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            texts.append((path, room, f.read() + "\n" + ((expanded.get(path) or ("", None))[0] or "")))
    return [f"{path} (the {room} room) names {fn}, which the {other} room defines and the {room} room may not "
            f"call (its code names it: a call, a global, or an inline function's, a template's or a "
            f"macro's body that reaches upward)"
            for path, room, fn, other in named_upward(read_definitions(nm, units), texts, allows, allowed)]


def node_files(root):
    """[(file below the root, its room)] for every file of code below chain/node (every file but
    the include check's NOT_CODE), the room None where no line of FLOORS covers it."""
    from check_node_includes import NOT_CODE  # noqa: E402  (beside this file)
    found = []
    for dirpath, _, files in os.walk(os.path.join(root, NODE)):
        for name in files:
            if not name.endswith(NOT_CODE):
                rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                found.append((rel, room_of(rel)[0] if room_of(rel) else None))
    return sorted(found)


def calls_between(nm, units):
    """[(calling room, defining room, function)] for every call from a room to another."""
    symbols = [(name, read_symbols(nm, objects)) for name, objects in units]
    found = []
    for caller, (_, used) in symbols:
        for owner, (defined, _) in symbols:
            if owner == caller:
                continue
            for text in demangle(used & defined).values():
                found.append((caller, owner, function_name(text)))
    return sorted(set(found))


def check(nm, units, allowed, allows=may_call):
    """Problems with the calls between rooms: each must be one the table allows (allows(caller,
    owner)) or one the list names."""
    problems, seen = [], set()
    for caller, owner, fn in calls_between(nm, units):
        if allows(caller, owner):
            continue
        entry = allowed.get((caller, owner))
        if entry and fn in entry[1]:
            seen.add((caller, owner, fn))
            continue
        problems.append(f"the {caller} room calls {fn}, defined in the {owner} room, and neither MAY_CALL in "
                        f"cmake/node_floors.py nor CALLS_OUTSIDE_TABLE allows it")
    for (caller, owner), (_, fns) in sorted(allowed.items()):
        for fn in sorted(fns):
            if (caller, owner, fn) not in seen:
                problems.append(f"CALLS_OUTSIDE_TABLE lists {caller} -> {owner} {fn} but no call needs it any "
                                f"more: remove it")
    return problems


WEAK_DEFINED = set("WVu")
WEAK_USED = set("wv")


def read_weak_symbols(nm, objects):
    """(defined strongly, defined weakly, used, referred to weakly) mangled names of a set of
    object files, what they define taken out of what they use; see the head of this file for
    the weak kinds."""
    strong, weak, used, weak_refs = set(), set(), set(), set()
    out = subprocess.run([nm, *objects], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        kind, name = m.groups()
        if kind in STRONG:
            strong.add(name)
        elif kind in WEAK_DEFINED:
            weak.add(name)
        elif kind in WEAK_USED:
            weak_refs.add(name)
        elif kind == "U":
            used.add(name)
    return strong, weak, used - strong - weak, weak_refs - strong - weak


def weak_calls(nm, units, allowed_call):
    """[(room, room called, function, how)] for every call the weak symbols make that
    allowed_call(room, room called) refuses (the rule is in the head of this file)."""
    symbols = [(name, read_weak_symbols(nm, objects)) for name, objects in units]
    weak_anywhere = set().union(*(s[1] for _, s in symbols))
    names = set()
    for _, (_, weak, used, weak_refs) in symbols:
        names |= weak | weak_refs | (used & weak_anywhere)
    text = demangle(names)
    found = set()
    for mangled in sorted(names):
        strong_at, weak_at, used_at, weak_ref_at = ([n for n, syms in symbols if mangled in syms[k]]
                                                    for k in range(4))
        fn = function_name(text[mangled])
        for a in weak_at:
            for b in strong_at:
                if a != b and not allowed_call(a, b):
                    found.add((a, b, fn, "its weak default gives way to the body there"))
        for a in weak_ref_at:
            bodies = strong_at or weak_at
            if bodies and not any(allowed_call(a, b) for b in bodies):
                found.add((a, bodies[0], fn, "it refers to it weakly (an optional call)"))
        if strong_at or not weak_at:
            continue  # a use of a strong body is an ordinary call (check)
        for a in used_at:
            if not any(allowed_call(a, b) for b in weak_at):
                found.add((a, weak_at[0], fn, "no room defines it strongly, and only rooms it may not "
                                              "call define it weakly"))
    return sorted(found)


def check_weak_calls(nm, units, allowed_call):
    """Problems with the calls weak symbols make against the rooms (weak_calls)."""
    return [f"the {a} room calls {fn} in the {b} room, which it may not call: {how} "
            f"(see check_weak_calls in tests/app/layering/check_node_calls.py)"
            for a, b, fn, how in weak_calls(nm, units, allowed_call)]


# A function pointer typedef or alias: "typedef R (*name)(...)", "using name = R (*)(...)",
# "using name = std::function<...>".
_FN_TYPE = re.compile(r"typedef[^;{}]*?\(\s*\*\s*(\w+)\s*\)\s*\(|using\s+(\w+)\s*=\s*(?:[^;]*\(\s*\*\s*\)\s*\(|"
                      r"std::function\b)")


def callback_takers(texts):
    """{function name: the header text that declares it} for the functions the texts (of
    headers) declare at file scope with a parameter of a function pointer type: written out
    ("(*"), a std::function, or a typedef or alias of one that any of the texts defines."""
    plain = [_plain(t) for t in texts]
    fn_types = set()
    for t in plain:
        fn_types |= {a or b for a, b in _FN_TYPE.findall(t)}
    # A record of callbacks (a struct whose fields are function pointers and void pointers, at
    # least one a function pointer) counts as a callback too: a setter may take a table of them.
    def is_callback(field):
        return "(*" in field or any(re.search(r"\b" + re.escape(n) + r"\b", field) for n in fn_types)
    records = set()
    for t in plain:
        for m in re.finditer(r"\bstruct\s+(\w+)?\s*\{([^{}]*)\}\s*(\w+)?\s*;", t):
            fields = [f.strip() for f in m.group(2).split(";") if f.strip()]
            if fields and any(is_callback(f) for f in fields) and \
                    all(is_callback(f) or re.match(r"(?:const\s+)?void\s*\*", f) for f in fields):
                records |= {n for n in (m.group(1), m.group(3)) if n}
    fn_types |= records
    kinds = r"\(\s*\*|\bstd::function\b" + "".join(r"|\b" + re.escape(n) + r"\b" for n in sorted(fn_types))
    takes = re.compile(kinds)
    found = set()
    for t in plain:
        for m in re.finditer(r"\b((?:\w+::)*\w+)\s*\(((?:[^;{}()]|\((?:[^;{}()]|\([^;{}()]*\))*\))*)\)"
                             r"\s*(?:const\s*)?(?:noexcept\s*)?[;{]", t):
            if takes.search(m.group(2)):
                found.add(m.group(1))
    # A global of a callback type, a std::function, a function pointer written out or a typedef
    # of one, declared or defined ("extern std::function<void()> hook;", "void (*hook)(int) =
    # nullptr;"): a room that writes it fills the callback as a setter would, with no function
    # between them, so its name counts as a setter's. A record's field or a typedef read so
    # names no global symbol and cannot fail.
    typed = r"\bstd::function\s*<[^;{}]*>" + "".join(r"|\b" + re.escape(n) + r"\b" for n in sorted(fn_types))
    for t in plain:
        for m in re.finditer(r"(?:" + typed + r")\s*(?:const\s*)?(\w+)\s*(?:=[^;{}]*|\{[^;{}]*\})?;", t):
            found.add(m.group(1))
        for m in re.finditer(r"\(\s*\*\s*(\w+)\s*\)\s*\([^;{}]*\)\s*(?:=[^;{}]*)?;", t):
            found.add(m.group(1))
    return found


def check_startup_callbacks(nm, units, table, page, root=None, floor_of=room_floor, takers=None,
                            at_once=None):
    """Problems with the setters of a lower room's callbacks that a room on a higher floor number
    calls: each must be a row of the table (setter, calling room), each row's function must still
    be called so, and each row's setter must stand in a table line of the page (None: not
    checked) and, with a root, in the header the row names. A setter is a function whose name
    SETTER_NAME matches, or one that takes a callback: its demangled parameters show a function
    pointer or a std::function, or it is in takers (callback_takers of the headers); at_once
    (CALLED_AT_ONCE) names those that only call it before they return, and a name there that
    no higher room calls so any more fails."""
    setter = re.compile(SETTER_NAME)
    named = {r["setter"] for r in table}
    takers = set() if takers is None else set(takers)
    at_once = {} if at_once is None else at_once
    symbols = [(name, read_symbols(nm, objects)) for name, objects in units]
    calls, walks = set(), set()
    for low, (defined, _) in symbols:
        for high, (_, used) in symbols:
            if not floor_of(low) < floor_of(high):
                continue
            for text in demangle(defined & used).values():
                fn = function_name(text)
                params = text[len(fn):]
                takes = fn in takers or "(*)" in params or "function<" in params
                if fn in at_once and takes:
                    walks.add(fn)
                elif setter.search(fn) or fn in named or takes:
                    calls.add((fn, low, high))
    rows = {(r["setter"], r["caller"]) for r in table}
    problems = []
    for fn, low, high in sorted(calls):
        if (fn, high) not in rows:
            problems.append(f"the {high} room calls {fn}, which fills a callback of the {low} room, and "
                            f"STARTUP_CALLBACKS in cmake/node_floors.py does not name it with that room")
    for fn in sorted(set(at_once) - walks):
        problems.append(f"CALLED_AT_ONCE in cmake/node_floors.py names {fn}, which no higher room calls with a "
                        f"callback any more: remove it")
    called = {(fn, high) for fn, _, high in calls}
    for r in table:
        if "::" not in r["setter"] and (r["setter"], r["caller"]) not in called:
            problems.append(f"STARTUP_CALLBACKS names {r['setter']} called from the {r['caller']} room, but "
                            f"no such call fills a lower room's callback any more: remove the row")
    if page is not None:
        lines = [line for line in page.splitlines() if line.lstrip().startswith("|")]
        for r in table:
            short = r["setter"].split("::")[-1]
            if not any(short in line for line in lines):
                problems.append(f"STARTUP_CALLBACKS names {r['setter']}, which no table of the architecture "
                                f"page (docs/architecture.md) names")
    for r in table if root is not None else []:
        path = os.path.join(root, r["declared_in"])
        text = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
        if not re.search(r"\b" + r["setter"].split("::")[-1] + r"\b", text):
            problems.append(f"STARTUP_CALLBACKS names {r['setter']} in {r['declared_in']}, which does not "
                            f"declare it")
    return problems


FORCED_INCLUDE = re.compile(r"^(?:-include-pch|-include|-imacros|--include|--imacros|/FI)(?:=?(.*))$")


def check_forced_includes(options, precompiled=()):
    """Problems with the flags every file of a floor is compiled with (options: the words of
    CMAKE_CXX_FLAGS and of the floors' COMPILE_OPTIONS; precompiled: their PRECOMPILE_HEADERS):
    a forced include (-include, -imacros, a precompiled header) reads a header into every file
    with no #include line, so neither the include check nor the names a file writes show what
    it brings in."""
    problems = []
    for i, word in enumerate(options):
        m = FORCED_INCLUDE.match(word)
        if m:
            shown = word if m.group(1) else f"{word} {options[i + 1] if i + 1 < len(options) else ''}".rstrip()
            problems.append(f"the node's floors are compiled with {shown}: a forced include brings a header "
                            f"in with no #include line the checks read")
    for header in precompiled:
        problems.append(f"the node's floors precompile {header}: a precompiled header is a forced include "
                        f"the checks cannot read")
    return problems


def check_below(nm, below, units):
    """Problems with the code below chain/node (below: [(name, objects or archives)], chain/common
    in the build) reaching into a room: no arrow runs from there up, so a symbol it uses, refers
    to weakly (an optional call, "if (f) f()") or defines as a weak default that a room's objects
    define strongly is a call upward. Inline functions and template instances, defined weakly by
    every user, are left out as in check_weak_calls."""
    symbols = [(name, read_weak_symbols(nm, objects)) for name, objects in units]
    problems = []
    for name, objects in below:
        strong, weak, used, weak_refs = read_weak_symbols(nm, objects)
        asked = {"it calls it": used, "it refers to it weakly (an optional call)": weak_refs,
                 "its weak default gives way to the body there": weak - strong}
        text = demangle(set().union(*asked.values()))
        for how, names in asked.items():
            for mangled in sorted(names):
                rooms = [room for room, syms in symbols if mangled in syms[0]]
                if rooms:
                    problems.append(f"{name} (below chain/node) reaches {function_name(text[mangled])} of the "
                                    f"{rooms[0]} room: {how}")
    return problems


# The symbols the linker makes for a section named as a C identifier: its first byte and the
# byte past its end.
SECTION_BOUND = re.compile(r"^__(start|stop)_(\w+)$")


def check_section_walks(nm, units):
    """Problems with tables the linker gathers: a room whose objects use __start_X or __stop_X
    walks the entries that any object put in the section X (a function table placed there by
    __attribute__((section))), whichever room they come from, with no call and no include
    between the two: the checks cannot see who fills it, so no room may walk one."""
    problems = []
    for room, objects in units:
        strong, weak, used, weak_refs = read_weak_symbols(nm, objects)
        for name in sorted(used | weak_refs):
            m = SECTION_BOUND.match(name)
            if m:
                problems.append(f"the {room} room walks the linker section {m.group(2)} ({name}): whatever room "
                                f"puts a table there reaches it unseen; pass it through a setter the table "
                                f"names (STARTUP_CALLBACKS) instead")
    return problems


def tree_headers(root):
    """The texts of the headers below chain/ and sdk/ (where the node's callback types are) and
    of every file of code below chain/node (a function's definition shows its parameters as
    well as its declaration does, and a caller may declare it itself)."""
    from check_node_includes import NOT_CODE  # noqa: E402  (beside this file)
    texts = []
    for top in ("chain", "sdk"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                if name.endswith((".h", ".hpp")) or (rel.startswith(NODE + "/") and not name.endswith(NOT_CODE)):
                    with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                        texts.append(f.read())
    return texts


def tree_includes(root):
    """[(file, chain/node header it includes)] of the tree, as the include check reads them."""
    from check_node_includes import includes  # noqa: E402  (beside this file)
    return [(item[0], item[1]) for item in includes(root) if item[1] is not None]


def check_faces(pairs):
    """Problems with includes (file, header) of a header that FACES in cmake/node_floors.py keeps
    inside its room: from another room only the room's faces may be included."""
    problems = []
    for path, target in sorted(set(pairs)):
        own, theirs = room_of(path), room_of(target)
        if own and theirs and own[0] != theirs[0] and not may_include(own[0], target) and \
                may_call(own[0], theirs[0]):
            problems.append(f"{path} ({own[0]}) includes {target}, which the {theirs[0]} room keeps inside: "
                            f"FACES in cmake/node_floors.py shows other rooms only "
                            f"{', '.join(sorted(node_floors.FACES[theirs[0]]))}")
    return problems


def check_face_calls(nm, units, faces, root, cxx=None):
    """Problems with calls into a room that FACES shows only through some headers: what another
    room's objects call of it must stand in the code of those headers (a declaration, an extern
    variable, a name in a body or a macro; read as text and, with cxx, after the preprocessor),
    so a room cannot declare a private function of it itself and call it. faces: {room:
    {headers below root}}."""
    shown = {}
    for room, headers in faces.items():
        names = set()
        for header in sorted(headers):
            path = os.path.join(root, header)
            texts = [open(path, encoding="utf-8", errors="replace").read()] if os.path.exists(path) else []
            if cxx and texts:
                texts.append(expanded_header(cxx, root, header)[0] or "")
            for text in texts:
                names |= set(re.findall(r"\b[A-Za-z_]\w*\b", _code_text(text)))
        shown[room] = names
    problems = []
    for caller, owner, fn in calls_between(nm, units):
        if owner in shown and caller != owner and fn.split("::")[-1] not in shown[owner]:
            problems.append(f"the {caller} room calls {fn} of the {owner} room, which none of the room's faces "
                            f"({', '.join(sorted(faces[owner]))}) shows: FACES in cmake/node_floors.py")
    return problems


def unused_arrows(nm, units, pairs):
    """Arrows of MAY_CALL that no include (pairs of file and header) and no call between the
    rooms' objects uses: the table says what the code needs, no more."""
    used = {(caller, owner) for caller, owner, _ in calls_between(nm, units)}
    for path, target in pairs:
        own, theirs = room_of(path), room_of(target)
        if own and theirs and own[0] != theirs[0]:
            used.add((own[0], theirs[0]))
    return sorted((room, other) for room, others in node_floors.MAY_CALL.items() for other in others
                  if (room, other) not in used)


def parse_units(args):
    units = []
    for a in args:
        name, _, objs = a.partition("=")
        units.append((name, [o for o in objs.split(":") if o]))
    return units


UNITY_FILE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def object_sources(obj, root):
    """The source files below the root an object was compiled from: a unity unit's files (its
    generated source beside the object), else the one file its path below the library's object
    folder (CMakeFiles/<library>.dir/) names, below chain/node. [] when neither tells."""
    # A unit of cmake/ZyrUnity.cmake: <folder>/CMakeFiles/<library>.dir/zyr_unity/<library>/u.cxx.o
    # is compiled from <folder>/zyr_unity/<library>/u.cxx, which includes each file by its path
    # relative to the unit.
    # (Ninja's build names the object ".../<library>.dir/./zyr_unity/...".)
    u = re.match(r"(.*)[/\\]CMakeFiles[/\\][^/\\]+\.dir[/\\]((?:\.[/\\])*zyr_unity[/\\].+\.cxx)\.o$", obj)
    unit = os.path.normpath(os.path.join(u.group(1), u.group(2))) if u else None
    if unit and os.path.exists(unit):
        with open(unit, encoding="utf-8", errors="replace") as f:
            paths = UNITY_FILE.findall(f.read())
        return [os.path.relpath(os.path.normpath(os.path.join(os.path.dirname(unit), p)), root)
                .replace(os.sep, "/") for p in paths]
    m = re.search(r"[/\\]CMakeFiles[/\\][^/\\]+\.dir[/\\](.+)\.o(?:bj)?$", obj)
    # A build without unity units names a file's object by the file's path below the folder,
    # as ".../zyr_chain_node_ledger.dir/./ledger/zyr_ledger.cpp.o" (hence normpath).
    rel = os.path.normpath(m.group(1)).replace(os.sep, "/") if m else None
    if rel and not rel.startswith("../") and os.path.exists(os.path.join(root, NODE, rel)):
        return [f"{NODE}/{rel}"]
    return []


def rooms_of_objects(floors, root):
    """([(room, [objects])] in floor order, problems) for the floor libraries' objects."""
    rooms, problems = {}, []
    for library, objects in floors:
        for obj in objects:
            found = {room_of(src) for src in object_sources(obj, root)}
            if not found or None in found:
                problems.append(f"{obj}: cannot tell its room (its sources are not below a room of "
                                f"cmake/node_floors.py)")
                continue
            if len(found) > 1:
                problems.append(f"{obj}: one unit of the files of several rooms "
                                f"({', '.join(sorted(r[0] for r in found))}); chain/node groups by folder")
                continue
            room, floor = found.pop()
            if FLOOR_LIBRARIES.get(int(floor)) != library:
                problems.append(f"{obj}: the {room} room's objects are in the {library} library, not in "
                                f"{FLOOR_LIBRARIES.get(int(floor))} as its floor {floor} says")
            rooms.setdefault((floor, room), []).append(obj)
    return [(room, objs) for (_, room), objs in sorted(rooms.items())], problems


def self_test(nm, args, cxx=None):
    units = parse_units(args)
    # The made-up chain/common, below every room.
    below = [u for u in units if u[0] == "common"]
    units = [u for u in units if u[0] != "common"]
    # Made-up rooms: low (floor 0) under high (floor 1); dex under voting (one floor, services);
    # consensus under net (one floor, network). The table lets high call low and voting call
    # dex; the list names two calls of low into high.
    floors = {"low": 0, "high": 1, "dex": 2.1, "voting": 2.2, "consensus": 4.0, "net": 4.2}
    table = {"high": {"low"}, "voting": {"dex"}}

    def allows(caller, owner):
        return caller == owner or owner in table.get(caller, ())

    # low.cpp calls zyr_fixture_high_listed() and zyr_fixture_high_planted(), both defined in
    # high.cpp, and an inline function of high.h (weak on both sides: not a call here). Planted
    # besides: the DEX calls the voting service's tally (rooms of one floor, the table does not
    # allow it) and the voting service the DEX's price (allowed); net calls the consensus's round
    # (rooms of one floor, not allowed).
    allowed = {("low", "high"): ("listed", {"zyr_fixture_high_listed", "zyr_fixture_high_gone"})}
    found = check(nm, units, allowed, allows)
    # low.h, in the low room, declares its own function, one the application would define,
    # one of high.cpp's that the list allows, and two more of high.cpp's (one in a namespace):
    # those two must fail; high.h declares only its own. A class's member, a function's body
    # and a function pointer in low.h name high.cpp's functions without declaring them.
    fixtures = os.path.normpath(os.path.join(HERE, "..", "..", "fixtures", "node_calls"))
    # low_members.h, in the low room, declares a class whose constructor and two members (one
    # through a macro of low_macros.h) the high room defines, and a function a macro declares
    # that the high room defines too: those four must fail (seen after the preprocessor).
    headers = [("low.h", "low"), ("high.h", "high"), ("low_macros.h", "low"), ("low_members.h", "low")]
    declared_allowed = {"low.h": ("listed", {"zyr_fixture_high_listed", "zyr_fixture_high_gone"})}
    cxx = [*cxx, "-I" + os.path.normpath(os.path.join(fixtures, "..", "..", ".."))] if cxx else None
    found += check_declarations(nm, fixtures, headers, units, declared_allowed, cxx)
    expected = ["the low room calls zyr_fixture_high_planted, defined in the high room",
                "the low room calls zyr_fixture_high_indirect, defined in the high room",
                "CALLS_OUTSIDE_TABLE lists low -> high zyr_fixture_high_gone",
                "the dex room calls zyr_fixture_voting_tally, defined in the voting room",
                "the net room calls zyr_fixture_consensus_round, defined in the consensus room",
                "low.h (the low room) declares zyr_fixture_high_declared_low, defined in the high room",
                "low.h (the low room) declares zyr_fixture::high_in_namespace, defined in the high room",
                "DECLARED_OFF_FLOOR lists low.h zyr_fixture_high_gone"]
    expected += [f"low_members.h (the low room) declares {fn}, defined in the high room"
                 for fn in ("zyr_fixture_high_by_macro", "zyr_fixture::low_class::low_class",
                            "zyr_fixture::low_class::member_defined_high", "zyr_fixture::low_class::member_by_macro")]
    # low_inline.h, in the low room, reaches the high room from an inline function's body, a
    # template's (one by its argument's namespace) and a macro's (only high.cpp uses them, so the
    # objects show no call): the four names must fail, the name in its comment and string must not.
    found += check_names(nm, fixtures, [("low_inline.h", "low")], units, allows, None, cxx)
    expected += [f"low_inline.h (the low room) names {fn}, which the high room defines"
                 for fn in ("zyr_fixture_high_hidden", "zyr_fixture_high_global", "zyr_fixture_high_by_macro_body",
                            "zyr_fixture::zyr_fixture_high_in_ns", "zyr_fixture_high_pasted")]
    # low.cpp defines three setters of its callbacks that high.cpp calls: one the table and the
    # made-up page name, one planted that the table does not name, and one the page leaves
    # out; the table also names a setter no floor calls.
    table_rows = [{"setter": "zyr_fixture_low_set_listed_callback", "caller": "high"},
                  {"setter": "zyr_fixture_low_hooks_set", "caller": "high"},
                  {"setter": "zyr_fixture_low_set_gone_notifier", "caller": "high"}]
    page = ("| question | record |\n| a | `zyr_fixture_low_set_listed_callback` |\n"
            "| gone | zyr_fixture_low_set_gone_notifier |\nzyr_fixture_low_hooks_set, outside a table\n")
    # low_callbacks.h: two more the high room fills under names SETTER_NAME misses (one through
    # a function pointer typedef, one a std::function), both unnamed; one it walks with, which
    # the made-up CALLED_AT_ONCE names beside one no room calls any more.
    # low.cpp's plain C taker shows its function pointer only in its definition there.
    takers = callback_takers([open(os.path.join(fixtures, name), encoding="utf-8").read()
                              for name in ("low_callbacks.h", "low.cpp")])
    at_once = {"zyr_fixture_low_walk": "walks", "zyr_fixture_low_gone_walk": "gone"}
    found += check_startup_callbacks(nm, units, table_rows, page, floor_of=floors.get, takers=takers,
                                     at_once=at_once)
    expected += [f"the high room calls {fn}, which fills a callback of the low room, and STARTUP_CALLBACKS"
                 for fn in ("zyr_fixture_low_install", "zyr_fixture::low_keep", "zyr_fixture_low_adopt",
                            "zyr_fixture::low_keep_signal", "zyr_fixture_low_use", "zyr_fixture_low_hook",
                            "zyr_fixture_low_visit_hook")]
    # common.cpp, below chain/node, calls one function of the low room and refers weakly to another.
    found += check_below(nm, below, units)
    expected += ["common (below chain/node) reaches zyr_fixture_low_called of the low room: it calls it",
                 "common (below chain/node) reaches zyr_fixture_low_optional of the low room: it refers to it weakly"]
    # A floor compiled with forced includes (two spellings and a precompiled header), beside
    # flags that are none.
    found += check_forced_includes(["-O2", "-include", "low_inline.h", "-imacros=low_macros.h", "-Iinclude"],
                                   ["high.h"])
    expected += ["the node's floors are compiled with -include low_inline.h",
                 "the node's floors are compiled with -imacros=low_macros.h:",
                 "the node's floors precompile high.h"]
    # low.cpp walks a linker section that high.cpp puts a function table in.
    found += check_section_walks(nm, units)
    expected += ["the low room walks the linker section zyr_fixture_hooks (__start_zyr_fixture_hooks)",
                 "the low room walks the linker section zyr_fixture_hooks (__stop_zyr_fixture_hooks)"]
    expected += ["CALLED_AT_ONCE in cmake/node_floors.py names zyr_fixture_low_gone_walk"]
    # low.cpp and high.cpp's weak symbols: three calls upward planted (see low.cpp).
    found += check_weak_calls(nm, units, allows)
    expected += [f"the low room calls {fn} in the high room, which it may not call: {how}"
                 for fn, how in (("zyr_fixture_weak_default", "its weak default"),
                                 ("zyr_fixture_weak_hook", "it refers to it weakly"),
                                 ("zyr_fixture_weak_only", "no room defines it strongly"))]
    expected += ["the high room calls zyr_fixture_low_set_planted_verificator, which fills a callback of "
                 "the low room, and STARTUP_CALLBACKS",
                 "STARTUP_CALLBACKS names zyr_fixture_low_set_gone_notifier called from the high room",
                 "STARTUP_CALLBACKS names zyr_fixture_low_hooks_set, which no table"]
    # The DEX's commands include the DEX's query header (a face) and a private header of it
    # (planted); the commands' table includes the net room's header (no FACES there).
    found += check_faces([(f"{NODE}/cli/dex/zyr_dex_cli.cpp", f"{NODE}/dex/zyr_dex_query.h"),
                          (f"{NODE}/cli/dex/zyr_dex_cli.cpp", f"{NODE}/dex/zyr_dex_pvt.h"),
                          (f"{NODE}/cli/zyr_chain_node_cli_commands.cpp", f"{NODE}/net/zyr_chain_net.h")])
    expected += [f"{NODE}/cli/dex/zyr_dex_cli.cpp (dex commands) includes {NODE}/dex/zyr_dex_pvt.h, which the dex "
                 "room keeps inside"]
    # Telling an object's room (rooms_of_objects) on a made-up tree: a unity unit of the ledger's
    # files, one unit of a ledger and a net file (refused), a file compiled alone as a build
    # without unity units makes it (ZYR_UNITY_LAYERS=OFF), one in the wrong floor's library, and
    # an object whose source is nowhere (refused).
    import tempfile  # noqa: E402
    with tempfile.TemporaryDirectory() as tree:
        for rel in ("ledger/a.cpp", "ledger/b.cpp", "net/c.cpp", "sync/d.cpp"):
            os.makedirs(os.path.dirname(os.path.join(tree, NODE, rel)), exist_ok=True)
            open(os.path.join(tree, NODE, rel), "w").close()
        lib = os.path.join(tree, "build", NODE, "CMakeFiles")
        units_src = os.path.join(tree, "build", NODE, "zyr_unity", "zyr_chain_node_ledger")
        units_dir = os.path.join(lib, "zyr_chain_node_ledger.dir", "zyr_unity", "zyr_chain_node_ledger")
        os.makedirs(units_src)
        for unit, files in (("unity_g0_cxx.cxx", ("ledger/a.cpp", "ledger/b.cpp")),
                            ("unity_g1_cxx.cxx", ("ledger/a.cpp", "net/c.cpp"))):
            with open(os.path.join(units_src, unit), "w") as f:
                f.write("".join(f'#include "{os.path.relpath(os.path.join(tree, NODE, x), units_src)}"\n'
                                for x in files))
        objects = [("ledger", [os.path.join(units_dir, "unity_g0_cxx.cxx.o"),
                               os.path.join(units_dir, "unity_g1_cxx.cxx.o")]),
                   ("network", [os.path.join(lib, "zyr_chain_node_network.dir", "net", "c.cpp.o"),
                                os.path.join(lib, "zyr_chain_node_network.dir", "gone", "e.cpp.o")]),
                   ("ledger", [os.path.join(lib, "zyr_chain_node_ledger.dir", ".", "sync", "d.cpp.o")])]
        rooms, unit_problems = rooms_of_objects(objects, tree)
        found += [p.replace(tree + os.sep, "") for p in unit_problems]
        found += [f"objects of the room {room}: {len(objs)}" for room, objs in rooms]
    expected += [f"build/{NODE}/CMakeFiles/zyr_chain_node_ledger.dir/zyr_unity/zyr_chain_node_ledger/unity_g1_cxx.cxx.o: "
                 "one unit of the files "
                 "of several rooms (ledger, net)",
                 f"build/{NODE}/CMakeFiles/zyr_chain_node_network.dir/gone/e.cpp.o: cannot tell its room",
                 f"build/{NODE}/CMakeFiles/zyr_chain_node_ledger.dir/./sync/d.cpp.o: the sync room's objects are in the "
                 "ledger library, not in network",
                 "objects of the room ledger: 1", "objects of the room net: 1", "objects of the room sync: 1"]
    # The made-up DEX room shows only rooms.h: the voting room's call of its price passes, its call
    # of a private function it declared itself must fail.
    found += check_face_calls(nm, units, {"dex": {"rooms.h"}}, fixtures, cxx)
    expected += ["the voting room calls zyr_fixture_dex_private of the dex room, which none of the room's faces"]
    # An arrow of the table that no call and no include uses (net to the DEX) must be refused, the
    # ones the fixtures' calls use (high to low, voting to the DEX, net to the consensus) not.
    saved = node_floors.MAY_CALL
    node_floors.MAY_CALL = {"high": {"low"}, "voting": {"dex"}, "net": {"consensus", "dex"}}
    try:
        found += [f"unused arrow {a} -> {b}" for a, b in unused_arrows(nm, units, [])]
    finally:
        node_floors.MAY_CALL = saved
    expected += ["unused arrow net -> dex"]
    # The table itself: an arrow up a floor, one between two rooms of one floor number and one
    # to no room must each be refused.
    saved = node_floors.MAY_CALL
    node_floors.MAY_CALL = {"ground": {"ledger"}, "stake": {"dex"}, "ledger": {"nowhere"}}
    try:
        found += table_problems()
    finally:
        node_floors.MAY_CALL = saved
    expected += ["MAY_CALL: ground (floor 0) -> ledger (floor 1)", "MAY_CALL: stake (floor 2.1) -> dex (floor 2.1)",
                 "MAY_CALL: ledger -> nowhere"]
    missing = [e for e in expected if not any(p.startswith(e) for p in found)]
    extra = [p for p in found if not any(p.startswith(e) for e in expected)]
    if missing or extra:
        print("node call self-test failed:\n  missing: " + "\n  missing: ".join(missing) +
              "\n  found: " + "\n  found: ".join(found))
        return 1
    print("node call self-test passed")
    return 0


def preprocessor_command(args):
    """(the compiler's command for expanded_header, or None without --cxx; the other args)."""
    given, rest, i = {}, [], 0
    while i < len(args):
        if args[i] in ("--cxx", "--includes", "--compiler-includes", "--defines") and i + 1 < len(args):
            given[args[i]] = args[i + 1]
            i += 2
        else:
            rest.append(args[i])
            i += 1
    if "--cxx" not in given:
        return None, rest
    cxx = [given["--cxx"]]
    own = set(given.get("--compiler-includes", "").split(":"))  # searched anyway, and in its order
    includes = [d for d in given.get("--includes", "").split(":") if d and d not in own]
    cxx += ["-I" + d for d in dict.fromkeys(includes)]
    cxx += ["-D" + d for d in given.get("--defines", "").split("|") if d]
    return cxx, rest


def compile_options(args):
    """(the words of --options and of --precompiled, split at "|" and blanks; the other args)."""
    given, rest, i = {"--options": [], "--precompiled": []}, [], 0
    while i < len(args):
        if args[i] in given and i + 1 < len(args):
            given[args[i]] += [w for part in args[i + 1].split("|") for w in part.split() if w]
            i += 2
        else:
            rest.append(args[i])
            i += 1
    return given["--options"], given["--precompiled"], rest


def main(argv):
    options, precompiled, argv = compile_options(argv)
    cxx, args = preprocessor_command(argv[1:])
    nm = "nm"
    if args[:1] == ["--nm"]:
        nm, args = args[1], args[2:]
    root = None
    if args[:1] == ["--root"]:
        root, args = args[1], args[2:]
    if args[:1] == ["--self-test"]:
        return self_test(nm, args[1:], cxx)
    if not args or root is None:
        print(__doc__)
        return 2
    # The floors' order is node_floors.py's, whatever the order of the arguments.
    order = [FLOOR_LIBRARIES[k] for k in sorted(FLOOR_LIBRARIES)]
    below = parse_units([a[len("below:"):] for a in args if a.startswith("below:")])
    floors = parse_units([a for a in args if not a.startswith("below:")])
    problems = [f"cmake/node_floors.py: {p}" for p in table_problems()]
    # Both checks resolve an include against the including file's folder and the root only: a
    # folder of the tree on the include path would let "#include \"x.h\"" reach past them.
    for flag in (cxx or [])[1:]:
        where = os.path.realpath(flag[2:]) if flag.startswith("-I") else None
        if where and where != os.path.realpath(root) and where.startswith(os.path.realpath(root) + os.sep):
            problems.append(f"the node's include path holds {flag[2:]}, a folder of the tree: the checks resolve "
                            f"includes against the including file's folder and the root only")
    problems += [f"{name}: no floor library of cmake/node_floors.py" for name, _ in floors if name not in order]
    floors = sorted((f for f in floors if f[0] in order), key=lambda f: order.index(f[0]))
    units, unit_problems = rooms_of_objects(floors, root)
    problems += unit_problems
    problems += check(nm, units, CALLS_OUTSIDE_TABLE)
    problems += check_weak_calls(nm, units, may_call)
    problems += check_section_walks(nm, units)
    problems += check_below(nm, below, units)
    problems += check_forced_includes(options, precompiled)
    problems += check_declarations(nm, root, node_headers(root), units, DECLARED_OFF_FLOOR, cxx)
    problems += check_names(nm, root, node_files(root), units, may_call,
                            lambda a, b, fn: fn in CALLS_OUTSIDE_TABLE.get((a, b), ("", ()))[1], cxx)
    with open(os.path.join(root, "docs", "architecture.md"), encoding="utf-8") as f:
        page = f.read()
    problems += check_startup_callbacks(nm, units, STARTUP_CALLBACKS, page, root,
                                        takers=callback_takers(tree_headers(root)),
                                        at_once=node_floors.CALLED_AT_ONCE)
    pairs = tree_includes(root)
    problems += check_faces(pairs)
    problems += check_face_calls(nm, units, node_floors.FACES, root, cxx)
    for room, other in unused_arrows(nm, units, pairs):
        problems.append(f"MAY_CALL in cmake/node_floors.py lets {room} call {other}, but no include and no "
                        f"call of the tree needs it: remove the arrow")
    if rooms_markdown() not in page:
        problems.append("docs/architecture.md: its table of the rooms differs from the table in "
                        "cmake/node_floors.py; put in the output of cmake/node_floors.py --rooms")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} call(s) or declaration(s) against the node's rooms "
              f"(see tests/app/layering/check_node_calls.py)")
        return 1
    print(f"chain/node: the calls between its {len(units)} rooms are those cmake/node_floors.py allows, "
          f"each header declares its own room's functions, and every callback a higher floor fills is named")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
