#!/usr/bin/env bash
# Times the face distance field of the process plug-in at about 10^6 nodes
# (bench/processaddon_fmm_bench: seeding, fast marching, fast sweeping and
# each contour level, per node, with the largest error against the analytic
# distance) and, in the same run, scikit-fmm's skfmm.distance of orders 1
# and 2 on the rectangle's planar grid (the same step and extent, seeded
# from the signed distance to the rectangle's outline). scikit-fmm is
# Debian's python3-scikit-fmm; without it only the field's own figures are
# printed. The rectangle's marched values are compared with scikit-fmm's
# node by node, and the script fails when they differ by more than a step
# or a case of the field failed its own check. Goal: seeding and marching together within 2x scikit-fmm's time
# per node. Each field's digest (of its values' bits) is printed, to hold a
# faster solver to the same field. The flat B-spline face has the rectangle's grid too, with the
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
KORVELLE_FMM_FIELD="$work/rectangle.bin" QT_QPA_PLATFORM=offscreen "$bench" --benchmark_format=json > "$work/field.json"

python=/usr/bin/python3
"$python" - "$work/field.json" "$work/rectangle.bin" <<'PY'
import json, math, os, struct, sys, time

runs = json.load(open(sys.argv[1]))["benchmarks"]
failed = [r["name"] for r in runs if r.get("error_occurred")]
print("load average after the field: %.1f %.1f %.1f, cores allowed %s" % (os.getloadavg() + (sorted(os.sched_getaffinity(0)),)))
print("%-28s %9s %10s %10s %10s %9s %8s %9s" % ("field", "nodes", "seed ns", "solve ns", "level ns", "error", "h", "digest"))
ours = {}
for r in runs:
    if r.get("error_occurred"):
        print("%-28s ERROR OCCURRED: %s" % (r["name"], r.get("error_message", "")))
        continue
    name = r["name"].split("/")[0].replace("BM_", "") + " " + r.get("label", "")
    print("%-28s %9d %10.1f %10.1f %10.1f %9.4f %8.4f  %08x" % (name, r["nodes"], r["seed_ns_per_node"],
          r["solve_ns_per_node"], r["level_ns_per_node"], r["largest_error"], r["spatial_h"], int(r.get("digest", 0))))
    ours[name] = r["seed_ns_per_node"] + r["solve_ns_per_node"]

try:
    import numpy as np
    import skfmm
except ImportError:
    print("scikit-fmm not installed (python3-scikit-fmm): no peer figures")
    sys.exit(1 if failed else 0)

# The rectangle's grid as the field lays it: step tolerance / 10 on a plane,
# two nodes of margin round the parameter bounds.
h = 0.707 / 10
i = np.arange(math.floor(0 / h) - 2, math.floor(100 / h) + 3)
j = np.arange(math.floor(0 / h) - 2, math.floor(50 / h) + 3)
u, v = np.meshgrid(i * h, j * h)
phi = np.minimum(np.minimum(u, 100 - u), np.minimum(v, 50 - v))
nodes = phi.size
exact = phi
with open(sys.argv[2], "rb") as f:
    imin, imax, jmin, jmax = struct.unpack("4i", f.read(16))
    (field_h,) = struct.unpack("d", f.read(8))
    ours_field = np.frombuffer(f.read(), dtype=np.float64).reshape(jmax - jmin + 1, imax - imin + 1)
if ours_field.shape != phi.shape or abs(field_h - h) > 1e-12 or imin != i[0] or jmin != j[0]:
    print("ERROR OCCURRED: the field's grid (%d..%d x %d..%d, h %.6f) is not the peer's (%d..%d x %d..%d, h %.6f)"
          % (imin, imax, jmin, jmax, field_h, i[0], i[-1], j[0], j[-1], h))
    sys.exit(1)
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
    # The same answers: the field's marched values beside the peer's on the
    # same nodes. Both are first-order (or better) schemes seeded from the
    # exact distance near the outline, so away from it they may differ by
    # the sum of their errors, each under half a step here: one step.
    gap = float(np.max(np.abs(d[inside] - ours_field[inside])))
    verdict = "ok" if gap <= h else "ERROR OCCURRED: beyond the tolerance %.4f" % h
    print("%-28s largest difference from FastMarching rectangle %.4f  %s" % ("skfmm order %d" % order, gap, verdict))
    if gap > h:
        failed.append("skfmm order %d" % order)
    for name in ("FastMarching rectangle", "FastMarching bspline", "FastSweeping rectangle", "FastSweeping bspline"):
        if name in ours:
            print("%-28s %9d %10.1f %10.2f %9.4f   (%s seed+solve / skfmm)" % ("skfmm order %d" % order, nodes, per,
                  ours[name] / per, error, name))
if failed:
    print("failed: " + ", ".join(failed))
    sys.exit(1)
PY
