#!/usr/bin/env python3
"""Fails when an #include in app/ reaches a library above its own, or a room beside its own.

The application libraries stand on floors; a file may include headers of its own room and
of rooms on lower floors, never of a room on its own floor or above. A room is a library,
except inside app/ui/: there the screens share one library but each screen folder is a
room of its own, standing on the screens' shared base (app/ui/common, app/ui/models and the
wallet folder with the data managers), so one screen never includes another screen's
headers; what two screens share moves down into the base. A screen room reaches the HTTP
clients and the node interface only through a service of a lower floor
(SCREENS_REACH_THROUGH_A_SERVICE). Every folder below app/ must be named in LIBRARIES (a
new folder needs a line there; a new folder below app/ui/ is a screen room by the "ui/*"
line), so the order cannot be skipped by accident.

Both forms of #include are read ("..." and <...>). The node side (chain/node) has floors of
its own, checked by check_node_includes.py beside this file in a test of its own
(zyr_node_layering, registered in tests/CMakeLists.txt, so a build without the application
runs it too).

Usage: check_app_includes.py <repository root>          check app/
       check_app_includes.py <root> --self-test          check the checker on a made-up tree
"""
import os
import re
import sys
import tempfile

# folder below app/ (longest prefix wins) -> (library, floor[, room]). The room of a folder is
# its library unless the line names one; on a "*" line each folder in place of the "*" is a
# room of its own.
LIBRARIES = {
    "core": ("zyr_app_core", 0),            # logger, paths, settings, module base, shutdown
    "json": ("zyr_app_json", 1),            # the application's JSON model, amounts, file interfaces
    "node": ("zyr_app_node", 2),            # node mode, transport, node interface
    "requests": ("zyr_app_requests", 3),    # one class per node request
    "commands/framework": ("zyr_app_commands", 4),  # dispatcher, registry, router, ports
    "formatters": ("zyr_app_commands", 4),
    "commands/wallet": ("zyr_app_wallet_commands", 5),  # command families, side by side
    "commands/update": ("zyr_app_update_commands", 5),
    "commands/network": ("zyr_app_network_commands", 5),
    "commands/dex": ("zyr_app_dex_commands", 5),
    "commands/staking": ("zyr_app_staking_commands", 5),
    "commands/transactions": ("zyr_app_transaction_commands", 5),
    "commands/node": ("zyr_app_node_commands", 5),
    "commands/certificates": ("zyr_app_certificate_commands", 5),
    "commands/console": ("zyr_app_console_commands", 5),
    "commands/conditional": ("zyr_app_conditional_commands", 5),
    "commands/xchange": ("zyr_app_xchange_commands", 5),
    "commands/vpn": ("zyr_app_vpn_commands", 5),
    "ui/common": ("zyr_app_ui", 6.0, "ui/common"),  # the screens' base: command client, paths
    "ui/models": ("zyr_app_ui", 6.1, "ui/models"),  # the generic list models
    "ui/wallet": ("zyr_app_ui", 6.2, "ui/wallet"),  # data managers, wallets and networks managers
    "ui/*": ("zyr_app_ui", 6.3),            # one room per screen folder, side by side
    "web3": ("zyr_app_web3", 6.3),
    "shell": ("zyr_app_shell", 7),          # application object, controllers, start-up wiring
    "": ("vorteline-wallet", 8),            # app/main.cpp
}

# Headers of a lower floor that the screen rooms (the "ui/*" line) reach only through a
# service: the node interface (its install state and configuration files: ZyrNodeFiles) and
# the HTTP clients (the node's transport, and the wallet's servers: Zyr::UpdateServer::get).
SCREENS_REACH_THROUGH_A_SERVICE = {
    "app/node/vorteline_node.h",
    "app/node/zyr_http_client.h",
    "app/node/vorteline_node_http_client.h",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"\n]+)[>"]', re.MULTILINE)


def library_of(rel_dir):
    """The (room, floor) of a folder relative to app/, or None when unknown."""
    best = None
    for prefix, lib in LIBRARIES.items():
        if prefix == "":
            if rel_dir == "":
                best = best or ("", lib[:2])
            continue
        if prefix.endswith("/*"):
            parent = prefix[:-2]
            if not rel_dir.startswith(parent + "/"):
                continue
            room = parent + "/" + rel_dir[len(parent) + 1:].split("/")[0]
            if best is None or len(parent) + 1 > len(best[0]):
                best = (parent + "/", (room, lib[1]))
            continue
        if rel_dir == prefix or rel_dir.startswith(prefix + "/"):
            if best is None or len(prefix) > len(best[0]):
                best = (prefix, (lib[2] if len(lib) > 2 else lib[0], lib[1]))
    return best[1] if best else None


