#!/bin/sh
# Frame times of the 3D view beside OpenSceneGraph's viewer (osgviewer of
# Debian's openscenegraph, an optional peer used only here) drawing the same
# STL files: about one million triangles, the camera orbiting, 300 frames,
# frame to frame with glFinish. Run both under one X server:
#   xvfb-run -a -s "-screen 0 1280x800x24" bench/vtlvisual-vs-osg.sh [build-folder]
set -eu
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

KORVELLE_RESOURCES=${KORVELLE_RESOURCES:-$build/bin/resource.zip} KORVELLE_BENCH_EXPORT="$work/stl" "$build/bench/vtlvisual_bench" --benchmark_format=json >"$work/ours.json"
ours=$(python3 -c '
import json, sys
b = json.load(open(sys.argv[1]))["benchmarks"][0]
print("%.1f %.1f %.1f" % (b["median_ms"], b["p95_ms"], b.get("cost_median_ms", 0)))' "$work/ours.json")
echo "vtlvisual_bench: frame interval median $(echo "$ours" | cut -d" " -f1) ms, p95 $(echo "$ours" | cut -d" " -f2) ms; the view's own frame cost median $(echo "$ours" | cut -d" " -f3) ms"

if ! command -v osgviewer >/dev/null 2>&1 || ! command -v osgconv >/dev/null 2>&1; then
    echo "osgviewer not found (apt-get install openscenegraph): OpenSceneGraph not measured"
    exit 0
fi

# One file per placed STL, moved to its place, so the viewer draws as many
# separate meshes as the station holds.
mkdir -p "$work/osg"
i=0
while read -r stl x y z; do
    osgconv -t "$x,$y,$z" "$work/stl/$stl" "$work/osg/p$i.osgb" >/dev/null 2>&1
    i=$((i + 1))
done <"$work/stl/placements.txt"

# The camera orbits about the vertical axis from the 3D view's start eye
# (2000, -2000, 2000), looking at the origin.
python3 - >"$work/orbit.path" <<'PY'
import math
def quat(m):
    # rotation matrix (rows) to quaternion x y z w
    t = m[0][0] + m[1][1] + m[2][2]
    if t > 0:
        s = math.sqrt(t + 1) * 2
        return ((m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, s / 4)
    i = max(range(3), key=lambda k: m[k][k])
    j, k = (i + 1) % 3, (i + 2) % 3
    s = math.sqrt(1 + m[i][i] - m[j][j] - m[k][k]) * 2
    q = [0, 0, 0, 0]
    q[i] = s / 4
    q[j] = (m[j][i] + m[i][j]) / s
    q[k] = (m[k][i] + m[i][k]) / s
    q[3] = (m[k][j] - m[j][k]) / s
    return tuple(q)
def norm(v):
    l = math.sqrt(sum(c * c for c in v))
    return [c / l for c in v]
def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
r, h = math.hypot(2000, 2000), 2000
for n in range(361):
    a = math.radians(-45 + n)
    eye = [r * math.cos(a), r * math.sin(a), h]
    z = norm(eye)                      # the camera looks along -z
    x = norm(cross([0, 0, 1], z))
    y = cross(z, x)
    m = [[x[0], y[0], z[0]], [x[1], y[1], z[1]], [x[2], y[2], z[2]]]
    print(n * 0.05, *eye, *quat(m))
PY

cc -shared -fPIC -O2 -o "$work/stamps.so" "$here/glx_frame_stamps.c" -ldl
KORVELLE_FRAME_STAMPS="$work/osg_stamps.txt" OSG_RUN_FRAME_COUNT=332 OSG_WINDOW="0 0 1280 800" \
    LD_PRELOAD="$work/stamps.so" osgviewer -p "$work/orbit.path" "$work"/osg/*.osgb >/dev/null 2>&1

python3 - "$work/osg_stamps.txt" "$ours" <<'PY'
import sys
stamps = [float(line) for line in open(sys.argv[1])]
# The first 30 frames upload the meshes; then 300 frame-to-frame times.
times = sorted([b - a for a, b in zip(stamps[30:], stamps[31:])][:300])
median = times[len(times) // 2]
p95 = times[min(len(times) - 1, len(times) * 95 // 100)]
ours_median, ours_p95, ours_cost = (float(v) for v in sys.argv[2].split())
print("osgviewer (OpenSceneGraph): median %.1f ms, p95 %.1f ms over %d frames" % (median, p95, len(times)))
print("ratio vtlvisual / osgviewer: median %.2f, p95 %.2f" % (ours_median / median, ours_p95 / p95))
PY
