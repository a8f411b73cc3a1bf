#!/usr/bin/env python3
"""Fails when an #include in chain/node/ reaches a floor above its own, unless the list says why.

The node-side code stands on floors like the application does (check_app_includes.py runs
this check too, in the same test). From the ground up:

  0 ground    the node's shared helpers and the coin arithmetic
  1 ledger    the ledger
  2 services  wallet cache and service orders (2.0); DEX, stake, exchange, shared funds (2.1);
              voting (2.2)
  3 mempool   the mempool and the node-side transaction builders
  4 network   consensus (4.0), the sync channel (4.1), the network (4.2)
  5 commands  the node's command handlers and their table

A file may include headers of its own room and of rooms on lower floors, never of a room on
its own floor or above. A room is a folder, or a group of files in a folder named by the start
of their file names (the longest prefix in FLOORS wins): that is how the DEX and stake command
files stand on the commands floor while they sit beside their services. Every file below
chain/node must fall under a line of FLOORS.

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

NODE = "chain/node"

# path below the repository root (a folder ending in "/" or the start of file names; the
# longest prefix wins) -> (room, floor)
FLOORS = {
    f"{NODE}/zyr_chain_node_internal.h": ("helpers", 0),
    f"{NODE}/dex/zyr_dex_math": ("coin arithmetic", 0),
    f"{NODE}/ledger/": ("ledger", 1),
    f"{NODE}/zyr_chain_wallet_cache": ("wallet cache", 2.0),
    f"{NODE}/services/order/": ("service orders", 2.0),
    f"{NODE}/dex/": ("dex", 2.1),
    f"{NODE}/services/stake/": ("stake", 2.1),
    f"{NODE}/services/xchange/": ("xchange", 2.1),
    f"{NODE}/zyr_chain_wallet_shared": ("shared funds", 2.1),
    f"{NODE}/services/voting/": ("voting", 2.2),
    f"{NODE}/zyr_chain_mempool": ("mempool", 3),
    f"{NODE}/consensus/": ("consensus", 4.0),
    f"{NODE}/sync/": ("sync", 4.1),
    f"{NODE}/net/": ("net", 4.2),
    f"{NODE}/zyr_chain_net.h": ("net", 4.2),  # the old place of the network header, a forward
    f"{NODE}/cli/": ("commands", 5),
    # command files that stay beside their services (see chain/node/cli/zyr_chain_node_cli_commands.h)
    f"{NODE}/dex/zyr_dex_cli": ("commands", 5),
    f"{NODE}/services/stake/zyr_chain_net_srv_stake_cli": ("commands", 5),
    f"{NODE}/services/voting/zyr_chain_net_srv_voting_cli": ("commands", 5),
    f"{NODE}/net/zyr_chain_net_cli": ("commands", 5),
}

# Why each arrow still breaks the order, and the headers it reaches. Most of them read the
# network record (the first group); the second phase of the layering work moves that record
# (struct zyr_chain_net, its registry lookups) to the ground floor and cuts the rest with a
# callback or interface record that the higher floor fills at start, as the network record's
# own ledger questions already are (docs/architecture.md, "The node side's floors").
NET_H = f"{NODE}/net/zyr_chain_net.h"
R_RECORD = "reads the network record (zyr_chain_net_t, lookups by id and name), declared with the network"
UPWARD = {
    # the network record
    ("ledger", "net"): (R_RECORD + "; the ledger points back to its network, the transaction check asks "
                        "it for the network's answer on a validator's stake, adding asks for the load mode",
                        {NET_H, f"{NODE}/zyr_chain_net.h"}),
    ("wallet cache", "net"): (R_RECORD, {NET_H}),
    ("service orders", "net"): (R_RECORD + " in the order API", {NET_H}),
    ("dex", "net"): (R_RECORD + " in the DEX API", {NET_H}),
    ("stake", "net"): (R_RECORD + " in the stake API", {NET_H}),
    ("xchange", "net"): (R_RECORD, {NET_H}),
    ("shared funds", "net"): (R_RECORD, {NET_H}),
    ("voting", "net"): (R_RECORD + " in the voting API", {NET_H}),
    ("mempool", "net"): (R_RECORD + " (chains, group names)", {NET_H}),
    ("consensus", "net"): (R_RECORD + "; a round processes the network's mempool and reports added atoms "
                           "through the network's private hooks",
                           {NET_H, f"{NODE}/net/zyr_chain_net_pvt.h", f"{NODE}/net/zyr_chain_node_mempool.h"}),
    ("sync", "net"): (R_RECORD + "; the sync channel reports added atoms and raises the network's atom "
                      "count through its private hooks", {NET_H, f"{NODE}/net/zyr_chain_net_pvt.h"}),
    # the mempool, asked from below
    ("ledger", "mempool"): ("the unspent-output list leaves out outputs the mempool spends "
                            "(zyr_chain_mempool_out_is_used)", {f"{NODE}/zyr_chain_mempool.h"}),
    ("wallet cache", "mempool"): ("the cache leaves out outputs the mempool spends (zyr_chain_mempool_out_is_used)",
                                  {f"{NODE}/zyr_chain_mempool.h"}),
    ("stake", "mempool"): ("stake transactions go to the mempool (zyr_chain_mempool_datum_add)",
                           {f"{NODE}/zyr_chain_mempool.h"}),
    ("xchange", "mempool"): ("exchange transactions go to the mempool (zyr_chain_mempool_datum_add)",
                             {f"{NODE}/zyr_chain_mempool.h"}),
    ("voting", "mempool"): ("poll and vote transactions go to the mempool (zyr_chain_mempool_datum_add)",
                            {f"{NODE}/zyr_chain_mempool.h"}),
    ("shared funds", "mempool"): ("shared-funds transactions are built with the mempool's transaction builders",
                                  {f"{NODE}/zyr_chain_mempool_tx_internal.h"}),
    # services and consensus asked from below
    ("ledger", "stake"): ("the transaction check asks the stake registry for a validator's sovereign tax when "
                          "the network record has no answer of its own (stake_by_pkey_hash)",
                          {f"{NODE}/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"}),
    ("ledger", "shared funds"): ("adding a transaction records its shared-funds hold "
                                 "(zyr_chain_wallet_shared_hold_tx_add)", {f"{NODE}/zyr_chain_wallet_shared.h"}),
    ("stake", "consensus"): ("the fee order reads the validator consensus's minimum validators count",
                             {f"{NODE}/consensus/zyr_chain_cs_tessal.h"}),
    # command words bound outside the table
    ("voting", "commands"): ("the voting service's start-up binds \"poll\" and answers into the shared reply "
                             "array", {f"{NODE}/cli/zyr_chain_node_cli_commands.h"}),
    ("net", "commands"): ("the network's start-up binds \"net\", \"ledger\" and \"srv_stake\"",
                          {f"{NODE}/cli/zyr_chain_node_cli_commands.h", f"{NODE}/cli/zyr_chain_node_cli_ledger.h",
                           f"{NODE}/services/stake/zyr_chain_net_srv_stake_cli.h", f"{NODE}/net/zyr_chain_net_cli.h"}),
}

# Pairs of folders (below chain/node; "" is chain/node itself) whose files include each other
# both ways, and why. Several come from a folder that holds rooms of two floors (dex/ holds the
# coin arithmetic, net/ and the service folders hold command files).
TWO_WAY = {
    ("", "dex"): "the mempool's fee collection uses the coin arithmetic in dex/; the DEX reads the wallet cache",
    ("", "net"): "the mempool, wallet cache and shared funds read the network record; the network processes "
                 "its mempool and feeds the wallet cache",
    ("", "services/stake"): "the mempool's fee collection asks the stake registry; stake transactions go to the "
                            "mempool and read the wallet cache",
    ("cli", "net"): "the commands read the network record; the network's start-up binds \"ledger\", and the "
                    "\"net\" command file in net/ uses the command helpers",
    ("consensus", "net"): "the network starts the consensus sessions and checks decrees against them; consensus "
                          "reads the network record, its mempool and its private hooks",
    ("consensus", "services/stake"): "consensus reads the validators from the stake registry; the stake fee order "
                                     "and the \"srv_stake\" command read the consensus's settings",
    ("dex", "ledger"): "the DEX reads the ledger; the ledger's checks use the coin arithmetic in dex/",
    ("dex", "services/xchange"): "the DEX service's start-up (in its command file) sets the exchange's token "
                                 "whitelist; the exchange uses the coin arithmetic in dex/",
    ("ledger", "net"): "the network makes and asks its ledgers; the ledger reads the network record",
    ("ledger", "services/stake"): "the stake service reads the ledger; the ledger's check asks the stake registry "
                                  "for a validator's sovereign tax",
    ("net", "services/stake"): "the network fills its stake hooks and binds \"srv_stake\"; stake reads the "
                               "network record",
    ("net", "services/voting"): "the network's start-up starts the voting service; voting reads the network record",
    ("net", "services/xchange"): "the \"net\" command prints the exchange's fee; the exchange reads the "
                                 "network record",
    ("net", "sync"): "the network makes and drives its sync channels; the channels read the network record "
                     "and its private hooks",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def room_of(path):
    """The (room, floor) of a file below the root, or None when no line of FLOORS covers it."""
    best = None
    for prefix, where in FLOORS.items():
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, where)
    return best[1] if best else None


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
        if theirs is None or theirs[0] == own[0] or theirs[1] < own[1]:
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
        if own and theirs and own[0] != theirs[0] and theirs[1] >= own[1]:
            arrows.add((own[0], theirs[0]))
        if folder_of(path) != folder_of(target):
            folder_arrows.add((folder_of(path), folder_of(target)))
    pairs = {tuple(sorted(a)) for a in folder_arrows if (a[1], a[0]) in folder_arrows}
    return arrows, pairs


def self_test():
    n = NODE
    tree = {
        f"{n}/ledger/zyr_ledger.h": f'#include "{n}/zyr_chain_node_internal.h"\n',      # down: fine
        f"{n}/ledger/zyr_ledger_tx_check.cpp": f'#include "{n}/net/zyr_chain_net.h"\n',   # up, listed
        f"{n}/ledger/zyr_ledger_new.cpp": f'#include "{n}/consensus/zyr_chain_cs_tessal.h"\n',  # up, not listed
        f"{n}/zyr_chain_node_internal.h": "",
        f"{n}/net/zyr_chain_net.h": f'#include "{n}/ledger/zyr_ledger.h"\n#include "sdk/core/x.h"\n',
        f"{n}/consensus/zyr_chain_cs_tessal.h": "",
        f"{n}/services/stake/zyr_chain_net_srv_stake.h": f'#include "{n}/services/voting/v.h"\n',  # up: voting
        f"{n}/services/voting/v.h": f'#include "{n}/services/stake/zyr_chain_net_srv_stake.h"\n',  # down, two-way
        f"{n}/dex/zyr_dex_cli.cpp": f'#include "{n}/cli/zyr_chain_node_cli_commands.h"\n',  # commands room
        f"{n}/dex/zyr_dex.h": f'#include "{n}/dex/zyr_dex_cli_compose.h"\n',  # up inside the folder
        f"{n}/dex/zyr_dex_cli_compose.h": "",
        f"{n}/cli/zyr_chain_node_cli_commands.h": f'#include "{n}/sync/zyr_chain_ch.h"\n',  # down: fine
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
        f"{n}/dex/zyr_dex.h (dex, floor 2.1) includes {n}/dex/zyr_dex_cli_compose.h",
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
