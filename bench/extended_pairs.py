#!/usr/bin/python3
"""Times the engine on the x87 and on the MPFR build of the extended type in
pairs: one Google Benchmark run of each, alternately, so that a load that
comes and goes on a shared machine falls on both alike.

    bench/extended_pairs.py X87_BENCH MPFR_BENCH [--pairs N] [--filter REGEX]

X87_BENCH and MPFR_BENCH are the engine_bench programs of the two builds.
Prints, per benchmark, the median CPU time of each build, the ratio of the
medians (MPFR / x87) and the median of the per-pair ratios."""
import argparse
import json
import os
import statistics
import subprocess


def run(program, pattern):
    out = subprocess.run(
        [program, "--benchmark_filter=" + pattern, "--benchmark_format=json",
         "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6}[b["time_unit"]]
        times[b["name"]] = b["cpu_time"] * scale
    return times


def main():
    p = argparse.ArgumentParser()
    p.add_argument("x87")
    p.add_argument("mpfr")
    p.add_argument("--pairs", type=int, default=20)
    p.add_argument("--filter", default="BM_(ComputeEstimate|Report27|Report39|FormatNumber39)$")
    a = p.parse_args()
    print("load average before: %.2f %.2f %.2f" % os.getloadavg())
    x87, mpfr = {}, {}
    for _ in range(a.pairs):
        for store, program in ((x87, a.x87), (mpfr, a.mpfr)):
            for name, t in run(program, a.filter).items():
                store.setdefault(name, []).append(t)
    print("load average after:  %.2f %.2f %.2f" % os.getloadavg())
    print("%-22s %12s %12s %8s %10s" % ("benchmark", "x87 ns", "MPFR ns", "ratio", "per-pair"))
    for name in x87:
        hx, hm = statistics.median(x87[name]), statistics.median(mpfr[name])
        pair = statistics.median(m / x for x, m in zip(x87[name], mpfr[name]))
        print("%-22s %12.0f %12.0f %8.2f %10.2f" % (name, hx, hm, hm / hx, pair))


if __name__ == "__main__":
    main()
