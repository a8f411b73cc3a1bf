#!/usr/bin/env python3
"""Precompiled headers stay valid when only the headers' times change.

Clang stores the modification time of every header a precompiled header read and refuses the
header ("file '...' has been modified since the precompiled header ... was built: mtime
changed") when one differs, even with the same content; a header from the compiler cache then
broke every unit after a system's headers were stamped anew. The build makes its precompiled
headers with -Xclang -fno-pch-timestamp.

    check_pch_timestamps.py COMPILE_COMMANDS_JSON

1. Every command of the build that makes a precompiled header with Clang carries the option.
2. With the options that command carries, a precompiled header over a header in a folder of its
   own is made, the header is stamped anew with the same content, and a unit that uses the
   precompiled header still compiles; without the option the same unit is refused (else a note
   says so), so the check shows what it claims.
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

FLAG = ["-Xclang", "-fno-pch-timestamp"]


def has_flag(args):
    return any(args[i:i + 2] == FLAG for i in range(len(args) - 1))


def run(cmd, cwd):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        entries = json.load(f)
    makers = []
    for e in entries:
        args = e["arguments"] if "arguments" in e else shlex.split(e.get("command", ""))
        if "-emit-pch" in args and "clang" in os.path.basename(args[0]):
            makers.append((e.get("file", "?"), args))
    if not makers:
        print("no precompiled header is made with Clang in this build: nothing to check")
        return 0
    bad = [f for f, a in makers if not has_flag(a)]
    for f in bad:
        print("%s makes a precompiled header without %s" % (f, " ".join(FLAG)))
    cxx, flags = makers[0][1][0], FLAG if has_flag(makers[0][1]) else []
    with tempfile.TemporaryDirectory() as tmp:
        os.makedirs(os.path.join(tmp, "sys"))
        probe = os.path.join(tmp, "sys", "zyr_pch_probe.h")
        with open(probe, "w") as f:
            f.write("#pragma once\ninline int zyr_pch_probe() { return 42; }\n")
        with open(os.path.join(tmp, "pch.hxx"), "w") as f:
            f.write("#include \"zyr_pch_probe.h\"\n")
        with open(os.path.join(tmp, "use.cpp"), "w") as f:
            f.write("int main() { return zyr_pch_probe() == 42 ? 0 : 1; }\n")
        # Clang checks the times of the headers a unit itself names (and of the C library's
        # stdc-predef.h, which it reads first), not of those found in -isystem folders: the copy
        # is found by -I.
        base = [cxx, "-std=c++20", "-I", os.path.join(tmp, "sys")]
        results = {}
        for name, extra in (("build", flags), ("plain", [])):
            pch = os.path.join(tmp, name + ".pch")
            st = os.stat(probe)
            os.utime(probe, (st.st_atime, st.st_mtime - 1000))  # made before the new stamp
            r = run(base + ["-x", "c++-header", "-Xclang", "-emit-pch"] + extra + ["-o", pch, "pch.hxx"], tmp)
            if r.returncode != 0:
                print("making the precompiled header failed:\n" + r.stdout)
                return 1
            os.utime(probe, None)  # stamped anew, the same content
            r = run(base + ["-Xclang", "-include-pch", "-Xclang", pch, "-c", "use.cpp", "-o", name + ".o"], tmp)
            results[name] = r
    if results["build"].returncode != 0:
        print("with the build's options (%s) a precompiled header is refused once its header is stamped anew:\n%s"
              % (" ".join(flags) or "none", results["build"].stdout))
        bad.append("functional")
    if results["plain"].returncode == 0:
        print("note: this compiler takes a header stamped anew even without %s" % " ".join(FLAG))
    if bad:
        return 1
    print("%d precompiled headers made with %s; one stays valid after its header is stamped anew"
          % (len(makers), " ".join(FLAG)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
