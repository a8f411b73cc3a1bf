#!/usr/bin/env python3
"""Start-up benchmark: first frame and resident memory of the wallet against two peers, a bare
Qt Quick window and the same window with the web pages' engine prepared as the wallet does it
(shared OpenGL contexts, Qt Quick on OpenGL), started in rotating rounds (each round starts every program, each in turn first), each
start in a fresh home folder. Usage: run.py BUILD_DIR [--rounds N] [--platform NAME]
[--also NAME=PROGRAM ...]

All programs print "startup-probe first-frame-us=<N> rss-kb=<N>" at their first frame (the
ZYR_STARTUP_PROBE variable carries the start time) and quit. Without a display the run goes
through xvfb-run when present, else the offscreen platform."""
import argparse, os, re, shutil, statistics, subprocess, sys, tempfile, time

PROBE = re.compile(rb"startup-probe first-frame-us=(\d+) rss-kb=(-?\d+)")


def start(program, platform):
    home = tempfile.mkdtemp(prefix="zyr-start-")
    try:
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_RUNTIME_DIR=home)
        if platform:
            env["QT_QPA_PLATFORM"] = platform
        env["ZYR_STARTUP_PROBE"] = str(time.monotonic_ns())
        out = subprocess.run([program], env=env, capture_output=True, timeout=60)
        m = PROBE.search(out.stderr)
        if not m:
            sys.exit("%s printed no probe line (exit %d):\n%s" % (program, out.returncode,
                                                                  out.stderr.decode(errors="replace")[-2000:]))
        return int(m.group(1)) / 1000.0, int(m.group(2)) / 1024.0
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--rounds", type=int, default=15)
    ap.add_argument("--platform", default=None)
    ap.add_argument("--also", action="append", default=[], metavar="NAME=PROGRAM",
                    help="another program in the same rounds (an earlier build, for before and after)")
    a = ap.parse_args()
    if not a.platform and not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        if shutil.which("xvfb-run") and not os.environ.get("ZYR_START_IN_XVFB"):
            os.environ["ZYR_START_IN_XVFB"] = "1"
            os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", sys.executable] + sys.argv)
        a.platform = "offscreen"
    programs = {"wallet": os.path.join(a.build, "app", "vorteline-wallet"),
                "bare Qt Quick window": os.path.join(a.build, "bench", "startup", "bench_startup_bare"),
                "bare window, web engine prepared": os.path.join(a.build, "bench", "startup", "bench_startup_bare_web")}
    for extra in a.also:
        name, _, path = extra.partition("=")
        programs[name] = path
    for p in programs.values():
        if not os.access(p, os.X_OK):
            sys.exit("missing %s: build vorteline-wallet, bench_startup_bare and bench_startup_bare_web first" % p)
    names = list(programs)
    for n in names:  # warm the file cache
        start(programs[n], a.platform)
    frames = {n: [] for n in names}
    rss = {n: [] for n in names}
    for r in range(a.rounds):
        for n in names[r % len(names):] + names[:r % len(names)]:
            ms, mb = start(programs[n], a.platform)
            frames[n].append(ms)
            rss[n].append(mb)
    print("platform: %s, %d rounds (median, middle half)" % (a.platform or os.environ.get("QT_QPA_PLATFORM", "xcb"), a.rounds))
    print("| program | first frame ms | middle half | resident MB |")
    print("| --- | ---: | --- | ---: |")
    for n in names:
        q = statistics.quantiles(frames[n], n=4)
        print("| %s | %.0f | %.0f-%.0f | %.1f |" % (n, statistics.median(frames[n]), q[0], q[2], statistics.median(rss[n])))
    # Each program against each peer, round by round.
    peers = names[1:3]
    for n in names[:1] + names[3:]:
        for peer in peers:
            ratio = [w / b for w, b in zip(frames[n], frames[peer])]
            rr = [w / b for w, b in zip(rss[n], rss[peer])]
            print("%s / %s, per round: first frame median %.2fx, resident median %.2fx" %
                  (n, peer, statistics.median(ratio), statistics.median(rr)))


if __name__ == "__main__":
    main()
