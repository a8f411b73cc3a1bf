#!/usr/bin/env python3
"""Fails when an #include in chain/node/ reaches a floor above its own, unless the list says why.

The node-side code stands on floors like the application does (check_app_includes.py runs
this check too, in the same test). The floors and rooms are the table in cmake/node_floors.py,
which the build also compiles one library a floor from (the floors are listed there).

A file may include headers of its own room and of rooms on lower floors, never of a room on
its own floor or above. A room is a folder, or a group of files in a folder named by the start
of their file names (the longest prefix in FLOORS wins). Every file below chain/node must fall
under a line of FLOORS. The calls between the floors' objects are
checked by check_node_calls.py.

The arrows that still run the wrong way today are in UPWARD, each with its reason and the
headers it reaches; an include that breaks the order and is not there fails, and so does a
line of UPWARD that no include uses any more (the list may only shrink). TWO_WAY names, with
its reason, every pair of folders whose files include each other both ways, whatever their
floors; a new pair fails, and so does a pair that is gone.

Usage: check_node_includes.py <repository root>            check chain/node/
       check_node_includes.py <root> --self-test            check the checker on a made-up tree
       check_node_includes.py <root> --counts               list today's arrows and two-way pairs
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "cmake"))
from node_floors import NODE, may_call, room_of  # noqa: E402  (the one table of the floors and rooms)

# Why each arrow still breaks the order, and the headers it reaches: (room, room) -> (why,
# {headers}). None today. The lower floors reach the higher ones through records that the
# higher floor fills at start instead: the network record's stake answer (stake_by_pkey_hash)
# and the ledger's hold notifier, both set when a network is registered; the network's hooks
# for the consensus and the sync channel (chain/node/base/zyr_chain_net_hooks.h); the stake
# fee order's minimum-validators source, set by the validator consensus; and the command words
# are all bound by the commands floor (docs/architecture.md, "The node side's floors").
UPWARD = {}

# Pairs of folders (below chain/node; "" is chain/node itself) whose files include each other
# both ways, and why: (folder, folder) -> why, the pair in sorted order. None today.
TWO_WAY = {}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path):
    return os.path.dirname(path)[len(NODE) + 1:]


def includes(root):
    """(file, included header) for every include in chain/node of a header in chain/node."""
    found = []
    for dirpath, _, files in os.walk(os.path.join(root, NODE)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
            found.append((path, None))
            for target in INCLUDE.findall(text):
                if not target.startswith(NODE + "/"):
                    here = os.path.normpath(os.path.join(os.path.dirname(path), target)).replace(os.sep, "/")
                    if not (here.startswith(NODE + "/") and os.path.exists(os.path.join(root, here))):
                        continue  # sdk/, chain/common, chain/wallet, system headers
                    target = here
                found.append((path, target))
    return found


def check(root, upward=None, two_way=None):
    upward = UPWARD if upward is None else upward
    two_way = TWO_WAY if two_way is None else two_way
    problems = []
    used = set()
    folder_arrows = set()
    for path, target in includes(root):
        own = room_of(path)
        if own is None:
            if target is None:
                problems.append(f"{path}: no line of FLOORS covers it")
            continue
        if target is None:
            continue
        if folder_of(path) != folder_of(target):
            folder_arrows.add((folder_of(path), folder_of(target)))
        theirs = room_of(target)
        if theirs is None or may_call(own[0], theirs[0]):
            continue
        entry = upward.get((own[0], theirs[0]))
        if entry and target in entry[1]:
            used.add((own[0], theirs[0], target))
            continue
        where = "beside it" if theirs[1] == own[1] else "above it"
        problems.append(f"{path} ({own[0]}, floor {own[1]}) includes {target} ({theirs[0]}, floor {theirs[1]}, "
                        f"{where}) and UPWARD does not list it")
    for (a, b), entry in sorted(upward.items()):
        for header in sorted(entry[1]):
            if (a, b, header) not in used:
                problems.append(f"UPWARD lists {a} -> {b} ({header}) but no include needs it any more: "
                                f"remove it")
    pairs = {tuple(sorted(arrow)) for arrow in folder_arrows if (arrow[1], arrow[0]) in folder_arrows}
    for pair in sorted(pairs):
        if pair not in two_way:
            problems.append(f"folders {NODE}/{pair[0] or '.'} and {NODE}/{pair[1] or '.'} include each other "
                            f"both ways and TWO_WAY does not say why")
    for pair in sorted(set(two_way) - pairs):
        problems.append(f"TWO_WAY lists {pair} but the folders no longer include each other both ways: remove it")
    return problems


def counts(root):
    """(arrows against the order between rooms, two-way folder pairs) of the tree, for the docs."""
    arrows = set()
    folder_arrows = set()
    for path, target in includes(root):
        if target is None:
            continue
        own, theirs = room_of(path), room_of(target)
        if own and theirs and not may_call(own[0], theirs[0]):
            arrows.add((own[0], theirs[0]))
        if folder_of(path) != folder_of(target):
            folder_arrows.add((folder_of(path), folder_of(target)))
    pairs = {tuple(sorted(a)) for a in folder_arrows if (a[1], a[0]) in folder_arrows}
    return arrows, pairs


def self_test():
    n = NODE
    tree = {
        f"{n}/ledger/zyr_ledger.h": f'#include "{n}/base/zyr_chain_node_internal.h"\n',  # down: fine
        f"{n}/ledger/zyr_ledger_tx_check.cpp": f'#include "{n}/net/zyr_chain_net.h"\n',   # up, listed
        f"{n}/ledger/zyr_ledger_new.cpp": f'#include "{n}/consensus/zyr_chain_cs_tessal.h"\n',  # up, not listed
        f"{n}/base/zyr_chain_node_internal.h": "",
        f"{n}/net/zyr_chain_net.h": f'#include "{n}/ledger/zyr_ledger.h"\n#include "sdk/core/x.h"\n',
        f"{n}/consensus/zyr_chain_cs_tessal.h": "",
        f"{n}/services/stake/zyr_chain_net_srv_stake.h": f'#include "{n}/services/voting/v.h"\n',  # up: voting
        f"{n}/services/voting/v.h": f'#include "{n}/services/stake/zyr_chain_net_srv_stake.h"\n',  # down, two-way
        f"{n}/cli/dex/zyr_dex_cli.cpp": f'#include "{n}/cli/zyr_chain_node_cli_commands.h"\n',  # down
        f"{n}/dex/zyr_dex.h": f'#include "{n}/cli/zyr_chain_node_cli_commands.h"\n',  # up: the commands
        f"{n}/dex/zyr_dex_cli_compose.h": "",
        f"{n}/cli/zyr_chain_node_cli_commands.h": f'#include "{n}/net/zyr_chain_net.h"\n',  # down: fine
        f"{n}/sync/zyr_chain_ch.h": f'#include "../consensus/zyr_chain_cs_tessal.h"\n',   # relative, down
        f"{n}/newfolder/x.h": "",                                                          # no floor
    }
    upward = {("ledger", "net"): ("a reason", {f"{n}/net/zyr_chain_net.h"}),
              ("ledger", "mempool"): ("gone", {f"{n}/zyr_chain_mempool.h"})}
    two_way = {("ledger", "net"): "a reason", ("dex", "ledger"): "gone"}
    with tempfile.TemporaryDirectory() as root:
        for rel, text in tree.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        found = check(root, upward, two_way)
    expected = [
        f"{n}/dex/zyr_dex.h (dex, floor 2.1) includes {n}/cli/zyr_chain_node_cli_commands.h",
        f"{n}/ledger/zyr_ledger_new.cpp (ledger, floor 1) includes {n}/consensus/zyr_chain_cs_tessal.h",
        f"{n}/newfolder/x.h: no line of FLOORS",
        f"{n}/services/stake/zyr_chain_net_srv_stake.h (stake, floor 2.1) includes {n}/services/voting/v.h",
        "UPWARD lists ledger -> mempool",
        f"folders {n}/services/stake and {n}/services/voting include each other both ways",
        "TWO_WAY lists ('dex', 'ledger')",
    ]
    missing = [e for e in expected if not any(p.startswith(e) for p in found)]
    extra = [p for p in found if not any(p.startswith(e) for e in expected)]
    if missing or extra:
        print("node self-test failed:\n  missing: " + "\n  missing: ".join(missing) +
              "\n  found: " + "\n  found: ".join(found))
        return 1
    print("node self-test passed")
    return 0


def run(root):
    """Checks the tree and prints what breaks the floors: 0 when nothing does, else 1."""
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) with the node's floors (see tests/app/layering/check_node_includes.py)")
        return 1
    print("chain/node includes follow the floors")
    return 0


def print_counts(root):
    arrows, pairs = counts(root)
    print(f"{len(arrows)} arrows against the order between rooms, {len(pairs)} two-way folder pairs")
    for a in sorted(arrows):
        print("  arrow", " -> ".join(a))
    for p in sorted(pairs):
        print("  pair ", " <-> ".join(x or "." for x in p))
    return 0


def main(argv):
    root, *flags = argv[1:] or [None]
    if root is None:
        print(__doc__)
        return 2
    actions = {"--self-test": self_test, "--counts": lambda: print_counts(root)}
    return actions.get(flags[0] if flags else "", lambda: run(root))()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
