#!/usr/bin/env python3
"""Fails when an #include in chain/node/ reaches a floor above its own, unless the list says why.

The node-side code stands on floors like the application does (check_app_includes.py checks
app/; this check has a test of its own, zyr_node_layering in tests/CMakeLists.txt, which a build
without the application runs too). The floors and rooms are the table in cmake/node_floors.py,
which the build also compiles one library a floor from (the floors are listed there).

A file may include headers of the rooms that may_call (cmake/node_floors.py) lets its room
call: its own room and the rooms on lower floors, never a room on its own floor or above. A
room is a folder, or a group of files in a folder named by the start of their file names (the
longest prefix in FLOORS wins). Every file below chain/node must fall under a line of FLOORS.
Both forms of #include are read: "..." (the file's folder, then the repository root) and <...>
(the root), by #include, #include_next and #import, and what __has_include asks for; the
directives are read as the preprocessor reads them (lines joined at a backslash, comments out,
the digraph "%:"), an include through a macro counts as what the macro's #define spells (in the
file or a header it includes), and one through a macro no #define spells out fails. Every file
below chain/node is read, whatever its extension (a .inc as well as a .h). An include of a header outside chain/node (chain/common, chain/wallet, sdk) counts
as an include of every chain/node header that header reads, directly or through more headers
outside chain/node, so no header of a lower library can relay an arrow upward. A quoted include
must name a file of the tree: one that does not is a header made elsewhere (a generated one
written outside the tree), whose own includes no check reads. The calls
between the floors' objects are checked by check_node_calls.py.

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

node_room_of, node_may_call = room_of, may_call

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

# Both forms: "..." (the including file's folder, then the repository root) and <...> (the
# root, which is the project's include path), by #include, #include_next and #import (which the
# compiler takes in C++ too), and the headers __has_include asks for. Conditional includes count
# as well: the check reads text, not one configuration. The text is read as the preprocessor
# reads it (directives_text): lines joined at a backslash, comments taken out, "%:" as "#". An
# include whose operand is a macro counts as an include of what the macro's #define in the file
# (or in a header it includes) spells; one the check cannot spell out fails (computed_includes).
INCLUDE = re.compile(r'^\s*#\s*(?:include_next|include|import)\b\s*([<"])([^>"\n]+)[>"]', re.MULTILINE)
HAS_INCLUDE = re.compile(r'\b__has_include(?:_next)?\s*\(\s*([<"])([^>"\n)]+)[>"]\s*\)')
MACRO_INCLUDE = re.compile(r'^\s*#\s*(?:include_next|include|import)\b\s*([A-Za-z_]\w*)', re.MULTILINE)
MACRO_HAS_INCLUDE = re.compile(r'\b__has_include(?:_next)?\s*\(\s*([A-Za-z_]\w*)\s*\)')
DEFINE = re.compile(r'^\s*#\s*define\s+([A-Za-z_]\w*)[ \t]+(?:([<"])([^>"\n]+)[>"]|([A-Za-z_]\w*))[ \t]*$',
                    re.MULTILINE)
# "#line N" and the preprocessor's own "# N" markers, which no file of chain/node writes.
LINE_DIRECTIVE = re.compile(r"^\s*#\s*(?:line\b|\d)", re.MULTILINE)
# Files below chain/node that are not code: every other file is read, whatever its extension
# (a .inc or .ipp file can carry an include as well as a header can).
NOT_CODE = (".txt", ".md", ".cmake", ".json")


def directives_text(text):
    """The text as the preprocessor sees its directives: lines joined where a backslash ends
    them, comments out (string literals kept, so an include's "..." stays), "%:" read as "#"."""
    text = re.sub(r"\\\r?\n", "", text)
    text = re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                  lambda m: m.group(0) if m.group(0)[0] in "\"'" else " ", text, flags=re.S)
    return re.sub(r"^(\s*)%:", r"\1#", text, flags=re.M)


def folder_of(path, top=NODE):
    return os.path.dirname(path)[len(top) + 1:]


def _resolve(root, path, target, quoted):
    """The file below the root that `#include "target"` (quoted) or `<target>` in `path` reads,
    or None when it is not in the tree (a system or generated header)."""
    tries = [os.path.join(os.path.dirname(path), target)] if quoted else []
    tries.append(target)
    for rel in tries:
        rel = os.path.normpath(rel).replace(os.sep, "/")
        if not rel.startswith("../") and os.path.isfile(os.path.join(root, rel)):
            return rel
    return None


