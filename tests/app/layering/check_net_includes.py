#!/usr/bin/env python3
"""Fails when an #include in sdk/net/ reaches a room on its own floor or above, unless the list
says why.

sdk/net stands on floors like chain/node does, read by its includes the same way
(check_node_includes.py's reading: both forms of #include, macros, __has_include, an sdk/ or
chain/ header that relays an include of sdk/net): its rooms and their floors are the table in
cmake/net_floors.py, a room a group of files named by the start of their paths. A file may
include headers of its own room and of the rooms MAY_CALL names for it, all on lower floors.
Every file below sdk/net must fall under a line of FLOORS; every arrow of MAY_CALL must be one an
include of the tree uses (the table says what the code needs, no more); the architecture page
(docs/architecture.md) shows the table as cmake/net_floors.py --rooms prints it.

A call up the floors needs no include: a source may declare another room's function itself
(`extern "C" int zyr_link_manager_add(...);`, or a prototype in an `extern "C" { ... }` block)
and call it. Every function a source (.c, .cpp, .cc) of sdk/net declares under extern "C"
without defining it is looked up where the tree defines it (a file of sdk/, chain/ or app/
whose code holds its body): defined in a room of sdk/net that the source's room may not
include, or in chain/ or app/, it fails as an include would. Not seen: a declaration without
extern "C" (C++ linkage; the tree's C interfaces are all under extern "C"), one whose body the
check cannot find written out (made by a macro, or with a function pointer among its
parameters), and a header's declarations, which are its room's face: where a lower header
declares what a room above defines (zyr_stream.h's calls the stream's parts register), a call
through it is read as an include of that header, as chain/node's include check reads it (the
node side's objects check, on the symbols, is the one that sees such calls there).

The arrows that still run the wrong way are in UPWARD, each with its reason and the headers it
reaches; an include that breaks the order and is not there fails, and so does a line of UPWARD
that no include uses any more (the list may only shrink). TWO_WAY names, with its reason, every
pair of folders whose files include each other both ways.

No two units include each other both ways (two_way_pairs), a unit being a file's path without
its extension (a header and its source are one unit: zyr_stream.h and zyr_stream.cpp are
zyr_stream): not two units whose includes cross rooms, nor two units of the stream family (the
files named zyr_stream*), whatever their rooms. A lower unit tells an upper one what it must
through a callback the upper one registers at start, as the packet loop tells the stream's
parts (zyr_stream_set_parts); the check has no list of pairs let through.

Usage: check_net_includes.py <repository root>              check sdk/net/
       check_net_includes.py <root> --self-test              the checker on a made-up tree
       check_net_includes.py <root> --counts                 today's arrows against the order
       check_net_includes.py <root> --figures                the rooms, floors, arrows and two-way pairs
                                                             (docs/architecture.md shows them)
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cmake"))
import check_node_includes  # noqa: E402  (the reading of includes)
import list_check_support  # noqa: E402  (code without comments)
import net_floors  # noqa: E402  (the one table of the floors and rooms of sdk/net)

NET = net_floors.NET

# (room, room) -> (why, {headers}): the includes that still run against the floors. None today.
UPWARD = {}

# Pairs of folders (below sdk/net; "" is sdk/net itself) whose files include each other both
# ways, and why. None today.
TWO_WAY = {}


# The stream family: every file of sdk/net whose name starts so.
FAMILY = f"{NET}/zyr_stream"


def unit_of(path):
    """A file's unit: its path without the extension (a header and its source are one)."""
    return os.path.splitext(path)[0]


def unit_arrows(root):
    """(unit, unit) -> [(file, header)] for every include of sdk/net between two units."""
    arrows = {}
    for path, target, _ in check_node_includes.includes(root, top=NET):
        if target is not None and unit_of(path) != unit_of(target):
            arrows.setdefault((unit_of(path), unit_of(target)), []).append((path, target))
    return arrows


def _crosses_rooms(includes):
    rooms = [(net_floors.room_of(a), net_floors.room_of(b)) for a, b in includes]
    return any(ra and rb and ra[0] != rb[0] for ra, rb in rooms)


