#!/usr/bin/env python3
"""The floors of the node-side code in chain/node: one table for the build and the checks.

The build compiles each floor into a library of its own (chain/node/CMakeLists.txt), the
include check (tests/app/layering/check_node_includes.py) reads the rooms and their floors
from here, and the call check (tests/app/layering/check_node_calls.py) reads what each floor's
objects define and use. From the ground up:

  0 ground    chain/node/base/: the node's shared helpers, the coin arithmetic, the network record
              with its registry and state accessors, the network's hooks, and channel C's packet
              codec (0); the mempool store (0.5)
  1 ledger    the ledger
  2 services  wallet cache and service orders (2.0); DEX, stake, exchange (2.1); voting (2.2)
  3 mempool   the node-side transaction builders (3.0) and the shared-funds wallet built on them (3.1)
  4 network   consensus (4.0), the sync channel (4.1), the network (4.2)
  5 commands  the node's command handlers and their table

A room is a folder, or a group of files in a folder named by the start of their file names
(the longest prefix in FLOORS wins): that is how the DEX command files stand on the commands
floor while they sit beside their service. Every file below chain/node falls under a
line of FLOORS; a floor's library holds the rooms whose floor has its number as whole part.

Usage: node_floors.py --sources ROOT    prints "library<TAB>file" for every .c/.cpp below
                                        ROOT/chain/node (the build's input), sorted by file
"""
import os
import sys

NODE = "chain/node"

# path below the repository root (a folder ending in "/" or the start of file names; the
# longest prefix wins) -> (room, floor)
FLOORS = {
    f"{NODE}/base/": ("ground", 0),
    f"{NODE}/base/zyr_chain_mempool": ("mempool store", 0.5),
    f"{NODE}/ledger/": ("ledger", 1),
    f"{NODE}/wallet_cache/": ("wallet cache", 2.0),
    f"{NODE}/services/order/": ("service orders", 2.0),
    f"{NODE}/dex/": ("dex", 2.1),
    f"{NODE}/services/stake/": ("stake", 2.1),
    f"{NODE}/services/xchange/": ("xchange", 2.1),
    f"{NODE}/services/voting/": ("voting", 2.2),
    f"{NODE}/zyr_chain_mempool": ("mempool", 3),
    f"{NODE}/zyr_chain_wallet_shared": ("shared funds", 3.1),
    f"{NODE}/consensus/": ("consensus", 4.0),
    f"{NODE}/sync/": ("sync", 4.1),
    f"{NODE}/net/": ("net", 4.2),
    f"{NODE}/cli/": ("commands", 5),
    # the "srv_dex" command files stay beside their service (see chain/node/cli/zyr_chain_node_cli_commands.h)
    f"{NODE}/dex/zyr_dex_cli": ("commands", 5),
}

# The whole part of a floor -> the name of its library (zyr_chain_node_<name>).
FLOOR_LIBRARIES = {0: "ground", 1: "ledger", 2: "services", 3: "mempool", 4: "network", 5: "commands"}


def room_of(path):
    """The (room, floor) of a file below the root, or None when no line of FLOORS covers it."""
    best = None
    for prefix, where in FLOORS.items():
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, where)
    return best[1] if best else None


def library_of(path):
    """The floor library ("ground" … "commands") that compiles a file, or None."""
    room = room_of(path)
    return FLOOR_LIBRARIES[int(room[1])] if room else None


def sources(root):
    found = []
    for dirpath, _, files in os.walk(os.path.join(root, NODE)):
        for name in files:
            if name.endswith((".c", ".cpp")):
                rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                found.append(rel)
    return sorted(found)


def main(argv):
    if len(argv) != 3 or argv[1] != "--sources":
        print(__doc__)
        return 2
    root = argv[2]
    status = 0
    for rel in sources(root):
        lib = library_of(rel)
        if lib is None:
            print(f"{rel}: no line of FLOORS in cmake/node_floors.py covers it", file=sys.stderr)
            status = 1
            continue
        print(f"{lib}\t{os.path.join(root, rel)}")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
