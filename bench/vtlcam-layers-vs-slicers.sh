#!/usr/bin/env bash
# Slices PrusaSlicer's M3x10 screw and torus, and the screw Loop-subdivided
# to 248k triangles, into layers of 0.2 with two walls of 0.4 and
# rectilinear infill at a spacing of 0.4, without skirt, brim or support:
# bench/vtlcam_layers_bench (contour connection off and on), CuraEngine 4.13
# (`CuraEngine slice` with the fdmprinter.def.json of Debian's cura package)
# and PrusaSlicer 2.5 (`prusa-slicer --export-gcode`). Each run is one whole
# process under /usr/bin/time on one core (taskset -c $CORE, default 0), its
# wall and processor time (user and system) given; the
# benchmark also reports its slicing time alone (offset not included). A
# peer that is not installed is skipped with a message. The layer counts
# are the answers compared: each peer's G-code must have as many layers as
# ours, within one (a plane at the slab's top or at its middle may add or
# drop the last layer of a part whose height is no multiple of 0.2); the
# script fails at its end when one does not.
#
# Then the plane-layer creator's whole create() on a generated 20 mm sphere
# (offset 0.5, layers of 0.2, one wall of 0.4, lines at 0.4; the median of
# ROUNDS runs in one process, default 5, so wall s covers them all) beside
# both peers slicing the same STL with two walls and rectilinear infill, each
# peer run ROUNDS times too (the median wall and processor time, the largest
# peak), all on 2 and on 8 processors (CORES2, default 0-1; CORES8, default
# 0-7).
# The creator's offset and decimation are timed apart by its own timers:
# slicing ms is the rest of create(), offset % their share of it.
#   usage: bench/vtlcam-layers-vs-slicers.sh [build-dir]   (default: build)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
bench=$build/bench/vtlcam_layers_bench
[ -x "$bench" ] || { echo "missing $bench: build the target vtlcam_layers_bench" >&2; exit 2; }
core=${CORE:-0}
shapes=${KORVELLE_PRUSA_DATA:-/usr/share/PrusaSlicer}/shapes
curadefs=${CURA_DEFINITIONS:-/usr/share/cura/resources/definitions}
curadef=$curadefs/fdmprinter.def.json
# Where CuraEngine looks up the extruder train that fdmprinter names.
export CURA_ENGINE_SEARCH_PATH=$curadefs:$curadefs/../extruders
cura=$(command -v CuraEngine || true)
prusa=$(command -v prusa-slicer || true)
[ -n "$cura" ] && [ -f "$curadef" ] || { echo "CuraEngine or $curadef is not installed: skipped"; cura=; }
[ -n "$prusa" ] || echo "prusa-slicer is not installed: skipped"

work=$(mktemp -d "${TMPDIR:-/tmp}/layers-vs-slicers.XXXXXX")
trap 'rm -rf "$work"' EXIT
export KORVELLE_LAYERS_STL_DIR=$work
# Writes screw248k.stl for the peers.
"$bench" --benchmark_filter='^Layers/screw248k/separate$' --benchmark_min_time=0 > /dev/null 2>&1 || true

# Prints the wall time in seconds, the peak memory in MiB and the processor
# time (user and system) in seconds of one process on the processors
# $cores (default $core). On a loaded machine the processor time is the
# steadier figure: time waiting for a shared processor counts only in wall.
timed() {
  local out=$work/time.txt
  taskset -c "${cores:-$core}" /usr/bin/time -f '%e %M %U %S' -o "$out" "$@" > "$work/stdout.txt" 2>&1 || { echo "failed: $*" >&2; tail -5 "$work/stdout.txt" >&2; echo "- - -"; return; }
  awk '{ printf "%s %.0f %.2f\n", $1, $2 / 1024, $3 + $4 }' "$out"
}

# Both peers with two walls of 0.4 and rectilinear infill at 0.4 in layers
# of 0.2, without skirt, brim, support or solid layers, on one STL.
cura_slice() {
  rm -f "$work/cura.gcode"
  timed "$cura" slice -j "$curadef" -s layer_height=0.2 -s layer_height_0=0.2 \
    -s wall_line_count=2 -s wall_line_width_0=0.4 -s wall_line_width_x=0.4 -s line_width=0.4 \
    -s infill_pattern=lines -s infill_line_distance=0.4 -s infill_line_width=0.4 -s top_layers=0 \
    -s bottom_layers=0 -s adhesion_type=none -s support_enable=false -s skirt_line_count=0 \
    -l "$1" -o "$work/cura.gcode"
}
prusa_slice() {
  rm -f "$work/prusa.gcode"
  timed "$prusa" --export-gcode --layer-height 0.2 --first-layer-height 0.2 \
    --perimeters 2 --extrusion-width 0.4 --nozzle-diameter 0.4 --fill-pattern rectilinear \
    --fill-density 100% --top-solid-layers 0 --bottom-solid-layers 0 --skirts 0 --brim-width 0 \
    -o "$work/prusa.gcode" "$1"
}

# The layers in a peer's G-code: CuraEngine marks each with ";LAYER:n",
# PrusaSlicer with ";LAYER_CHANGE".
gcode_layers() {
  grep -c -E '^;(LAYER:-?[0-9]+|LAYER_CHANGE)$' "$work/$1.gcode" || true
}
mismatches=()
# Compares a peer's layer count with ours and prints the verdict.
check_layers() {
  local part=$1 peer=$2 ours=$3 theirs
  theirs=$(gcode_layers "$peer")
  if [ -z "$ours" ] || [ -z "$theirs" ] || [ $(( ours > theirs ? ours - theirs : theirs - ours )) -gt 1 ]; then
    echo "$part: ERROR OCCURRED: $peer gives ${theirs:-no} layers, ours ${ours:-no}"
    mismatches+=("$part $peer")
  else
    echo "$part: $peer gives $theirs layers, ours $ours"
  fi
}