def two_way_pairs(root, arrows=None):
    """(unit, unit, [their includes]) for every pair of units that include each other both ways,
    when one of the two directions crosses rooms or both units are of the stream family."""
    arrows = unit_arrows(root) if arrows is None else arrows
    pairs = []
    for (a, b), there in sorted(arrows.items()):
        back = arrows.get((b, a))
        if a > b or not back:
            continue
        family = a.startswith(FAMILY) and b.startswith(FAMILY)
        if family or _crosses_rooms(there) or _crosses_rooms(back):
            pairs.append((a, b, there + back))
    return pairs


def _layer():
    return (NET, net_floors.room_of, net_floors.may_call)


def room_arrows(root):
    """(room, room, file, header) for every include of sdk/net between two rooms."""
    for path, target, _ in check_node_includes.includes(root, top=NET):
        own, theirs = net_floors.room_of(path), net_floors.room_of(target) if target else None
        if own and theirs and own[0] != theirs[0]:
            yield own[0], theirs[0], path, target


def unused_arrows(root):
    """(room, room) arrows of MAY_CALL that no include of the tree uses."""
    used = {(a, b) for a, b, _, _ in room_arrows(root)}
    return sorted((a, b) for a, callees in net_floors.MAY_CALL.items() for b in callees if (a, b) not in used)


# ---- Calls up the floors through a declaration of the file's own ----
EXTERN_ONE = re.compile(r'\bextern\s+"C"\s+(?!\{)')
EXTERN_BLOCK = re.compile(r'\bextern\s+"C"\s*\{')
PROTOTYPE = re.compile(r"(?<![\w.>:])(\w+)\s*\(")
CODE = (".c", ".cpp", ".cc", ".h", ".hpp")
SOURCES = (".c", ".cpp", ".cc")
DEFINERS = ("sdk", "chain", "app")


def _code_of(path):
    """A file's code without comments, its lines joined."""
    return "\n".join(code for _, code, _ in list_check_support.code_lines(path))


def _declared(code):
    """(name, offset) of each function the code declares under extern "C" without a body."""
    spans = []
    for m in EXTERN_ONE.finditer(code):
        end = code.find(";", m.end())
        if end >= 0:
            spans.append((m.end(), end + 1))
    for m in EXTERN_BLOCK.finditer(code):
        depth, i = 1, m.end()
        while i < len(code) and depth:
            depth += {"{": 1, "}": -1}.get(code[i], 0)
            i += 1
        spans.append((m.end(), i))
    found = []
    for start, end in spans:
        text, depth, stmt_start = code[start:end], 0, 0
        for i, ch in enumerate(text):
            if ch in "{(":
                depth += 1
            elif ch in "})":
                depth -= 1
            elif ch == ";" and depth == 0:
                stmt = text[stmt_start:i]
                m = PROTOTYPE.search(stmt)
                if m and "{" not in stmt and not re.match(r"\s*(typedef|using|return)\b", stmt) and \
                        m.group(1) not in ("sizeof", "alignof", "decltype", "__attribute__"):
                    found.append((m.group(1), start + stmt_start + m.start(1)))
                stmt_start = i + 1
            if depth == 0 and ch == "}":
                stmt_start = i + 1
    return found


