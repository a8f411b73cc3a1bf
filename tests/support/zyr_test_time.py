"""The harness's one time factor for the Python test programs, by the rule of
zyr_test_time.h: ZYR_TEST_TIME_FACTOR (a positive number, default 1) times the
machine's load share (the one-minute load average, or the processes runnable now when
more, over the number of cores this process may run on, as nproc counts them,
counted only above 1 and capped at 4), taken once per process."""
import os

_factor = None


def time_factor():
    global _factor
    if _factor is None:
        f = 1.0
        try:
            d = float(os.environ.get("ZYR_TEST_TIME_FACTOR", ""))
            if 0 < d < 1000:
                f = d
        except ValueError:
            pass
        # The one-minute average lags a load that has just begun: the processes runnable
        # now count too, less this one, whichever is larger.
        try:
            with open("/proc/loadavg") as fp:
                fields = fp.read().split()
            load = float(fields[0])
            running = int(fields[3].split("/")[0])
            if running > 1:
                load = max(load, float(running - 1))
        except (OSError, ValueError, IndexError):
            load = 0.0
        try:
            cores = len(os.sched_getaffinity(0))
        except (AttributeError, OSError):
            cores = os.cpu_count() or 1
        share = load / max(1, cores)
        _factor = f * min(max(share, 1.0), 4.0)
    return _factor


def scaled(seconds):
    """A deadline written for a quiet machine, in seconds, scaled."""
    return seconds * time_factor()
