#!/usr/bin/env python3
"""Runs a command and writes the peak resident set size of its largest process.

    peak_rss.py FILE -- COMMAND [ARGS...]

The figure is the kernel's own (getrusage of the waited-for children): the largest resident
set of any process in the command's tree that was waited for, in KiB, written to FILE as one
line once the command has ended. The exit status is the command's (128 + N for a command ended
by signal N, as a shell reports it). SIGTERM, SIGINT and SIGHUP are passed on to the command,
so a caller that stops the wrapper stops what it runs.
"""
import os
import resource
import signal
import subprocess
import sys


def main() -> int:
    args = sys.argv[1:]
    if len(args) < 3 or args[1] != "--":
        sys.stderr.write("usage: peak_rss.py FILE -- COMMAND [ARGS...]\n")
        return 2
    out, cmd = args[0], args[2:]
    try:
        child = subprocess.Popen(cmd)
    except OSError as e:
        sys.stderr.write(f"peak_rss.py: {cmd[0]}: {e.strerror}\n")
        return 127

    def forward(signum, _frame):
        try:
            child.send_signal(signum)
        except ProcessLookupError:
            pass

    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, forward)
    while True:
        try:
            rc = child.wait()
            break
        except InterruptedError:
            continue
    peak_kib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    tmp = f"{out}.tmp{os.getpid()}"
    try:
        with open(tmp, "w") as f:
            f.write(f"{peak_kib}\n")
        os.replace(tmp, out)
    except OSError as e:
        sys.stderr.write(f"peak_rss.py: {out}: {e.strerror}\n")
    return 128 - rc if rc < 0 else rc


if __name__ == "__main__":
    sys.exit(main())
