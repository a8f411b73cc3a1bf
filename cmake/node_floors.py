#!/usr/bin/env python3
"""The rooms of the node-side code in chain/node, their floors, and which rooms each room may
call: one table for the build and the checks.

A room is a folder below chain/node (FLOORS: the folder, the room's name, its floor). The build
compiles each floor into a library of its own, in the order of FLOOR_LIBRARIES
(chain/node/CMakeLists.txt reads both with --sources and --libraries), and compiles a room's
files in unity units of that room only. MAY_CALL says, for each room, the rooms whose headers
it may include and whose functions it may call; a room always may use its own. Both checks read
only this file: the include check (tests/app/layering/check_node_includes.py) and the call
check (tests/app/layering/check_node_calls.py, from the objects of each room). From the ground
up:

  0 ground    chain/node/base/: the node's shared helpers, the coin arithmetic, the network record
              with its registry and state accessors, the network's hooks, and channel C's packet
              codec (0); chain/node/mempool_store/: the mempool store (0.5)
  1 ledger    the ledger
  2 services  wallet cache and service orders (2.0); DEX, stake, exchange (2.1); voting (2.2)
  3 mempool   chain/node/mempool/tx/: the node-side transaction builders (3.0);
              chain/node/mempool/shared/: the shared-funds wallet built on them (3.1)
  4 network   consensus (4.0), the sync channel (4.1), the network (4.2)
  5 commands  the node's command handlers and their table (5.0), the DEX's commands (5.1), which
              reach the DEX through its query header (chain/node/dex/zyr_dex_query.h); the node's
              one start-up (5.2)

A room may call only rooms on a lower floor number (table_problems fails otherwise), so the
table has no ring and a floor's library never needs one above it. Every file below chain/node
falls in a room; a floor's library holds the rooms whose floor has its number as whole part.

Usage: node_floors.py --sources ROOT    prints "library<TAB>file" for every .c/.cpp below
                                        ROOT/chain/node (the build's input), sorted by file
       node_floors.py --libraries       prints the floor libraries, lowest first
       node_floors.py --rooms           prints the table of rooms as docs/architecture.md shows it
"""
import os
import sys

NODE = "chain/node"

# folder below the repository root (ending in "/"; the longest folder wins) -> (room, floor)
FLOORS = {
    f"{NODE}/base/": ("ground", 0),
    f"{NODE}/mempool_store/": ("mempool store", 0.5),
    f"{NODE}/ledger/": ("ledger", 1),
    f"{NODE}/wallet_cache/": ("wallet cache", 2.0),
    f"{NODE}/services/order/": ("service orders", 2.0),
    f"{NODE}/dex/": ("dex", 2.1),
    f"{NODE}/services/stake/": ("stake", 2.1),
    f"{NODE}/services/xchange/": ("xchange", 2.1),
    f"{NODE}/services/voting/": ("voting", 2.2),
    f"{NODE}/mempool/tx/": ("tx builders", 3),
    f"{NODE}/mempool/shared/": ("shared funds", 3.1),
    f"{NODE}/consensus/": ("consensus", 4.0),
    f"{NODE}/sync/": ("sync", 4.1),
    f"{NODE}/net/": ("net", 4.2),
    f"{NODE}/cli/": ("commands", 5),
    f"{NODE}/cli/dex/": ("dex commands", 5.1),
    f"{NODE}/start/": ("node start", 5.2),
}

# The whole part of a floor -> the name of its library (zyr_chain_node_<name>), lowest first:
# the build's order of the floor libraries.
FLOOR_LIBRARIES = {0: "ground", 1: "ledger", 2: "services", 3: "mempool", 4: "network", 5: "commands"}

