#!/usr/bin/env bash
# Times the face distance field of the process plug-in at about 10^6 nodes
# (bench/processaddon_fmm_bench: seeding, fast marching, fast sweeping and
# each contour level, per node, with the largest error against the analytic
# distance) and, in the same run, scikit-fmm's skfmm.distance of orders 1
# and 2 on the rectangle's planar grid (the same step and extent, seeded
# from the signed distance to the rectangle's outline). scikit-fmm is
# Debian's python3-scikit-fmm; without it only the field's own figures are
# printed. Goal: seeding and marching together within 2x scikit-fmm's time
# per node. The flat B-spline face has the rectangle's grid too, with the
# metric evaluated at every node. Pin the run to one core for figures that
# compare (both programs inherit it). Both sides count processor time, so
# that a loaded machine's waits count for neither:
#   usage: taskset -c 3 bench/processaddon-fmm-vs-skfmm.sh [build-dir]   (default: build)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
bench=$build/bench/processaddon_fmm_bench
[ -x "$bench" ] || { echo "missing $bench: build the target processaddon_fmm_bench" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/fmm-vs-skfmm.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
QT_QPA_PLATFORM=offscreen "$bench" --benchmark_format=json > "$work/field.json"

python=/usr/bin/python3
"$python" - "$work/field.json" <<'PY'
import json, math, os, sys, time

runs = json.load(open(sys.argv[1]))["benchmarks"]
print("load average after the field: %.1f %.1f %.1f, cores allowed %s" % (os.getloadavg() + (sorted(os.sched_getaffinity(0)),)))
print("%-28s %9s %10s %10s %10s %9s %8s" % ("field", "nodes", "seed ns", "solve ns", "level ns", "error", "h"))
ours = {}
for r in runs:
    name = r["name"].split("/")[0].replace("BM_", "") + " " + r.get("label", "")
    print("%-28s %9d %10.1f %10.1f %10.1f %9.4f %8.4f" % (name, r["nodes"], r["seed_ns_per_node"],
          r["solve_ns_per_node"], r["level_ns_per_node"], r["largest_error"], r["spatial_h"]))
    ours[name] = r["seed_ns_per_node"] + r["solve_ns_per_node"]

try:
    import numpy as np
    import skfmm
except ImportError:
    print("scikit-fmm not installed (python3-scikit-fmm): no peer figures")
    sys.exit(0)

# The rectangle's grid as the field lays it: step tolerance / 10 on a plane,
# two nodes of margin round the parameter bounds.
h = 0.707 / 10
i = np.arange(math.floor(0 / h) - 2, math.floor(100 / h) + 3)
j = np.arange(math.floor(0 / h) - 2, math.floor(50 / h) + 3)
u, v = np.meshgrid(i * h, j * h)
phi = np.minimum(np.minimum(u, 100 - u), np.minimum(v, 50 - v))
nodes = phi.size
exact = phi
print()
print("%-28s %9s %10s %10s %9s" % ("peer", "nodes", "ns/node", "ratio", "error"))
for order in (1, 2):
    best = float("inf")
    for _ in range(3):
        start = time.thread_time()
        d = skfmm.distance(phi, dx=h, order=order)
        best = min(best, time.thread_time() - start)
    inside = exact > 2 * h
    error = float(np.max(np.abs(d[inside] - exact[inside])))
    per = best / nodes * 1e9
    for name in ("FastMarching rectangle", "FastMarching bspline", "FastSweeping rectangle", "FastSweeping bspline"):
        if name in ours:
            print("%-28s %9d %10.1f %10.2f %9.4f   (%s seed+solve / skfmm)" % ("skfmm order %d" % order, nodes, per,
                  ours[name] / per, error, name))
PY