printf '%-10s %-22s %10s %10s %8s %14s\n' part run 'wall s' 'peak MiB' 'cpu s' 'slicing ms'
for part in screw torus screw248k; do
  case $part in
    screw) stl=$shapes/M3x10_screw.stl ;;
    torus) stl=$shapes/torus.stl ;;
    screw248k) stl=$work/screw248k.stl ;;
  esac
  [ -f "$stl" ] || { echo "$part: $stl is missing: skipped"; continue; }
  for mode in separate connect; do
    read -r wall mib cpu < <(timed "$bench" --benchmark_filter="^Layers/$part/$mode\$" --benchmark_min_time=0 --benchmark_format=csv)
    ms=$(awk -F, -v n="\"Layers/$part/$mode\"" '$1 == n { print $3 }' "$work/stdout.txt")
    layers=$(awk -F, -v n="\"Layers/$part/$mode\"" '
      /^name,/ { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); if (h == "layers") col = i } }
      $1 == n && col { printf "%.0f", $col }' "$work/stdout.txt")
    printf '%-10s %-22s %10s %10s %8s %14s\n' "$part" "korvelle $mode" "$wall" "$mib" "$cpu" "${ms:--}"
  done
  if [ -n "$cura" ]; then
    read -r wall mib cpu < <(cura_slice "$stl")
    printf '%-10s %-22s %10s %10s %8s %14s\n' "$part" "CuraEngine" "$wall" "$mib" "$cpu" -
    check_layers "$part" cura "$layers"
  fi
  if [ -n "$prusa" ]; then
    read -r wall mib cpu < <(prusa_slice "$stl")
    printf '%-10s %-22s %10s %10s %8s %14s\n' "$part" "prusa-slicer" "$wall" "$mib" "$cpu" -
    check_layers "$part" prusa "$layers"
  fi
done

# One column of the median row of a case run three times, by its CSV
# header name.
case_value() {
  awk -F, -v n="\"$1_median\"" -v c="$2" '
    /^name,/ { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); if (h == c) col = i } }
    $1 == n && col { print $col }' "$work/stdout.txt"
}
rounds=${ROUNDS:-5}
repeat=(--benchmark_min_time=0 --benchmark_repetitions="$rounds" --benchmark_report_aggregates_only=true --benchmark_format=csv)

# Runs a peer's slicing (cura_slice or prusa_slice) on an STL ROUNDS times
# and prints the median wall time, the largest peak memory and the median
# processor time, as timed prints them; "- - -" when a run failed.
peer_median() {
  local out=$work/rounds.txt r
  : > "$out"
  for ((r = 0; r < rounds; r++)); do
    "$1" "$2" >> "$out"
  done
  if grep -q -- '^-' "$out"; then
    echo "- - -"
    return
  fi
  local wall mib cpu
  wall=$(cut -d' ' -f1 "$out" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  mib=$(cut -d' ' -f2 "$out" | sort -g | tail -1)
  cpu=$(cut -d' ' -f3 "$out" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  echo "$wall $mib $cpu"
}

echo
printf '%-10s %-22s %10s %10s %8s %12s %12s %9s\n' part run 'wall s' 'peak MiB' 'cpu s' 'create ms' 'slicing ms' 'offset %'
for n in 2 8; do
  if [ "$n" = 2 ]; then cores=${CORES2:-0-1}; else cores=${CORES8:-0-7}; fi
  read -r wall mib cpu < <(timed "$bench" --benchmark_filter='^PlaneLayer/sphere20$' "${repeat[@]}")
  create=$(case_value PlaneLayer/sphere20 real_time)
  offset=$(case_value PlaneLayer/sphere20 offset_ms)
  slicing=$(case_value PlaneLayer/sphere20 slicing_ms)
  share=$(awk -v c="${create:-0}" -v o="${offset:-0}" 'BEGIN { if (c > 0) printf "%.0f", 100 * o / c; else print "-" }')
  printf '%-10s %-22s %10s %10s %8s %12.0f %12.0f %9s\n' sphere20 "korvelle plane $n cpu" "$wall" "$mib" "$cpu" \
    "${create:-0}" "${slicing:-0}" "$share"
  stl=$work/sphere20.stl
  [ -f "$stl" ] || { echo "sphere20: $stl was not written: peers skipped"; continue; }
  if [ -n "$cura" ]; then
    read -r wall mib cpu < <(peer_median cura_slice "$stl")
    printf '%-10s %-22s %10s %10s %8s %12s %12s %9s\n' sphere20 "CuraEngine $n cpu" "$wall" "$mib" "$cpu" - - -
  fi
  if [ -n "$prusa" ]; then
    read -r wall mib cpu < <(peer_median prusa_slice "$stl")
    printf '%-10s %-22s %10s %10s %8s %12s %12s %9s\n' sphere20 "prusa-slicer $n cpu" "$wall" "$mib" "$cpu" - - -
  fi
done
unset cores
uptime
if [ ${#mismatches[@]} -gt 0 ]; then
  echo "layer counts differ from the peers': ${mismatches[*]}"
  exit 1
fi
