#!/usr/bin/env bash
# The cone segment's queries beside the sphere's on the same inputs
# (bench/vtlcam_contact_bench, ConeQueries rows), measured two ways:
#  - time: every row on one core (taskset -c $CORE, default 1), REPS
#    repetitions (default 15) in random interleaving; the median ns per query
#    and the least, which other work on a shared machine can only raise;
#  - counts: one pass of each row under callgrind with branch simulation,
#    instructions and mispredicted conditional branches per query, which do
#    not move with the machine's load.
# Prints one line per slot: cone and sphere, and cone / sphere, for both.
#   usage: bench/vtlcam-cone-ratios.sh [build-dir]   (default: build)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
bench=$build/bench/vtlcam_contact_bench
[ -x "$bench" ] || { echo "missing $bench: build the target vtlcam_contact_bench" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed (scripts/install-deps.sh)" >&2; exit 2; }
core=${CORE:-1}
reps=${REPS:-15}
rows='^ConeQueries/slot[0-9]+_[a-z_]+/(cone|sphere)$'

work=$(mktemp -d "${TMPDIR:-/tmp}/cone-ratios.XXXXXX")
trap 'rm -rf "$work"' EXIT

taskset -c "$core" "$bench" --benchmark_filter="$rows" --benchmark_repetitions="$reps" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.1 --benchmark_format=json > "$work/time.json" 2> "$work/time.err"

# Every row's pass is its own function (ConePass<cone?, query>), run once.
valgrind --tool=callgrind --branch-sim=yes --callgrind-out-file="$work/cg.out" --toggle-collect='*ConePass*' \
  "$bench" --benchmark_filter="$rows" --benchmark_min_time=0 > /dev/null 2> "$work/cg.err"
callgrind_annotate --inclusive=yes "$work/cg.out" > "$work/cg.txt" 2> /dev/null

python3 - "$work/time.json" "$work/cg.txt" <<'PY'
import json, re, statistics, sys
queries = 4096
slots = {"PointQuery": "slot1_point", "LineQuery": "slot2_line", "PlaneDistanceQuery": "slot3_plane_distance",
         "RadiusQuery": "slot7_radius", "RayQuery": "slot8_ray", "PlaneQuery": "slot9_plane",
         "SupportQuery": "slot10_support", "SideQuery": "slot11_side"}
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration":
        slot, shape = b["run_name"].split("/")[1:3]
        runs.setdefault((slot, shape), []).append(b["per_query"] * 1e9)
ns = {key: (statistics.median(v), min(v)) for key, v in runs.items()}
counts = {}
for line in open(sys.argv[2]):
    m = re.search(r"ConePass<(true|false), &\(anonymous namespace\)::(\w+)>", line)
    if not m or m.group(2) not in slots:
        continue
    # Ir Bc Bcm Bi Bim, each "count (share)", or "." for none.
    cells = re.findall(r"([\d,]+) \([^)]*\)|(?<!\S)(\.)(?!\S)", line[:m.start()])
    n = [int(a.replace(",", "")) if a else 0 for a, _ in cells]
    counts[(slots[m.group(2)], "cone" if m.group(1) == "true" else "sphere")] = (n[0], n[2])
print(f"{'slot':22} {'median ns cone':>14} {'sphere':>7} {'ratio':>6}   {'least ns cone':>13} {'sphere':>7} {'ratio':>6}"
      f"   {'instr cone':>10} {'sphere':>7} {'ratio':>6}   {'misses cone':>11} {'sphere':>7}")
for slot in slots.values():
    c, s = ns.get((slot, "cone")), ns.get((slot, "sphere"))
    ic, isp = counts.get((slot, "cone")), counts.get((slot, "sphere"))
    if c is None or s is None or ic is None or isp is None:
        continue
    print(f"{slot:22} {c[0]:14.1f} {s[0]:7.1f} {c[0] / s[0]:6.2f}   {c[1]:13.1f} {s[1]:7.1f} {c[1] / s[1]:6.2f}"
          f"   {ic[0] / queries:10.1f} {isp[0] / queries:7.1f} {ic[0] / isp[0]:6.2f}"
          f"   {ic[1] / queries:11.2f} {isp[1] / queries:7.2f}")
PY