def _read_includes(root, path, cache, macros=None):
    """The files of the tree that `path` includes, in the order they appear (its
    __has_include operands too); an include through a macro that no #define of the file or of
    the headers it includes spells out is noted in macros[path] (when given)."""
    if path not in cache:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = directives_text(f.read())
        found, spelled, outside = [], {}, []
        for quote, target in INCLUDE.findall(text) + HAS_INCLUDE.findall(text):
            rel = _resolve(root, path, target.strip(), quote == '"')
            if rel is not None:
                found.append(rel)
            elif quote == '"':
                outside.append(target.strip())
        cache[path] = found
        cache[(path, "outside")] = outside
        defines = _reachable_defines(root, path, cache, text)
        unknown = []
        for name in MACRO_INCLUDE.findall(text) + MACRO_HAS_INCLUDE.findall(text):
            seen = set()
            while name in defines and defines[name][0] is None and name not in seen:
                seen.add(name)
                name = defines[name][1]  # a macro that names another macro
            if name in defines and defines[name][0] is not None:
                rel = _resolve(root, path, defines[name][1], defines[name][0] == '"')
                if rel is not None:
                    found.append(rel)
                continue
            unknown.append(name)
        cache[(path, "computed")] = unknown
    if macros is not None and cache.get((path, "computed")):
        macros[path] = cache[(path, "computed")]
    return cache[path]


def _reachable_defines(root, path, cache, text, seen=None):
    """{macro: (quote, target) or (None, the macro it names)} for the object-like #defines of
    the file's text and of the files of the tree it includes, however deep (the file's own
    first)."""
    seen = set() if seen is None else seen
    seen.add(path)
    defines = {}
    for m in DEFINE.finditer(text):
        defines.setdefault(m.group(1), (m.group(2), m.group(3).strip()) if m.group(2) else (None, m.group(4)))
    for header in list(cache.get(path) or []):
        if header in seen:
            continue
        _read_includes(root, header, cache)
        with open(os.path.join(root, header), encoding="utf-8", errors="replace") as f:
            more = _reachable_defines(root, header, cache, directives_text(f.read()), seen)
        for name, value in more.items():
            defines.setdefault(name, value)
    return defines


def _relayed(root, header, cache, relay_cache, top=NODE):
    """{chain/node header: the chain of headers outside chain/node that leads to it} for a
    header outside chain/node: what including it reads of chain/node, however deep (of top, for
    another layer's check)."""
    if header in relay_cache:
        return relay_cache[header]
    relay_cache[header] = {}  # a ring of includes ends here
    reached = {}
    for target in _read_includes(root, header, cache):
        if target.startswith(top + "/"):
            reached.setdefault(target, [header])
        else:
            for node_header, chain in _relayed(root, target, cache, relay_cache, top).items():
                reached.setdefault(node_header, [header] + chain)
    relay_cache[header] = reached
    return reached


def includes(root, computed=None, top=NODE):
    """(file, included header, relay) for every include in chain/node of a header in chain/node,
    and (file, None, None) for every file. An include of a header outside chain/node (sdk/,
    chain/common, chain/wallet) that itself reads a chain/node header, directly or through more
    such headers, counts as the file's own include of that header, with the headers between
    as its relay: a chain/common header cannot carry an arrow upward past the check. Every file
    below chain/node but NOT_CODE is read. computed (a dict, when given) gets, per file, the
    macros it includes through that no #define spells out. top names another layer's folder
    (sdk/net) to read it the same way."""
    found = []
    cache, relay_cache = {}, {}
    for dirpath, _, files in os.walk(os.path.join(root, top)):
        for name in sorted(files):
            if name.endswith(NOT_CODE):
                continue
            path = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
            found.append((path, None, None))
            for target in _read_includes(root, path, cache, computed):
                if target.startswith(top + "/"):
                    found.append((path, target, None))
                    continue
                for node_header, chain in sorted(_relayed(root, target, cache, relay_cache, top).items()):
                    found.append((path, node_header, chain))
    return found


