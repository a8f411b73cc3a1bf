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

Besides those it sees the other spellings of a read: time() given a place for its answer
(time(&t), ::time, std::time), clock(), timespec_get, ftime, times, the C++20 clocks
(file_clock, utc_clock, ...), a name the file itself makes an alias of a std::chrono clock
(`using Clock = std::chrono::steady_clock;` ... `Clock::now()`), QDeadlineTimer (it reads the
clock as it is made, save the one that never expires); in QML Date(), a Date made without
brackets (`(new Date).getTime()`, `new Date;`) and performance.now(). It
does not see: an alias of a std::chrono clock made in another file, an alias of one of Qt's
time types (`using DT = QDateTime; DT::currentDateTime()`), time() given a pointer
variable (`time(p)`), now() called on a clock object (`c.now()`), a processor's cycle counter
(__rdtsc), and the waits that read a clock inside (sleep_for, a condition variable's
wait_for, a timer of an event loop): those wait, they tell the code no time.

    check_clock_reads.py ROOT            # the tree
    check_clock_reads.py --self-test     # the check on a made-up tree
"""
import os
import re
import sys
import tempfile

from list_check_support import (check_against_list, code_lines, run_check, scan_tree, verdict, verdict_of_cases,
                                write_tree)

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


# ---- The other spellings of a clock read ----
STD_CLOCKS = r"(steady_clock|system_clock|high_resolution_clock|file_clock|utc_clock|tai_clock|gps_clock)"
CPP_OTHER_READS = re.compile(
    r"(?<![\w.>])(?:std\s*::\s*|::\s*)?time\s*\(\s*&"
    r"|(?:\bstd\s*::\s*|(?<![\w>])::\s*)time\s*\("
    r"|\btimespec_get\s*\("
    r"|\bftime\s*\("
    r"|(?<![\w.>])times\s*\(\s*&"
    r"|\b(file_clock|utc_clock|tai_clock|gps_clock)\s*::\s*now\b"
    r"|(?<![\w.>])clock\s*::\s*now\b"
    r"|\bQDeadlineTimer\b(?!\s*::\s*Forever|\s*(\w+\s*)?[({]\s*QDeadlineTimer\s*::\s*Forever)")
QML_OTHER_READS = re.compile(r"(?<![\w.])Date\s*\(\s*\)|\bperformance\s*\.\s*now\s*\("
                             r"|\bnew\s+Date\b(?!\s*\()")
ALIAS = re.compile(r"\busing\s+(\w+)\s*=\s*[\w:\s]*\b%s\s*;|\btypedef\s+[\w:\s]*\b%s\s+(\w+)\s*;"
                   % (STD_CLOCKS, STD_CLOCKS))


CPU_CLOCK = re.compile(r"\bclock\s*\(\s*\)")


def cpu_clock_read(code):
    """Whether the line calls C's clock(): not a method of that name (its call on an object, a
    pointer it returns, its declaration after a type)."""
    for m in CPU_CLOCK.finditer(code):
        before, after = code[:m.start()].rstrip(), code[m.end():].lstrip()
        if re.search(r"(^|[^\w:])(std\s*)?::\s*$|\breturn$", before):
            return True  # std::clock() or ::clock()
        if re.search(r"[\w:.>*&]$", before) or re.match(r"(->|\.|const\b|override\b|\{)", after):
            continue
        return True
    return False


def reads_clock_otherwise(path):
    """The first line (1-based) and text of a clock read by another spelling, or None."""
    lines = list(code_lines(path))
    if path.endswith(QML):
        pattern = QML_OTHER_READS
    else:
        whole = "\n".join(code for _, code, _ in lines)
        aliases = sorted({m.group(1) or m.group(4) for m in ALIAS.finditer(whole)})
        alias_now = r"|\b(%s)\s*::\s*now\b" % "|".join(aliases) if aliases else ""
        pattern = re.compile(CPP_OTHER_READS.pattern + alias_now)
    for n, code, line in lines:
        if pattern.search(code) or (not path.endswith(QML) and cpu_clock_read(code)):
            return n, line.strip()
    return None


def reads_clock_any(path):
    """The first read that reads_clock or reads_clock_otherwise finds, or None."""
    found = [hit for hit in (reads_clock(path), reads_clock_otherwise(path)) if hit]
    return min(found) if found else None


def reads_clock(path):
    """The first line (1-based) and text of a direct clock read, or None."""
    pattern = QML_READS if path.endswith(QML) else CPP_READS
    for n, code, line in code_lines(path):
        if pattern.search(code):
            return n, line.strip()
    return None


def check(root, list_path):
    return check_against_list(scan_tree(root, SCOPES, CPP + QML, OWN, reads_clock_any), list_path,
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


def self_test_spellings():
    """The other spellings of a clock read: each file of the made-up tree reads (True) or not."""
    cases = {
        "sdk/a/time_at.cpp": ("time_t t;\n::time(&t);\n", True),
        "sdk/a/time_std.cpp": ("auto t = std::time(nullptr);\n", True),
        "sdk/a/time_ref.cpp": ("time(&now);\n", True),
        "sdk/a/cpu.cpp": ("clock_t c = clock();\n", True),
        "sdk/a/cpu_std.cpp": ("return std::clock() - c0;\n", True),
        "sdk/a/cpu_return.cpp": ("return clock();\n", True),
        "app/a/clock_method.cpp": ("Clock* Stage::clock() const { return m_clock; }\nClock* clock() const;\n"
                                   "clock()->callAfter(ms, this, f);\n", False),
        "sdk/a/spec.cpp": ("timespec_get(&ts, TIME_UTC);\n", True),
        "sdk/a/file_clock.cpp": ("auto t = std::chrono::file_clock::now();\n", True),
        "chain/a/alias.cpp": ("using Clock = std::chrono::steady_clock;\nauto t0 = Clock::now();\n", True),
        "chain/a/typedef.cpp": ("typedef std::chrono::system_clock wall;\nauto t = wall::now();\n", True),
        "chain/a/own_clock.cpp": ("struct mono { static tp now() { return tp(zyr_clock_mono_ns()); } };\n"
                                  "auto t = mono::now();\n", False),
        "app/a/deadline.cpp": ("QDeadlineTimer d(5000);\n", True),
        "app/a/deadline_now.cpp": ("auto n = QDeadlineTimer::current();\n", True),
        "app/a/forever.cpp": ("m.wait(QDeadlineTimer::Forever);\nQDeadlineTimer never(QDeadlineTimer::Forever);\n", False),
        "chain/a/member_clock.cpp": ("auto t = time_point_type::clock::now();\n", True),
        # A comment's marks inside a string are text: the code after them is read.
        "app/a/accept.cpp": ("h.insert(\"Accept\", \"*/*\");\nauto d = QDateTime::currentDateTime();\n", True),
        "app/a/url.cpp": ("const char* u = \"http://h\"; auto t = std::time(nullptr);\n", True),
        "app/a/getters.cpp": ("QTime t = dt.time();\nauto c = m_stage->clock();\nint x = zyr_time(1);\n", False),
        "app/a/mktime.cpp": ("time_t t = mktime(&tm);\nstd::this_thread::sleep_for(ms);\n", False),
        "resources/qml/Now.qml": ("property string s: Date()\n", True),
        "resources/qml/Perf.js": ("var t = performance.now()\n", True),
        "resources/qml/Utc.js": ("var t = Date.UTC(2024, 1, 1)\n", False),
        "resources/qml/Bare.js": ("var t = (new Date).getTime()\n", True),
        "resources/qml/BareEnd.qml": ("property var d: new Date\n", True),
        "resources/qml/Made.js": ("var d = new Date(2024, 1, 1)\nvar e = new Date (stamp)\nvar n = new DateFormat()\n", False),
    }
    return verdict_of_cases(check, cases)


def main(argv):
    return run_check(argv, __doc__, check, os.path.join("cmake", "clock_reads.txt"),
                     "every direct read of the clock is in a listed file",
                     lambda: self_test() or self_test_spellings())


if __name__ == "__main__":
    sys.exit(main(sys.argv))