def _definers(root, names):
    """name -> the files below root's sdk/, chain/ and app/ whose code holds its body."""
    # After its type (a word, a pointer's or a reference's mark), its parameters (no brackets
    # inside: a call's text, `if (f(x)) {`, is no body), then its body.
    bodies = {n: re.compile(r"(?<!\breturn)[\w*&]\s*(?<![\w.>:])%s\s*\([^;{}()]*\)\s*(const\s*)?(noexcept\s*)?\{"
                            % re.escape(n)) for n in names}

    def defined(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            raw = f.read()
        if not any(n in raw for n in names):
            return None
        code = _code_of(path)
        return {n for n, body in bodies.items() if body.search(code)}

    found = {n: [] for n in names}
    for rel, got in list_check_support.scan_tree(root, DEFINERS, CODE, set(), defined).items():
        for n in got:
            found[n].append(rel)
    return found


def declared_upward(root):
    """Problems for each function a source of sdk/net declares under extern "C" itself that is
    defined in a room its room may not include, or above sdk/net (chain/, app/)."""
    def declared(path):
        code = _code_of(path)
        return [(code.count("\n", 0, at) + 1, name) for name, at in _declared(code)]

    decls = [(rel, line, name) for rel, got in list_check_support.scan_tree(root, (NET,), SOURCES, set(), declared).items()
             for line, name in got]
    definers = _definers(root, {name for _, _, name in decls}) if decls else {}
    problems = []
    for rel, line, name in decls:
        own = net_floors.room_of(rel)
        if not own:
            continue  # no line of FLOORS: told above
        up = []
        for where in definers.get(name, []):
            if where.startswith(f"{NET}/"):
                theirs = net_floors.room_of(where)
                if not theirs or theirs[0] == own[0] or net_floors.may_call(own[0], theirs[0]):
                    up = []
                    break  # its own room's, or one it may include
                up.append(f"{theirs[0]}'s (floor {theirs[1]}, {where})")
            elif where.startswith(("chain/", "app/")):
                up.append(f"{where.split('/')[0]}/'s ({where})")
            else:
                up = []
                break  # the libraries below sdk/net
        if up:
            problems.append(f"{rel}:{line} ({own[0]}, floor {own[1]}) declares {name} itself, {up[0]}: a call up "
                            f"the floors without an include; call it through a callback the upper room registers")
    return problems


def check(root, upward=None, two_way=None, page=None):
    problems = [f"cmake/net_floors.py: {p}" for p in net_floors.table_problems()]
    problems += check_node_includes.check(root, UPWARD if upward is None else upward,
                                          TWO_WAY if two_way is None else two_way, _layer())
    for a, b, both in two_way_pairs(root):
        how = "; ".join(f"{p} includes {t}" for p, t in both)
        problems.append(f"{a} and {b} include each other ({how}): a lower unit tells an upper one through a "
                        f"callback the upper one registers at start")
    problems += declared_upward(root)
    for a, b in unused_arrows(root):
        problems.append(f"MAY_CALL in cmake/net_floors.py lets {a} include {b}, but no include of the tree needs "
                        f"it: remove the arrow")
    if page is not None and net_floors.rooms_markdown() not in page:
        problems.append("docs/architecture.md: its table of the rooms of sdk/net differs from cmake/net_floors.py; "
                        "put in the output of cmake/net_floors.py --rooms")
    return problems


def self_test():
    n = NET
    tree = {
        f"{n}/zyr_stream.h": "",
        f"{n}/zyr_stream.cpp": f'#include "{n}/zyr_stream.h"\n#include "zyr_stream_keepalive.h"\n',  # up: planted, two-way
        f"{n}/zyr_stream_accounting.h": f'#include "{n}/zyr_stream.h"\n',                      # down
        f"{n}/zyr_stream_accounting.cpp": f'#include "{n}/zyr_link_manager.h"\n',              # up: planted
        f"{n}/zyr_stream_life.cpp": f'#include "{n}/zyr_stream_accounting.h"\n#include "zyr_stream_ch.h"\n',  # down
        f"{n}/zyr_stream_ch.h": f'#include "{n}/zyr_stream.h"\n',
        f"{n}/zyr_stream_keepalive.h": f'#include "{n}/zyr_stream.h"\n#include <{n}/zyr_stream_ch.h>\n',  # up: planted
        f"{n}/zyr_link_manager.h": f'#include "{n}/zyr_stream.h"\n',
        f"{n}/zyr_link_manager.cpp": f'#include "{n}/global_db/zyr_global_db.h"\n'             # up, listed; two-way
                                     'int zyr_link_manager_poke(int a_n) { return a_n; }\n'
                                     'extern "C" {\nvoid zyr_chain_node_poke(\n    void);\n}\n',  # up: planted
        f"{n}/global_db/zyr_global_db.h": f'#include "../zyr_link_manager.h"\n#include "zyr_global_db_driver_new.h"\n',
        # two units of one room outside the stream family may include each other
        f"{n}/global_db/zyr_global_db_driver_new.h": '#include "zyr_global_db.h"\n',
        f"{n}/global_db/zyr_global_db_driver_new.cpp": '#include "zyr_global_db.h"\n',         # a new driver fits
        # two units of the listener's room: of the stream family, so not both ways
        f"{n}/zyr_stream_server.h": f'#include "{n}/zyr_stream_server_accept.h"\n',
        f"{n}/zyr_stream_server_accept.h": f'#include "{n}/zyr_stream_server.h"\n',
        f"{n}/zyr_stream_server_accept.cpp": f'#include "{n}/zyr_stream.h"\n',                 # the listener's room
        f"{n}/zyr_newthing.cpp": "",                                                           # no line
        # calls up the floors through a declaration of the file's own: one line (here), a block
        # (the link manager's above, of chain/'s)
        f"{n}/zyr_stream_ch.cpp": 'extern "C" int zyr_link_manager_poke(int a_n);\n',          # up: planted
        "chain/node/zyr_poke.cpp": 'extern "C" void zyr_chain_node_poke(void) {}\n',
        # down, allowed: the stream's life may include the accounting; a definition, a comment
        # and a header's face are none
        f"{n}/zyr_stream_life_sent.cpp": 'extern "C" size_t zyr_stream_sent(void);\n'
                                         '// extern "C" int zyr_link_manager_poke(int);\n',
        f"{n}/zyr_stream_ch_face.h": f'#include "{n}/zyr_stream.h"\nextern "C" {{\nint zyr_link_manager_poke(int a_n);\n}}\n',
        f"{n}/zyr_stream_accounting_sent.cpp": 'extern "C" size_t zyr_stream_sent(void) { return 0; }\n',
        # through an sdk/core header that includes the channels: up from the accounting
        f"{n}/zyr_stream_accounting_relay.cpp": '#include "sdk/core/zyr_relay.h"\n',
        "sdk/core/zyr_relay.h": f'#include "{n}/zyr_stream_ch.h"\n',
    }
    upward = {("link manager", "global database"): ("a reason", {f"{n}/global_db/zyr_global_db.h"}),
              ("stream life", "link manager"): ("gone", {f"{n}/zyr_link_manager.h"})}
    two_way = {("", "global_db"): "a reason", ("", "gone"): "gone"}
    saved = net_floors.MAY_CALL
    net_floors.MAY_CALL = {
        "stream": set(), "answer budget": set(), "stream accounting": {"stream"},
        "stream sessions": set(), "address groups": set(), "stream reassembly": set(), "stream keep-alive": {"stream"},
        "stream channels": {"stream"}, "stream life": {"stream accounting", "stream channels"},
        "stream links": set(), "clusters": set(), "client": set(), "gossip": set(), "signed requests": set(),
        "link manager": {"stream", "clusters"}, "listener": {"stream"},
        "global database": {"link manager"}}
    try:
        with check_node_includes.__dict__["tempfile"].TemporaryDirectory() as root:
            for rel, text in tree.items():
                os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            found = check(root, upward, two_way, page="no table here")
            fig = figures(root)
            found.append(f"figures: {len(fig['two-way pairs'])} two-way pairs, {len(fig['two-way pairs refused'])} "
                         f"refused, {len(fig['arrows back up'])} arrows back up, {fig['floors']} floors")
    finally:
        net_floors.MAY_CALL = saved
    # The table itself: an arrow up a floor, one between two rooms of one floor, one to no room, a
    # room on two floors and a room without its line must each be refused.
    found += net_floors.table_problems(
        {f"{n}/a": ("low", 0), f"{n}/b": ("high", 1), f"{n}/c": ("beside", 1), f"{n}/d": ("low", 2),
         f"{n}/e": ("lone", 3)},
        {"low": {"high"}, "high": {"beside", "nowhere"}, "beside": set()})
    expected = [
        "FLOORS puts the room low on floors 0 and 2",
        "MAY_CALL has no line for the room lone",
        "MAY_CALL: low (floor 0) -> high (floor 1)",
        "MAY_CALL: high (floor 1) -> beside (floor 1)",
        "MAY_CALL: high -> nowhere",
        f"{n}/zyr_stream.cpp (stream, floor 0) includes {n}/zyr_stream_keepalive.h",
        f"{n}/zyr_stream_accounting.cpp (stream accounting, floor 1.0) includes {n}/zyr_link_manager.h",
        f"{n}/zyr_stream_keepalive.h (stream keep-alive, floor 1.1) includes {n}/zyr_stream_ch.h",
        f"{n}/zyr_stream_accounting_relay.cpp (stream accounting, floor 1.0) includes {n}/zyr_stream_ch.h through "
        "sdk/core/zyr_relay.h",
        f"{n}/zyr_newthing.cpp: no line of FLOORS",
        "UPWARD lists stream life -> link manager",
        f"{n}/zyr_stream and {n}/zyr_stream_keepalive include each other ({n}/zyr_stream.cpp includes "
        f"{n}/zyr_stream_keepalive.h; {n}/zyr_stream_keepalive.h includes {n}/zyr_stream.h)",
        f"{n}/global_db/zyr_global_db and {n}/zyr_link_manager include each other",
        f"{n}/zyr_stream_server and {n}/zyr_stream_server_accept include each other",
        f"{n}/zyr_stream_ch.cpp:1 (stream channels, floor 2) declares zyr_link_manager_poke itself, link "
        "manager's (floor 6.1",
        f"{n}/zyr_link_manager.cpp:4 (link manager, floor 6.1) declares zyr_chain_node_poke itself, chain/'s",
        "TWO_WAY lists ('', 'gone')",
        "MAY_CALL in cmake/net_floors.py lets link manager include clusters",
        "docs/architecture.md: its table of the rooms of sdk/net differs",
        # four pairs both ways and the circle keep-alive -> channels -> stream -> keep-alive: one
        # arrow of each runs back up; without them the longest way down is the stream's life ->
        # accounting -> link manager -> stream -> keep-alive -> channels
        "figures: 4 two-way pairs, 3 refused, 5 arrows back up, 6 floors",
    ]
    return check_node_includes.verdict(found, expected, "net")


def print_counts(root):
    arrows = {a for a in room_arrows(root) if not net_floors.may_call(a[0], a[1])}
    print(f"{len({a[:2] for a in arrows})} arrows against the order between rooms")
    for a in sorted(arrows):
        print(f"  {a[0]} -> {a[1]}: {a[2]} includes {a[3]}")
    return 0


def figures(root):
    """What the architecture page shows of sdk/net, drawn from its includes: the table's rooms and
    floors; the units, their arrows and the floors they stand on (a unit one floor above the
    highest it includes, the arrows that close a circle left out: those run back up; the circles
    are walked from the units in the order of their paths, so the count is the same at each
    run); the pairs of units that include each other both ways, all and those the check refuses."""
    arrows = unit_arrows(root)
    units = sorted({u for pair in arrows for u in pair} |
                   {unit_of(p) for p, t, _ in check_node_includes.includes(root, top=NET) if t is None})
    below = {u: sorted(b for a, b in arrows if a == u) for u in units}
    back, state, floor = [], {}, {}

    def visit(u):  # depth first, without recursion limits: sdk/net is small
        state[u] = 1
        for v in below[u]:
            if state.get(v) == 1:
                back.append((u, v))
            elif v not in state:
                visit(v)
        state[u] = 2

    for u in units:
        if u not in state:
            visit(u)
    closing = set(back)

    def floor_of(u):
        if u not in floor:
            floor[u] = 1 + max((floor_of(v) for v in below[u] if (u, v) not in closing), default=0)
        return floor[u]

    for u in units:
        floor_of(u)
    both = [(a, b) for a, b in arrows if a < b and (b, a) in arrows]
    rooms = {room for room, _ in net_floors.FLOORS.values()}
    return {
        "rooms": len(rooms),
        "room floors": len({f for _, f in net_floors.FLOORS.values()}),
        "units": len(units),
        "arrows": len(arrows),
        "floors": max(floor.values(), default=0),
        "arrows back up": sorted(back),
        "two-way pairs": sorted(both),
        "two-way pairs refused": [(a, b) for a, b, _ in two_way_pairs(root, arrows)],
    }


def print_figures(root):
    f = figures(root)
    short = lambda u: u[len(NET) + 1:]  # noqa: E731
    print(f"rooms {f['rooms']} on {f['room floors']} floors (cmake/net_floors.py); units {f['units']}, "
          f"arrows {f['arrows']}, on {f['floors']} floors drawn from the includes")
    for name in ("arrows back up", "two-way pairs", "two-way pairs refused"):
        print(f"{name}: {len(f[name])}" + "".join(f"\n  {short(a)} -> {short(b)}" for a, b in f[name]))
    return 0


def main(argv):
    root, *flags = argv[1:] or [None]
    if root is None:
        print(__doc__)
        return 2
    if flags == ["--self-test"]:
        return self_test()
    if flags == ["--counts"]:
        return print_counts(root)
    if flags == ["--figures"]:
        return print_figures(root)
    with open(os.path.join(root, "docs", "architecture.md"), encoding="utf-8") as f:
        page = f.read()
    problems = check(root, page=page)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) with the floors of sdk/net (see tests/app/layering/check_net_includes.py)")
        return 1
    print("sdk/net includes follow the floors")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