def check(root, upward=None, two_way=None, layer=None):
    """What breaks the floors of chain/node, or of layer: (its folder, room_of, may_call), whose
    upward and two_way lists are given (another layer's tables, cmake/net_floors.py's)."""
    upward = UPWARD if upward is None else upward
    two_way = TWO_WAY if two_way is None else two_way
    top, room_of, may_call = layer or (NODE, node_room_of, node_may_call)
    problems = []
    used = set()
    folder_arrows = set()
    computed = {}
    for path, target, relay in includes(root, computed, top):
        own = room_of(path)
        if own is None:
            if target is None:
                problems.append(f"{path}: no line of FLOORS covers it")
            continue
        if target is None:
            continue
        if folder_of(path, top) != folder_of(target, top):
            folder_arrows.add((folder_of(path, top), folder_of(target, top)))
        theirs = room_of(target)
        if theirs is None or may_call(own[0], theirs[0]):
            continue
        entry = upward.get((own[0], theirs[0]))
        if entry and target in entry[1]:
            used.add((own[0], theirs[0], target))
            continue
        where = "beside it" if theirs[1] == own[1] else "above it" if theirs[1] > own[1] else "not its to call"
        through = f" through {' -> '.join(relay)}" if relay else ""
        problems.append(f"{path} ({own[0]}, floor {own[1]}) includes {target}{through} ({theirs[0]}, floor "
                        f"{theirs[1]}, {where}) and UPWARD does not list it")
    for (a, b), entry in sorted(upward.items()):
        for header in sorted(entry[1]):
            if (a, b, header) not in used:
                problems.append(f"UPWARD lists {a} -> {b} ({header}) but no include needs it any more: "
                                f"remove it")
    for path in sorted({path for path, target, _ in includes(root, top=top) if target is None}):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            if LINE_DIRECTIVE.search(directives_text(f.read())):
                problems.append(f"{path} renames its lines (#line): the call check tells a header's own lines "
                                f"after the preprocessor by their line markers, which #line would fool")
    # A quoted include names a file of the tree (by its path from the root, or beside the file);
    # one that is none is a header made somewhere else, a generated one written outside the tree
    # or one a build step puts on the include path, whose includes and declarations no check
    # reads.
    cache = {}
    for path in sorted({path for path, target, _ in includes(root, top=top) if target is None}):
        _read_includes(root, path, cache)
        for target in cache[(path, "outside")]:
            problems.append(f'{path} includes "{target}", which is no file of the tree: a header made '
                            f"outside the tree hides what it includes and declares from the checks")
    for path, names in sorted(computed.items()):
        problems.append(f"{path} includes through the macro {', '.join(names)}, which no #define of it or of "
                        f"the headers it includes spells out: the check cannot tell what it reads")
    pairs = {tuple(sorted(arrow)) for arrow in folder_arrows if (arrow[1], arrow[0]) in folder_arrows}
    for pair in sorted(pairs):
        if pair not in two_way:
            problems.append(f"folders {top}/{pair[0] or '.'} and {top}/{pair[1] or '.'} include each other "
                            f"both ways and TWO_WAY does not say why")
    for pair in sorted(set(two_way) - pairs):
        problems.append(f"TWO_WAY lists {pair} but the folders no longer include each other both ways: remove it")
    return problems