# room -> the other rooms it may include and call (only rooms on a lower floor number). What
# today's code needs, no more: a new arrow between rooms is a change of the design, made here.
MAY_CALL = {
    "ground": set(),
    "mempool store": {"ground"},
    # the ledger asks whether the mempool already spends an output
    "ledger": {"ground", "mempool store"},
    "service orders": {"ground"},
    "wallet cache": {"ground", "ledger", "mempool store"},
    "dex": {"ground", "ledger", "wallet cache"},
    "stake": {"ground", "ledger", "mempool store", "service orders", "wallet cache"},
    "xchange": {"ground", "ledger", "mempool store", "wallet cache"},
    # the voting service checks a voter's key against the stake registry
    "voting": {"ground", "ledger", "mempool store", "stake", "wallet cache"},
    # the builders pay a validator's sovereign tax (stake)
    "tx builders": {"ground", "ledger", "mempool store", "stake", "wallet cache"},
    "shared funds": {"ground", "ledger", "tx builders", "wallet cache"},
    "consensus": {"ground", "ledger", "service orders", "stake", "tx builders"},
    # the sync channel signs with the consensus's key and hands the stake's packets on; it
    # notes the link each mempool record came over
    "sync": {"consensus", "ground", "mempool store", "service orders", "stake"},
    "net": {"consensus", "ground", "ledger", "mempool store", "shared funds", "stake", "sync", "voting",
            "wallet cache"},
    "commands": {"consensus", "ground", "ledger", "mempool store", "net", "service orders", "shared funds",
                 "stake", "tx builders", "voting", "wallet cache", "xchange"},
    # the DEX's commands answer through the commands' reply array and reach the DEX by its
    # order side and query header (FACES)
    "dex commands": {"commands", "dex", "ground", "ledger", "mempool store", "tx builders", "xchange"},
    # the node's one start-up: its certificate and database, the chain types and consensuses,
    # the services' checks, the DEX service and the network layer
    "node start": {"commands", "consensus", "dex", "dex commands", "ground", "ledger", "net", "service orders",
                   "shared funds", "stake", "xchange"},
}

