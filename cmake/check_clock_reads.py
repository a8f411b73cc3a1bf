#!/usr/bin/env python3
"""Direct reads of the clock outside the one clock of sdk/core.

Every rule of time (an age, an expiry, a rate, a share per second, a save delay) reads "now"
from sdk/core/zyr_clock.h, so that a test can step it. This check lists the files of sdk/,
chain/, app/ and resources/qml/ that read a clock themselves (time(nullptr), clock_gettime,
std::chrono's clocks, QDateTime's current time, QElapsedTimer, Date.now() ...) and fails on
one that cmake/clock_reads.txt does not name: a new direct read goes through the one clock, or
into that list with its reason (a stamp written for people, an event loop's timer, a span
measured for a log line). It also fails on a listed file that reads no clock any more, so the
list only shrinks.

    check_clock_reads.py ROOT            # the tree
    check_clock_reads.py --self-test     # the check on a made-up tree
"""
import os
import re
import sys
import tempfile

from list_check_support import check_against_list, code_lines, run_check, scan_tree, verdict, write_tree

SCOPES = ("sdk", "chain", "app", "resources/qml")
CPP = (".cpp", ".cc", ".h", ".hpp")
QML = (".qml", ".js")
# The clock itself.
OWN = {"sdk/core/zyr_clock.cpp"}

CPP_READS = re.compile(
    r"\btime\s*\(\s*(nullptr|NULL|0)\s*\)"
    r"|\bclock_gettime\s*\("
    r"|\bgettimeofday\s*\("
    r"|\b(steady_clock|system_clock|high_resolution_clock)\s*::\s*now\b"
    r"|\bQDateTime\s*::\s*current(DateTime|DateTimeUtc|MSecsSinceEpoch|SecsSinceEpoch)\b"
    r"|\bQElapsedTimer\b"
    r"|\bQTime\s*::\s*currentTime\b"
    r"|\bQDate\s*::\s*currentDate\b")
QML_READS = re.compile(r"\bDate\s*\.\s*now\s*\(|\bnew\s+Date\s*\(\s*\)")


def reads_clock(path):
    """The first line (1-based) and text of a direct clock read, or None."""
    pattern = QML_READS if path.endswith(QML) else CPP_READS
    for n, code, line in code_lines(path):
        if pattern.search(code):
            return n, line.strip()
    return None


def check(root, list_path):
    return check_against_list(scan_tree(root, SCOPES, CPP + QML, OWN, reads_clock), list_path,
                              "%s:%d reads the clock directly (%s): read sdk/core/zyr_clock.h, or name the file "
        "in %s with the reason it is no rule of time",
                              "%s is listed in %s but reads no clock directly any more: remove it from the list")


def self_test():
    with tempfile.TemporaryDirectory() as root:
        files = {
            "sdk/net/new_rule.cpp": "uint64_t f() { return (uint64_t)time(nullptr); }\n",
            "chain/node/ok.cpp": "#include \"sdk/core/zyr_clock.h\"\nuint64_t f() { return zyr_clock_mono_ms(); }\n",
            "chain/node/commented.cpp": "// time(nullptr) would be wrong here\n/* std::chrono::steady_clock::now()\n*/\nint x;\n",
            "app/web3/listed.cpp": "auto t = QDateTime::currentMSecsSinceEpoch();\n",
            "app/web3/stale.cpp": "int nothing;\n",
            "app/ui/timer.h": "QElapsedTimer m_timer;\n",
            "resources/qml/A.qml": "property var t: Date.now()\n",
            "resources/qml/B.js": "var d = new Date(2024, 1, 1)\n",
            "sdk/core/zyr_clock.cpp": "clock_gettime(CLOCK_MONOTONIC, &ts);\n",
            "sdk/io/chrono.cpp": "auto t = std::chrono::steady_clock::now();\n",
        }
        list_path = write_tree(root, files, "# made up\napp/web3/listed.cpp  # a stamp\napp/web3/stale.cpp  # gone\n"
                                            "sdk/io/chrono.cpp\n")
        errors = check(root, list_path)
        want = [
            ("sdk/net/new_rule.cpp:1 reads the clock directly", True),
            ("app/ui/timer.h:1 reads the clock directly", True),
            ("resources/qml/A.qml:1 reads the clock directly", True),
            ("app/web3/stale.cpp is listed", True),
            ("chain/node/ok.cpp", False),
            ("chain/node/commented.cpp", False),
            ("app/web3/listed.cpp", False),
            ("resources/qml/B.js", False),
            ("sdk/core/zyr_clock.cpp", False),
            ("sdk/io/chrono.cpp", False),
        ]
        return verdict(errors, want, 4, lambda e, text: e.startswith(text))


def main(argv):
    return run_check(argv, __doc__, check, os.path.join("cmake", "clock_reads.txt"),
                     "every direct read of the clock is in a listed file", self_test)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
