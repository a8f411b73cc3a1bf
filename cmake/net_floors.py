#!/usr/bin/env python3
"""The rooms of sdk/net, their floors, and which rooms each room may include: one table for the
include check (tests/app/layering/check_net_includes.py, the CTest test zyr_net_layering).

A room is a group of files of sdk/net named by the start of their paths (FLOORS: the start, the
room's name, its floor; the longest start that fits a file wins): a folder ("global_db/", every
file below it, so a new driver file there is in the global database's room), a file's name
with its extension ("zyr_stream.h", "zyr_stream.cpp"), or the start every file of a group shares
("zyr_stream_server" holds the listener's header, its internal header, its source and any file
a later split of it adds as "zyr_stream_server_<part>"). A room may own several starts. MAY_CALL
says, for each room, the rooms whose headers it may include; a room always may include its
own, and only rooms on a lower floor number (table_problems fails otherwise), so the table has
no ring. Every file below sdk/net falls in a room. From the ground up:

  0 stream      the stream object and its interface (zyr_stream.h) and, in zyr_stream.cpp, the
                helpers every part reads (the stream behind a socket, the debug switches, the
                socket being read, the malformed-input log) and the packet loop, which tells the
                parts above it what it read only through the callbacks the stream's life
                registers before the first stream (zyr_stream_set_parts); the answer budget
  1 parts       the stream's parts, each on the stream alone: the list of streams, what they
                hold for their peers, a packet's write and the close (accounting, 1.0); the
                session table (1.0); the reassembly of fragments (1.0); the keep-alive (1.1, it
                asks the accounting what a socket sent)
  2 channels    the stream's channels (zyr_stream_ch)
  3 stream life a stream's making, what each packet is for and its end (zyr_stream_life), over
                its parts and channels; it registers the packet loop's callbacks
  4 links       a stream over a connected descriptor or an accepted connection (zyr_stream_link);
                the clusters of node addresses
  5 client      the encrypted node client; the gossip over the clusters
  6 requests    signed JSON-RPC requests (6.0); the listener (6.0); the link manager (6.1), which
                names the peers of its configuration to the listener as peers it keeps
  7 database    the global database (global_db/: the instance, its groups, channels, clusters,
                drivers, packets), above the links and the gossip it uses

Usage: net_floors.py --rooms    prints the table of rooms as docs/architecture.md shows it
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from node_floors import room_in  # noqa: E402  (the longest start of a path, as chain/node's table reads it)

NET = "sdk/net"

# start of a path below the repository root -> (room, floor)
FLOORS = {
    f"{NET}/zyr_stream.h": ("stream", 0),
    f"{NET}/zyr_stream.cpp": ("stream", 0),
    f"{NET}/zyr_answer_budget": ("answer budget", 0),
    f"{NET}/zyr_stream_accounting": ("stream accounting", 1.0),
    f"{NET}/zyr_stream_session": ("stream sessions", 1.0),
    f"{NET}/zyr_addr_group": ("address groups", 1.0),
    f"{NET}/zyr_stream_reassembly": ("stream reassembly", 1.0),
    f"{NET}/zyr_stream_keepalive": ("stream keep-alive", 1.1),
    f"{NET}/zyr_stream_ch": ("stream channels", 2),
    f"{NET}/zyr_stream_life": ("stream life", 3),
    f"{NET}/zyr_stream_link": ("stream links", 4),
    f"{NET}/zyr_cluster": ("clusters", 4),
    f"{NET}/zyr_client": ("client", 5),
    f"{NET}/zyr_gossip": ("gossip", 5),
    f"{NET}/zyr_json_rpc_request": ("signed requests", 6.0),
    f"{NET}/zyr_stream_server": ("listener", 6.0),
    f"{NET}/zyr_link_manager": ("link manager", 6.1),
    f"{NET}/global_db/": ("global database", 7),
}

# room -> the other rooms it may include (only rooms on a lower floor number). What today's code
# needs, no more: a new arrow between rooms is a change of the design, made here.
MAY_CALL = {
    "stream": set(),
    "answer budget": set(),
    "stream accounting": {"stream"},
    "stream sessions": {"stream"},
    "address groups": {"stream"},
    "stream reassembly": {"stream"},
    "stream keep-alive": {"stream"},
    "stream channels": {"stream accounting", "stream"},
    "stream life": {"stream accounting", "stream channels", "stream keep-alive", "stream reassembly", "stream",
               "stream sessions"},
    "stream links": {"stream channels", "stream keep-alive", "stream"},
    "clusters": {"stream channels", "stream"},
    "client": {"stream channels"},
    "gossip": {"address groups", "answer budget", "clusters", "stream channels", "stream"},
    "signed requests": {"client"},
    "link manager": {"client", "clusters", "listener", "stream"},
    "listener": {"address groups", "client", "stream links", "stream"},
    "global database": {"address groups", "answer budget", "clusters", "gossip", "link manager", "listener",
                        "stream channels", "stream"},
}


def room_of(path):
    """The (room, floor) of a file below the root, or None when no line of FLOORS covers it."""
    return room_in(FLOORS, path)


def may_call(from_room, to_room):
    """Whether files of from_room may include headers of to_room."""
    return from_room == to_room or to_room in MAY_CALL.get(from_room, ())


def room_floor(room):
    return next((floor for name, floor in FLOORS.values() if name == room), None)


def table_problems(floors=None, may=None):
    """What is wrong with the tables themselves: a room on two floors, a room of MAY_CALL that
    FLOORS does not name, an arrow to a room on the same or a higher floor number, a room of
    FLOORS that MAY_CALL has no line for."""
    floors = FLOORS if floors is None else floors
    may = MAY_CALL if may is None else may
    problems = []
    floor_of = {}
    for start, (room, floor) in floors.items():
        if not start.startswith(NET + "/"):
            problems.append(f"FLOORS: {start} is not below {NET}")
        if floor_of.setdefault(room, floor) != floor:
            problems.append(f"FLOORS puts the room {room} on floors {floor_of[room]} and {floor}")
    for room in sorted(set(floor_of) - set(may)):
        problems.append(f"MAY_CALL has no line for the room {room}")
    for room, callees in sorted(may.items()):
        if room not in floor_of:
            problems.append(f"MAY_CALL: {room} is no room of FLOORS")
            continue
        for other in sorted(callees):
            if other not in floor_of:
                problems.append(f"MAY_CALL: {room} -> {other}, which is no room of FLOORS")
            elif floor_of[other] >= floor_of[room]:
                problems.append(f"MAY_CALL: {room} (floor {floor_of[room]}) -> {other} (floor {floor_of[other]}): "
                                f"a room includes only rooms on a lower floor")
    return problems


def rooms_markdown():
    """The architecture page's table of the rooms of sdk/net (the include check fails when the
    page's copy differs): one row a room, lowest floor first."""
    rows = ["| floor | room | files | may include |", "| --- | --- | --- | --- |"]
    starts = {}
    for start, (room, floor) in FLOORS.items():
        starts.setdefault((floor, room), []).append(start[len(NET) + 1:])
    for (floor, room), names in sorted(starts.items()):
        callees = ", ".join(sorted(MAY_CALL.get(room, ()), key=lambda r: (room_floor(r), r))) or "-"
        files = ", ".join(f"`{n}`" if n.endswith(("/", ".h", ".cpp")) else f"`{n}*`" for n in sorted(names))
        rows.append(f"| {floor} | {room} | {files} | {callees} |")
    return "\n".join(rows) + "\n"


def main(argv):
    problems = table_problems()
    for p in problems:
        print(f"cmake/net_floors.py: {p}", file=sys.stderr)
    if problems:
        return 1
    if argv[1:] == ["--rooms"]:
        print(rooms_markdown(), end="")
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