# The answers a lower room gets from a higher one: a record or a callback that the higher room
# fills, at start or when its service starts. One row a (setter, the room that calls it);
# "setter" is the function that fills the callback, or, for a field of a record, the record's
# field. The architecture page's table "A lower floor that needs the answer of a higher one"
# shows these rows, and the call check (tests/app/layering/check_node_calls.py) fails on a
# setter of a lower room's callback that a room on a higher floor number calls and that no row
# names, on a row whose setter no higher room calls any more, and on a row the page does not
# name.
STARTUP_CALLBACKS = [
    {"question": "a validator's sovereign tax", "asked_by": "the ledger's transaction check",
     "setter": "zyr_chain_net_t::stake_by_pkey_hash", "declared_in": f"{NODE}/base/zyr_chain_net.h",
     "caller": "net", "filled_by": "zyr_chain_net_register",
     "with": "zyr_chain_net_srv_stake_get_sovereign, when the record has none", "when": "registering a network"},
    {"question": "record a shared-funds hold", "asked_by": "the ledger's addition",
     "setter": "zyr_ledger_hold_notify_set", "declared_in": f"{NODE}/ledger/zyr_ledger_tx_add.h",
     "caller": "net", "filled_by": "zyr_chain_net_register",
     "with": "zyr_chain_wallet_shared_hold_tx_add", "when": "registering a network"},
    {"question": "a block was added; process the mempool; a peer's block was added; a peer's atom "
                 "count; whether the network is online",
     "asked_by": "the TESSAL round, channel C",
     "setter": "zyr_chain_net_hooks_set", "declared_in": f"{NODE}/base/zyr_chain_net_hooks.h",
     "caller": "net", "filled_by": "zyr_chain_net_register",
     "with": "zyr_chain_net_atom_added, zyr_chain_node_mempool_process_all, "
             "zyr_chain_net_network_atom_count_raise and the network's online state",
     "when": "registering a network"},
    {"question": "the minimum validators count", "asked_by": "the stake fee order",
     "setter": "zyr_chain_net_srv_stake_set_min_validators_source",
     "declared_in": f"{NODE}/services/stake/zyr_chain_net_srv_stake.h",
     "caller": "consensus", "filled_by": "zyr_chain_cs_tessal_init",
     "with": "zyr_chain_tessal_get_min_validators_count", "when": "the consensus starts"},
    {"question": "a delegated (or invalidated) key's node joins (or leaves) the consensus clusters",
     "asked_by": "the stake registry's delegation and invalidation",
     "setter": "zyr_chain_net_srv_stake_set_validator_clusters",
     "declared_in": f"{NODE}/services/stake/zyr_chain_net_srv_stake_pos_delegate.h",
     "caller": "consensus", "filled_by": "zyr_chain_cs_tessal_init",
     "with": "zyr_chain_tessal_add_validator_to_clusters, zyr_chain_tessal_remove_validator_from_clusters",
     "when": "the consensus starts"},
    {"question": "a CHAIN_REQ was sent to a peer by its address (the atoms that answer come from "
                 "the peer asked)",
     "asked_by": "channel C's packet codec (zyr_chain_ch_pkt_send_by_addr)",
     "setter": "zyr_chain_ch_pkt_set_request_notifier", "declared_in": f"{NODE}/base/zyr_chain_ch_pkt.h",
     "caller": "sync", "filled_by": "zyr_chain_ch_init (the sync channel)",
     "with": "zyr_chain_ch_note_request", "when": "zyr_chain_net_init starts the sync channel"},
    {"question": "check (and undo) a vote or a poll", "asked_by": "the ledger's check, addition and removal",
     "setter": "zyr_chain_ledger_voting_verificator_add",
     "declared_in": f"{NODE}/ledger/zyr_ledger_service_tags.h",
     "caller": "voting", "filled_by": "zyr_chain_net_srv_voting_init",
     "with": "zyr_voting_verify_callback, zyr_voting_delete_callback",
     "when": "zyr_chain_net_init starts the voting service"},
    {"question": "is a transaction the voting service's (its tag \"poll\")", "asked_by": "the ledger's tagging",
     "setter": "zyr_ledger_service_add", "declared_in": f"{NODE}/ledger/zyr_ledger_service_tags.h",
     "caller": "voting", "filled_by": "zyr_chain_net_srv_voting_init",
     "with": "zyr_voting_tag_check", "when": "zyr_chain_net_init starts the voting service"},
    {"question": "is an order's pair traded on the DEX (an exchange order listed as migratable)",
     "asked_by": "the exchange's \"orders\"",
     "setter": "zyr_chain_net_srv_xchange_set_whitelist",
     "declared_in": f"{NODE}/services/xchange/zyr_chain_net_srv_xchange.h",
     "caller": "dex commands", "filled_by": "zyr_chain_net_srv_dex_init (the DEX's start, in its command file)",
     "with": "zyr_chain_net_srv_dex_pair_is_whitelisted; emptied by zyr_chain_net_srv_dex_deinit",
     "when": "at run time, when the program starts the DEX service"},
    {"question": "a transaction was added to the ledger (the DEX's order cache follows it)",
     "asked_by": "the ledger's addition",
     "setter": "zyr_ledger_tx_add_notify", "declared_in": f"{NODE}/ledger/zyr_ledger_tx_add.h",
     "caller": "dex commands", "filled_by": "zyr_chain_net_srv_dex_net_attach (in the DEX's command file)",
     "with": "s_dex_cache_tx_notify", "when": "when the program attaches a network to the DEX service"},
    {"question": "the access list of a channel 'N' session (a \"ca\" network takes only listed keys)",
     "asked_by": "channel N",
     "setter": "zyr_stream_ch_chain_net_set_acl_source", "declared_in": f"{NODE}/sync/zyr_stream_ch_chain_net.h",
     "caller": "net", "filled_by": "zyr_chain_net_init (zyr_chain_net_acl_install)",
     "with": "the peer's node address against the network's listed keys", "when": "zyr_chain_net_init"},
    {"question": "judge the spending of a conditional output of a subtype (and a new exchange or DEX order)",
     "asked_by": "the ledger's transaction check",
     "setter": "zyr_ledger_verificator_add", "declared_in": f"{NODE}/ledger/zyr_ledger_tx_check.h",
     "caller": "node start", "filled_by": "zyr_chain_node_services_start (the node's start)",
     "with": "the checks of the payment, exchange, stake, fee, DEX and shared-funds services",
     "when": "zyr_chain_node_start, before the networks load"},
    {"question": "the terms and the price of an exchange order, so that one seller's orders of both kinds "
                 "share the one payment",
     "asked_by": "the DEX's order check (zyr_node::order_check)",
     "setter": "zyr_node::order_kind_add", "declared_in": f"{NODE}/ledger/zyr_ledger_cond_spend.h",
     "caller": "xchange", "filled_by": "zyr_chain_net_srv_xchange_orders_join, which the node's start calls",
     "with": "the exchange's order terms and price", "when": "zyr_chain_node_start, before the networks load"},
    {"question": "the terms and the price of a DEX order, so that one seller's orders of both kinds share "
                 "the one payment",
     "asked_by": "the exchange's order check (zyr_node::order_check)",
     "setter": "zyr_node::order_kind_add", "declared_in": f"{NODE}/ledger/zyr_ledger_cond_spend.h",
     "caller": "dex", "filled_by": "zyr_chain_net_srv_dex_orders_join, which the node's start calls",
     "with": "the DEX's order terms and price", "when": "zyr_chain_node_start, before the networks load"},
    {"question": "decide a DEX decree", "asked_by": "the ledger's event check",
     "setter": "zyr_ledger_srv_callback_decree_add", "declared_in": f"{NODE}/ledger/zyr_ledger.h",
     "caller": "node start", "filled_by": "zyr_chain_node_net_attach (the node's start)",
     "with": "zyr_chain_net_srv_dex_decree_callback", "when": "each network loaded"},
    {"question": "a network was loaded", "asked_by": "the network's loading step",
     "setter": "zyr_chain_net_set_loaded_notifier", "declared_in": f"{NODE}/net/zyr_chain_net_load.h",
     "caller": "node start", "filled_by": "zyr_chain_node_start",
     "with": "zyr_chain_node_net_attach", "when": "zyr_chain_node_start, before the networks load"},
]

