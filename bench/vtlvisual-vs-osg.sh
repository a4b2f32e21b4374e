#!/bin/sh
# Frame times of the 3D view beside OpenSceneGraph's viewer (osgviewer of
# Debian's openscenegraph, an optional peer used only here) drawing the same
# STL files along the same camera path: about one million triangles, the
# camera orbiting as the view's benchmark turns it, frame to frame with
# glFinish. Fails when the two do not draw the same: the triangles loaded
# and their box, and the triangles drawn from the first camera and, at
# most, along the path (tolerances below). Run both under one X server:
#   xvfb-run -a -s "-screen 0 1280x800x24" bench/vtlvisual-vs-osg.sh [build-folder]
set -eu
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

KORVELLE_RESOURCES=${KORVELLE_RESOURCES:-$build/bin/resource.zip} KORVELLE_BENCH_EXPORT="$work/stl" "$build/bench/vtlvisual_bench" --benchmark_filter=OrbitFrames --benchmark_format=json >"$work/ours.json"
python3 - "$work/ours.json" <<'PY'
import json, sys
b = json.load(open(sys.argv[1]))["benchmarks"][0]
if "error_message" in b:
    sys.exit("vtlvisual_bench: " + b["error_message"])
print("vtlvisual_bench: frame interval median %.1f ms, p95 %.1f ms; the view's own frame cost median %.1f ms"
      % (b["median_ms"], b["p95_ms"], b.get("cost_median_ms", 0)))
PY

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
# What the viewer loads, written out with the placements applied: its
# triangles and their box.
osgconv "$work"/osg/*.osgb "$work/loaded.obj" >/dev/null 2>&1
awk '$1 == "v" { if (!n++) { x0 = x1 = $2; y0 = y1 = $3; z0 = z1 = $4 }
                 if ($2 < x0) x0 = $2; if ($2 > x1) x1 = $2; if ($3 < y0) y0 = $3; if ($3 > y1) y1 = $3
                 if ($4 < z0) z0 = $4; if ($4 > z1) z1 = $4 }
     $1 == "f" { f += NF - 3 }
     END { print f, x0, y0, z0, x1, y1, z1 }' "$work/loaded.obj" >"$work/loaded.txt"
rm -f "$work/loaded.obj"

# The view's camera of every frame (time, eye, orientation) is the viewer's
# path, and its vertical field of view the viewer's (which osgviewer takes
# from the screen's height and distance), so both draw the same views.
awk '{ print $1, $2, $3, $4, $5, $6, $7, $8 }' "$work/stl/frames.txt" >"$work/orbit.path"
screen_height=$(python3 -c '
import json, math, sys
b = json.load(open(sys.argv[1]))["benchmarks"][0]
print("%.9f" % (2 * math.tan(math.radians(b["vertical_fov_deg"]) / 2)))' "$work/ours.json")
run_ms=$(awk 'END { printf "%d", $1 * 1000 }' "$work/orbit.path")

cc -shared -fPIC -O2 -o "$work/stamps.so" "$here/glx_frame_stamps.c" -ldl
KORVELLE_FRAME_STAMPS="$work/osg_stamps.txt" KORVELLE_RUN_MS="$run_ms" OSG_RUN_FRAME_COUNT=100000 \
    OSG_WINDOW="0 0 1280 800" OSG_SCREEN_DISTANCE=1 OSG_SCREEN_HEIGHT="$screen_height" \
    LD_PRELOAD="$work/stamps.so" osgviewer -p "$work/orbit.path" "$work"/osg/*.osgb >/dev/null 2>&1

python3 - "$work/osg_stamps.txt" "$work/ours.json" "$work/loaded.txt" <<'PY'
import json, sys
frames = [line.split() for line in open(sys.argv[1])]
if len(frames) < 32:
    sys.exit("osgviewer drew %d frames: nothing to compare" % len(frames))
stamps = [float(f[0]) for f in frames]
drawn = [int(f[1]) for f in frames]
b = json.load(open(sys.argv[2]))["benchmarks"][0]
loaded = open(sys.argv[3]).read().split()
# The first 30 frames upload the meshes; then every frame of the path.
times = sorted([t1 - t0 for t0, t1 in zip(stamps[30:], stamps[31:])])
median = times[len(times) // 2]
p95 = times[min(len(times) - 1, len(times) * 95 // 100)]
print("osgviewer (OpenSceneGraph): median %.1f ms, p95 %.1f ms over %d frames" % (median, p95, len(times)))
print("ratio vtlvisual / osgviewer: median %.2f, p95 %.2f" % (b["median_ms"] / median, b["p95_ms"] / p95))

failed = []
def check(what, ours, theirs, tolerance):
    ok = abs(ours - theirs) <= tolerance
    print("%-40s vtlvisual %10g  osgviewer %10g  (tolerance %g)%s"
          % (what, ours, theirs, tolerance, "" if ok else "  DIFFERENT"))
    if not ok:
        failed.append(what)
# Both read the same files: the same triangles, and their box to float
# rounding (the box is about 5,000 mm across).
check("triangles loaded", b["stl_triangles"], float(loaded[0]), 0)
names = ["box_min_x", "box_min_y", "box_min_z", "box_max_x", "box_max_y", "box_max_z"]
for name, theirs in zip(names, loaded[1:]):
    check(name.replace("_", " "), b[name], float(theirs), 0.01)
# The first camera is the same for both: the same triangles drawn, but for
# the view's own frame axes in its corner (a few hundred triangles, 0.1 %).
first = b["first_triangles_drawn"]
check("triangles drawn from the first camera", first, drawn[0], 0.001 * first)
# Along the path the frames of the two fall at other moments, a few degrees
# apart: the most one frame drew may differ by the parts at the edge of the
# view (9,800 triangles each; 3 %).
most = b["most_triangles_drawn"]
check("most triangles drawn in one frame", most, max(drawn), 0.03 * most)
if failed:
    sys.exit("vtlvisual and osgviewer do not draw the same: " + ", ".join(failed))
PY