def counts(root):
    """(arrows against the order between rooms, two-way folder pairs) of the tree, for the docs."""
    arrows = set()
    folder_arrows = set()
    for path, target, _ in includes(root):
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
        "sdk/core/x.h": "",
        # a header a build step writes outside the tree, on the include path: reported
        f"{n}/ledger/zyr_ledger_generated.cpp": '#include "zyr_ledger_generated_rows.h"\n#include <vector>\n',
        f"{n}/consensus/zyr_chain_cs_tessal.h": "",
        f"{n}/services/stake/zyr_chain_net_srv_stake.h": f'#include "{n}/services/voting/v.h"\n',  # up: voting
        f"{n}/services/voting/v.h": f'#include "{n}/services/stake/zyr_chain_net_srv_stake.h"\n',  # down, two-way
        f"{n}/cli/dex/zyr_dex_cli.cpp": f'#include "{n}/cli/zyr_chain_node_cli_commands.h"\n',  # down
        f"{n}/dex/zyr_dex.h": f'#include "{n}/cli/zyr_chain_node_cli_commands.h"\n',  # up: the commands
        f"{n}/dex/zyr_dex_cli_compose.h": "",
        f"{n}/cli/zyr_chain_node_cli_commands.h": f'#include "{n}/net/zyr_chain_net.h"\n',  # down: fine
        f"{n}/sync/zyr_chain_ch.h": f'#include "../consensus/zyr_chain_cs_tessal.h"\n',   # relative, down
        f"{n}/newfolder/x.h": "",                                                          # no floor
        # in angle brackets, up: reported
        f"{n}/ledger/zyr_ledger_angle.cpp": f"#include <{n}/sync/zyr_chain_ch.h>\n#include <vector>\n",
        # up through a chain/common header and an sdk header (which include each other): reported
        f"{n}/ledger/zyr_ledger_relay.cpp": '#include "chain/common/zyr_chain_relay.h"\n',
        "chain/common/zyr_chain_relay.h": '#include "../../sdk/core/zyr_relay.h"\n',
        "sdk/core/zyr_relay.h": f'#include "chain/common/zyr_chain_relay.h"\n#include <{n}/sync/zyr_chain_ch.h>\n',
        f"{n}/net/zyr_chain_net_relay.cpp": "#include <chain/common/zyr_chain_relay.h>\n",  # down through it
        # The directive's other spellings, each up from the ledger: reported. Through a macro of
        # the file, through a macro of a header it includes (which names another macro), by
        # __has_include, #import, #include_next, split by a backslash, with a comment between,
        # by the digraph "%:", and from a file of another extension (.inc).
        f"{n}/ledger/zyr_ledger_macro.cpp": f'#define UP "{n}/consensus/zyr_chain_cs_tessal.h"\n#include UP\n',
        f"{n}/ledger/zyr_ledger_macros.h": f'#define UP_TOO UP_THERE\n#define UP_THERE <{n}/sync/zyr_chain_ch.h>\n',
        f"{n}/ledger/zyr_ledger_macro_far.cpp": f'#include "zyr_ledger_macros.h"\n#include UP_TOO\n',
        f"{n}/ledger/zyr_ledger_computed.cpp": '#include ZYR_FROM_THE_COMMAND_LINE\n',
        f"{n}/ledger/zyr_ledger_has.cpp": f'#if __has_include(<{n}/sync/zyr_chain_ch.h>)\n#endif\n',
        f"{n}/ledger/zyr_ledger_import.cpp": f'#import "{n}/cli/zyr_chain_node_cli_commands.h"\n',
        f"{n}/ledger/zyr_ledger_next.cpp": f'#include_next <{n}/dex/zyr_dex.h>\n',
        f"{n}/ledger/zyr_ledger_split.cpp": f'#include \\\n"{n}/services/voting/v.h"\n',
        f"{n}/ledger/zyr_ledger_comment.cpp": f'# /* up */ include /* it */ "{n}/dex/zyr_dex_cli_compose.h"\n',
        f"{n}/ledger/zyr_ledger_digraph.cpp": f'%:include "{n}/services/stake/zyr_chain_net_srv_stake.h"\n',
        f"{n}/ledger/zyr_ledger_rows.inc": f'#include "{n}/net/zyr_chain_net_relay.cpp"\n',
        # a header that renames its lines, hiding what follows from the call check's reading
        f"{n}/ledger/zyr_ledger_renamed.h": '#line 1 "elsewhere.h"\n',
        # text that only looks like an include: in a comment, in a string (not reported)
        f"{n}/ledger/zyr_ledger_quiet.cpp": f'// #include "{n}/net/zyr_chain_net.h"\n'
                                            f'const char* s = "#include <{n}/net/zyr_chain_net.h>";\n',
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
        f"{n}/ledger/zyr_ledger_angle.cpp (ledger, floor 1) includes {n}/sync/zyr_chain_ch.h (sync",
        f"{n}/ledger/zyr_ledger_relay.cpp (ledger, floor 1) includes {n}/sync/zyr_chain_ch.h through "
        "chain/common/zyr_chain_relay.h -> sdk/core/zyr_relay.h (sync",
        f"{n}/ledger/zyr_ledger_macro.cpp (ledger, floor 1) includes {n}/consensus/zyr_chain_cs_tessal.h",
        f"{n}/ledger/zyr_ledger_macro_far.cpp (ledger, floor 1) includes {n}/sync/zyr_chain_ch.h",
        f"{n}/ledger/zyr_ledger_computed.cpp includes through the macro ZYR_FROM_THE_COMMAND_LINE",
        f"{n}/ledger/zyr_ledger_has.cpp (ledger, floor 1) includes {n}/sync/zyr_chain_ch.h",
        f"{n}/ledger/zyr_ledger_import.cpp (ledger, floor 1) includes {n}/cli/zyr_chain_node_cli_commands.h",
        f"{n}/ledger/zyr_ledger_next.cpp (ledger, floor 1) includes {n}/dex/zyr_dex.h",
        f"{n}/ledger/zyr_ledger_split.cpp (ledger, floor 1) includes {n}/services/voting/v.h",
        f"{n}/ledger/zyr_ledger_comment.cpp (ledger, floor 1) includes {n}/dex/zyr_dex_cli_compose.h",
        f"{n}/ledger/zyr_ledger_digraph.cpp (ledger, floor 1) includes {n}/services/stake/zyr_chain_net_srv_stake.h",
        f"{n}/ledger/zyr_ledger_rows.inc (ledger, floor 1) includes {n}/net/zyr_chain_net_relay.cpp",
        f"{n}/ledger/zyr_ledger_renamed.h renames its lines",
        f'{n}/ledger/zyr_ledger_generated.cpp includes "zyr_ledger_generated_rows.h", which is no file of the tree',
    ]
    return verdict(found, expected, "node")


def verdict(found, expected, name):
    """0 when each problem found starts with one expected text and each expected text starts a
    problem found; else 1, both lists printed."""
    missing = [e for e in expected if not any(p.startswith(e) for p in found)]
    extra = [p for p in found if not any(p.startswith(e) for e in expected)]
    if missing or extra:
        print(f"{name} self-test failed:\n  missing: " + "\n  missing: ".join(missing) +
              "\n  found: " + "\n  found: ".join(found))
        return 1
    print(f"{name} self-test passed")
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