# Functions of a room that take a callback and call it only before they return (a walk over
# what they hold), never keep it: a higher room that calls one fills nothing. The call check
# takes every function of a lower room that a higher room calls and whose declaration takes a
# function pointer (or a std::function) for a setter, as it takes the names SETTER_NAME
# matches; such a function is a row of STARTUP_CALLBACKS or one of these. function -> why.
CALLED_AT_ONCE = {
    "zyr_dex::s_dex_cache_side_walk": "walks one side of a pair's cached orders, calling the visitor for each",
    "zyr_chain_wallet_shared_tsd_walk": "walks the sections of a shared-funds condition, calling the visitor "
                                        "for each",
}

# What the call check takes for the setter of a callback besides the functions that take one
# (CALLED_AT_ONCE), by its name (demangled, without
# parameters): "..._set_<...>callback", "_notifier", "_verificator", "_hook(s)", "_source",
# "_whitelist", "_resolver", "_provider", "_handler", "_runner", "_sender", "_listener", and
# "..._<callback|notifier|notify|verificator|hook(s)|listener>_<set|add|register>".
SETTER_NAME = (r"(?:_set_\w*(?:callback|notifier|notify|verificator|hook|source|whitelist|resolver|provider|"
               r"handler|runner|sender|listener)s?$)|"
               r"(?:_(?:callback|notifier|notify|verificator|hook|listener)s?_(?:set|add|register)$)")


def room_in(floors, path):
    """The value of the longest start of a path among the keys of floors (a table of rooms:
    this one, or cmake/net_floors.py's), or None when none starts it."""
    best = None
    for prefix, where in floors.items():
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, where)
    return best[1] if best else None


def room_of(path):
    """The (room, floor) of a file below the root, or None when no line of FLOORS covers it."""
    return room_in(FLOORS, path)


