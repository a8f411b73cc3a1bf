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
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cmake"))
import check_node_includes  # noqa: E402  (the reading of includes)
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


def check(root, upward=None, two_way=None, page=None):
    problems = [f"cmake/net_floors.py: {p}" for p in net_floors.table_problems()]
    problems += check_node_includes.check(root, UPWARD if upward is None else upward,
                                          TWO_WAY if two_way is None else two_way, _layer())
    for a, b, both in two_way_pairs(root):
        how = "; ".join(f"{p} includes {t}" for p, t in both)
        problems.append(f"{a} and {b} include each other ({how}): a lower unit tells an upper one through a "
                        f"callback the upper one registers at start")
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
        f"{n}/zyr_link_manager.cpp": f'#include "{n}/global_db/zyr_global_db.h"\n',            # up, listed; two-way
        f"{n}/global_db/zyr_global_db.h": f'#include "../zyr_link_manager.h"\n#include "zyr_global_db_driver_new.h"\n',
        # two units of one room outside the stream family may include each other
        f"{n}/global_db/zyr_global_db_driver_new.h": '#include "zyr_global_db.h"\n',
        f"{n}/global_db/zyr_global_db_driver_new.cpp": '#include "zyr_global_db.h"\n',         # a new driver fits
        # two units of the listener's room: of the stream family, so not both ways
        f"{n}/zyr_stream_server.h": f'#include "{n}/zyr_stream_server_accept.h"\n',
        f"{n}/zyr_stream_server_accept.h": f'#include "{n}/zyr_stream_server.h"\n',
        f"{n}/zyr_stream_server_accept.cpp": f'#include "{n}/zyr_stream.h"\n',                 # the listener's room
        f"{n}/zyr_newthing.cpp": "",                                                           # no line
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