def check(root):
    app = os.path.join(root, "app")
    problems = []
    for dirpath, _, files in os.walk(app):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, app)
            rel_dir = os.path.dirname(rel)
            own = library_of(rel_dir)
            if own is None:
                problems.append(f"app/{rel}: folder app/{rel_dir} has no floor in the table")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for target in INCLUDE.findall(text):
                if target.startswith("app/"):
                    target_dir = os.path.dirname(target[len("app/"):])
                elif os.path.exists(os.path.join(dirpath, target)):
                    target_dir = os.path.normpath(os.path.join(rel_dir, os.path.dirname(target)))
                    if target_dir == ".":
                        target_dir = ""
                    if target_dir.startswith(".."):
                        continue  # outside app/
                else:
                    continue  # sdk/, chain/, generated files
                theirs = library_of(target_dir)
                if theirs is None:
                    problems.append(f"app/{rel}: includes {target} from a folder with no floor")
                    continue
                if target in SCREENS_REACH_THROUGH_A_SERVICE and own[0].startswith("ui/") and own[1] == 6.3:
                    problems.append(f"app/{rel} ({own[0]}) includes {target}: a screen asks through a service")
                    continue
                if theirs[0] == own[0]:
                    continue
                if theirs[1] >= own[1]:
                    problems.append(
                        f"app/{rel} ({own[0]}, floor {own[1]}) includes {target} "
                        f"({theirs[0]}, floor {theirs[1]}{', beside it' if theirs[1] == own[1] else ''})")
    return problems


def self_test():
    cases = {
        "app/core/a.h": '#include "app/node/b.h"\n',                 # up: reported
        "app/core/a2.h": '#include <app/node/b.h>\n#include <QString>\n',  # up, in angle brackets
        "app/node/b.h": '#include "app/core/a.h"\n',                 # down: fine
        "app/commands/wallet/c.cpp": '#include "app/commands/update/d.h"\n',  # sibling family
        "app/commands/update/d.h": '#include "d2.h"\n',              # same folder
        "app/commands/update/d2.h": "",
        "app/ui/settings/e.cpp": '#include "app/shell/f.h"\n',       # up: reported
        "app/shell/f.h": '#include "app/ui/settings/e.h"\n#include "sdk/core/x.h"\n',
        "app/ui/settings/e.h": "",
        "app/newfolder/g.h": "",                                      # no floor
        "app/ui/networks/h.cpp": '#include "app/ui/srv_dex/i.h"\n',   # screen beside screen
        "app/ui/srv_dex/i.h": '#include "app/ui/wallet/j.h"\n#include "app/ui/srv_dex/k/l.h"\n',
        "app/ui/srv_dex/k/l.h": '#include "app/ui/models/m.h"\n',    # own room, base below
        "app/ui/wallet/j.h": '#include "app/ui/common/n.h"\n',       # base floors, downwards
        "app/ui/models/m.h": '#include "app/ui/wallet/j.h"\n',       # up inside the base
        "app/ui/common/n.h": "",
        "app/web3/o.cpp": '#include "app/ui/wallet/j.h"\n#include "app/ui/orders/p.h"\n',
        "app/ui/orders/p.h": "",
        "app/ui/diagnostics/q.cpp": '#include "app/node/zyr_http_client.h"\n',  # not through a service
        "app/ui/wallet/r.cpp": '#include "app/node/zyr_http_client.h"\n',       # the base may
        "app/node/zyr_http_client.h": "",
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in cases.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        found = check(root)
    expected_files = ["app/core/a.h", "app/core/a2.h", "app/commands/wallet/c.cpp", "app/ui/settings/e.cpp",
                      "app/newfolder/g.h", "app/ui/networks/h.cpp", "app/ui/models/m.h", "app/web3/o.cpp", "app/ui/diagnostics/q.cpp"]
    got_files = sorted(p.split(":")[0].split(" ")[0] for p in found)
    if got_files != sorted(expected_files):
        print("self-test failed:\n  " + "\n  ".join(found))
        return 1
    print("self-test passed")
    return 0


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    if "--self-test" in sys.argv[2:]:
        return self_test()
    problems = check(sys.argv[1])
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the library order (see tests/app/layering/check_app_includes.py)")
    else:
        print("app/ includes follow the library order")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