# room -> the only headers of it that other rooms may include (a room not named here shows them
# all): the DEX's commands reach the DEX through its order side and its query header, never its
# private headers (zyr_dex_pvt.h, zyr_dex_srv.h, ...).
FACES = {
    "dex": {f"{NODE}/dex/zyr_dex.h", f"{NODE}/dex/zyr_dex_query.h"},
}


def may_include(from_room, header):
    """Whether files of from_room may include the header (below the root): its room is one
    may_call allows, and, from another room, the header is one of the room's FACES."""
    room = room_of(header)
    if room is None:
        return True
    if room[0] == from_room:
        return True
    return may_call(from_room, room[0]) and (room[0] not in FACES or header in FACES[room[0]])


def may_call(from_room, to_room):
    """Whether files of from_room may include headers of to_room and call its functions."""
    return from_room == to_room or to_room in MAY_CALL.get(from_room, ())


def room_floor(room):
    """The floor of a room by its name, or None."""
    return next((floor for name, floor in FLOORS.values() if name == room), None)


def table_problems():
    """What is wrong with the tables themselves: a room of MAY_CALL that FLOORS does not name, an
    arrow to a room on the same or a higher floor number, a floor without a library."""
    problems = []
    names = [name for name, _ in FLOORS.values()]
    for name in sorted({n for n in names if names.count(n) > 1}):
        problems.append(f"FLOORS names the room {name} twice: a room is one folder")
    for prefix in FLOORS:
        if not prefix.endswith("/"):
            problems.append(f"FLOORS: {prefix} is not a folder (a room is a folder, ending in /)")
    for _, floor in FLOORS.values():
        if int(floor) not in FLOOR_LIBRARIES:
            problems.append(f"FLOORS: floor {floor} has no line in FLOOR_LIBRARIES")
    for room, headers in sorted(FACES.items()):
        for header in sorted(headers):
            if room_of(header) is None or room_of(header)[0] != room:
                problems.append(f"FACES: {header} is not in the {room} room")
    for room, callees in sorted(MAY_CALL.items()):
        if room_floor(room) is None:
            problems.append(f"MAY_CALL: {room} is no room of FLOORS")
            continue
        for other in sorted(callees):
            if room_floor(other) is None:
                problems.append(f"MAY_CALL: {room} -> {other}, which is no room of FLOORS")
            elif room_floor(other) >= room_floor(room):
                problems.append(f"MAY_CALL: {room} (floor {room_floor(room)}) -> {other} (floor "
                                f"{room_floor(other)}): a room calls only rooms on a lower floor")
    return problems


def rooms_markdown():
    """The architecture page's table of the rooms and the calls they may make (the call check
    fails when the page's copy differs): one row a room, lowest floor first."""
    rows = ["| floor | room | folder | may include and call |", "| --- | --- | --- | --- |"]
    for prefix, (room, floor) in sorted(FLOORS.items(), key=lambda kv: (kv[1][1], kv[1][0])):
        callees = ", ".join(sorted(MAY_CALL.get(room, ()), key=lambda r: (room_floor(r), r))) or "-"
        faces = ""
        if room in FACES:
            faces = " (others include only " + ", ".join(f"`{h[len(NODE) + 1:]}`" for h in sorted(FACES[room])) + ")"
        rows.append(f"| {floor} {FLOOR_LIBRARIES[int(floor)]} | {room}{faces} | `{prefix[len(NODE) + 1:]}` | {callees} |")
    return "\n".join(rows) + "\n"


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
    problems = table_problems()
    for p in problems:
        print(f"cmake/node_floors.py: {p}", file=sys.stderr)
    if problems:
        return 1
    if argv[1:] == ["--libraries"]:
        print("\n".join(FLOOR_LIBRARIES[k] for k in sorted(FLOOR_LIBRARIES)))
        return 0
    if argv[1:] == ["--rooms"]:
        print(rooms_markdown(), end="")
        return 0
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
