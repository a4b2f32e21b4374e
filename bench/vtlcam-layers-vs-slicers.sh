#!/usr/bin/env bash
# Slices PrusaSlicer's M3x10 screw and torus, and the screw Loop-subdivided
# to 248k triangles, into layers of 0.2 with two walls of 0.4 and
# rectilinear infill at a spacing of 0.4, without skirt, brim or support:
# bench/vtlcam_layers_bench (contour connection off and on), CuraEngine 4.13
# (`CuraEngine slice` with the fdmprinter.def.json of Debian's cura package)
# and PrusaSlicer 2.5 (`prusa-slicer --export-gcode`). Each run is one whole
# process under /usr/bin/time on one core (taskset -c $CORE, default 0); the
# benchmark also reports its slicing time alone (offset not included). A
# peer that is not installed is skipped with a message.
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

# Prints the wall time in seconds and the peak memory in MiB of one process.
timed() {
  local out=$work/time.txt
  taskset -c "$core" /usr/bin/time -f '%e %M' -o "$out" "$@" > "$work/stdout.txt" 2>&1 || { echo "failed: $*" >&2; tail -5 "$work/stdout.txt" >&2; echo "- -"; return; }
  awk '{ printf "%s %.0f\n", $1, $2 / 1024 }' "$out"
}

printf '%-10s %-22s %10s %10s %14s\n' part run 'wall s' 'peak MiB' 'slicing ms'
for part in screw torus screw248k; do
  case $part in
    screw) stl=$shapes/M3x10_screw.stl ;;
    torus) stl=$shapes/torus.stl ;;
    screw248k) stl=$work/screw248k.stl ;;
  esac
  [ -f "$stl" ] || { echo "$part: $stl is missing: skipped"; continue; }
  for mode in separate connect; do
    read -r wall mib < <(timed "$bench" --benchmark_filter="^Layers/$part/$mode\$" --benchmark_min_time=0 --benchmark_format=csv)
    ms=$(awk -F, -v n="\"Layers/$part/$mode\"" '$1 == n { print $3 }' "$work/stdout.txt")
    printf '%-10s %-22s %10s %10s %14s\n' "$part" "korvelle $mode" "$wall" "$mib" "${ms:--}"
  done
  if [ -n "$cura" ]; then
    read -r wall mib < <(timed "$cura" slice -j "$curadef" -s layer_height=0.2 -s layer_height_0=0.2 \
      -s wall_line_count=2 -s wall_line_width_0=0.4 -s wall_line_width_x=0.4 -s line_width=0.4 \
      -s infill_pattern=lines -s infill_line_distance=0.4 -s infill_line_width=0.4 -s top_layers=0 \
      -s bottom_layers=0 -s adhesion_type=none -s support_enable=false -s skirt_line_count=0 \
      -l "$stl" -o "$work/cura.gcode")
    printf '%-10s %-22s %10s %10s %14s\n' "$part" "CuraEngine" "$wall" "$mib" -
  fi
  if [ -n "$prusa" ]; then
    read -r wall mib < <(timed "$prusa" --export-gcode --layer-height 0.2 --first-layer-height 0.2 \
      --perimeters 2 --extrusion-width 0.4 --nozzle-diameter 0.4 --fill-pattern rectilinear \
      --fill-density 100% --top-solid-layers 0 --bottom-solid-layers 0 --skirts 0 --brim-width 0 \
      -o "$work/prusa.gcode" "$stl")
    printf '%-10s %-22s %10s %10s %14s\n' "$part" "prusa-slicer" "$wall" "$mib" -
  fi
done
uptime
