#!/usr/bin/env python3
"""Sums the seconds a build's steps took, by target, from its .ninja_log.

Each output counts once, with its last run. Steps are grouped by the target
whose CMakeFiles/<target>.dir they wrote into (others by their folder).

    scripts/build-cpu.py BUILD_DIR [--under src/] [--top N]

The figures are the steps' wall times: on a loaded machine they run long.
"""

import argparse
import re
import subprocess
from pathlib import Path


def current(build):
    """The outputs of the build's present graph (an earlier configure's
    batches stay in the log)."""
    text = subprocess.run(["ninja", "-C", str(build), "-t", "targets", "all"],
                          capture_output=True, text=True, check=True).stdout
    return {line.rsplit(": ", 1)[0] for line in text.splitlines()}


def steps(build):
    last = {}
    for line in (Path(build) / ".ninja_log").read_text().splitlines():
        if line.startswith("#"):
            continue
        start, end, _, output, _ = line.split("\t")
        last[output] = (int(end) - int(start)) / 1000.0
    return last


def group(output):
    m = re.match(r"(.*)/CMakeFiles/([^/]+)\.dir/", output)
    if m:
        return f"{m.group(1)}:{m.group(2)}"
    return str(Path(output).parent)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build")
    ap.add_argument("--under", default="", help="only outputs under this folder of the build")
    ap.add_argument("--top", type=int, default=0, help="also the N slowest steps")
    args = ap.parse_args()
    known = current(args.build)
    last = {o: s for o, s in steps(args.build).items() if o.startswith(args.under) and o in known}
    sums, counts = {}, {}
    for output, seconds in last.items():
        g = group(output)
        sums[g] = sums.get(g, 0.0) + seconds
        counts[g] = counts.get(g, 0) + 1
    for g in sorted(sums, key=lambda g: -sums[g]):
        print(f"{sums[g]:9.1f} s {counts[g]:5d} steps  {g}")
    compiles = sum(s for o, s in last.items() if o.endswith(".o"))
    print(f"{sum(sums.values()):9.1f} s {len(last):5d} steps  in all ({compiles:.1f} s compiling objects)")
    if args.top:
        for output in sorted(last, key=lambda o: -last[o])[:args.top]:
            print(f"{last[output]:9.1f} s  {output}")


if __name__ == "__main__":
    main()
