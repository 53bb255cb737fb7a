#!/usr/bin/python3
"""Start-up cost of the program against the bare Qt floor, in paired runs.

    bench/startup_pairs.py [BUILD_DIR] [--pairs N] [--warmup N]
                           [--product PATH] [--floor PATH] [--json FILE]

BUILD_DIR (default /tmp/build-benchui) holds bench/startup_brickcalc and
bench/startup_floor; --product and --floor name other executables instead (for
instance a copy of an older build, to compare two versions of the program).

Both programs run on the offscreen platform, one after the other in pairs
(product, floor, product, floor, ...), after --warmup unmeasured pairs. A load
that comes and goes on a shared machine then falls on both sides alike, which
two separate series of runs cannot promise. For every run the script takes,
from wait4() of the child, its CPU time (user + system) and its peak resident
set size, and its wall time from the parent's clock. It prints the median of
each and the ratios of the medians, product over floor, with the number of
pairs and the load average before and after.

Before measuring, the two windows' widget mixes (`--describe`) must be the
same: a floor that has lost part of the product's mix says nothing.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="/tmp/build-benchui")
    parser.add_argument("--pairs", type=int, default=60)
    parser.add_argument("--warmup", type=int, default=5)
    parser.add_argument("--product")
    parser.add_argument("--floor")
    parser.add_argument("--json", help="also write every run's figures to this file")
    args = parser.parse_args()
    args.product = args.product or os.path.join(args.build, "bench", "startup_brickcalc")
    args.floor = args.floor or os.path.join(args.build, "bench", "startup_floor")
    if args.pairs < 1 or args.warmup < 0:
        parser.error("--pairs must be at least 1 and --warmup at least 0")
    for program in (args.product, args.floor):
        if not os.access(program, os.X_OK):
            parser.error(f"{program} is missing; build the targets startup_brickcalc "
                         "and startup_floor")
    return args


def environment(runtime_dir):
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "offscreen"
    # Qt wants a private runtime directory; an own one keeps its warning out
    # of the runs and leaves the user's alone.
    env["XDG_RUNTIME_DIR"] = runtime_dir
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SESSION_MANAGER"):
        env.pop(name, None)
    return env


def describe(program, env):
    result = subprocess.run([program, "--describe"], env=env, capture_output=True,
                            text=True, timeout=60, check=False)
    if result.returncode != 0:
        sys.exit(f"startup_pairs: {program} --describe failed ({result.returncode}):\n"
                 f"{result.stderr}")
    return result.stdout


def run_once(program, env):
    """One start-up: (CPU seconds, peak RSS in KiB, wall seconds, user
    seconds, system seconds)."""
    start = time.perf_counter()
    child = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"startup_pairs: {program} ended with {child.returncode}")
    # ru_maxrss is in KiB on Linux.
    return (usage.ru_utime + usage.ru_stime, usage.ru_maxrss, wall, usage.ru_utime,
            usage.ru_stime)


def main():
    args = parse_args()
    with tempfile.TemporaryDirectory(prefix="startup-pairs-") as work:
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        env = environment(runtime)

        product_mix = describe(args.product, env)
        floor_mix = describe(args.floor, env)
        if product_mix != floor_mix:
            sys.stderr.write("startup_pairs: the floor's widget mix differs from the window's;"
                             " bring startup_floor.cpp back to it\n--- window\n" + product_mix +
                             "--- floor\n" + floor_mix)
            return 1
        children = next((line.split()[1] for line in product_mix.splitlines()
                         if line.startswith("children ")), "?")

        for _ in range(args.warmup):
            run_once(args.product, env)
            run_once(args.floor, env)

        load_before = os.getloadavg()
        runs = {"product": [], "floor": []}
        for _ in range(args.pairs):
            runs["product"].append(run_once(args.product, env))
            runs["floor"].append(run_once(args.floor, env))
        load_after = os.getloadavg()

    def median(side, field):
        return statistics.median(run[field] for run in runs[side])

    cpu = {side: median(side, 0) * 1000 for side in runs}
    rss = {side: median(side, 1) / 1024 for side in runs}
    wall = {side: median(side, 2) * 1000 for side in runs}
    user = {side: median(side, 3) * 1000 for side in runs}
    system = {side: median(side, 4) * 1000 for side in runs}
    # The median of the per-pair ratios, as a check on the ratio of medians:
    # the two disagree when the load changed a lot within the series.
    pair_cpu = statistics.median(p[0] / f[0] for p, f in zip(runs["product"], runs["floor"]))

    print(f"pairs {args.pairs} (after {args.warmup} warm-up pairs), offscreen, "
          f"{children} child widgets in both windows, {os.cpu_count()} CPUs")
    print("load average before {:.2f} {:.2f} {:.2f}, after {:.2f} {:.2f} {:.2f}".format(
        *load_before, *load_after))
    print(f"{'median':<18}{'brickcalc':>12}{'floor':>12}{'ratio':>8}")
    for name, values, unit in (("CPU (user+sys)", cpu, "ms"), ("peak RSS", rss, "MiB"),
                               ("wall", wall, "ms"), ("  user", user, "ms"),
                               ("  system", system, "ms")):
        print(f"{name:<18}{values['product']:>8.1f} {unit:<3}{values['floor']:>8.1f} {unit:<3}"
              f"{values['product'] / values['floor']:>8.3f}")
    print(f"median of the per-pair CPU ratios {pair_cpu:.3f}")

    if args.json:
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump({"pairs": args.pairs, "warmup": args.warmup,
                       "load_before": load_before, "load_after": load_after,
                       "runs": {side: [{"cpu_s": c, "maxrss_kib": r, "wall_s": w,
                                        "user_s": u, "system_s": y}
                                       for c, r, w, u, y in values]
                                for side, values in runs.items()}},
                      out, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
