#!/usr/bin/env bash
# Runs every program in bench/ once, each case briefly, to its end: the
# benchmark programs of the build (--benchmark_min_time per case) and the
# side-by-side scripts, all under one virtual display. First installs, when
# missing, the Debian packages of the peers and data the benchmarks compare
# against, so that no peer is skipped for want of its package.
#
#   bench/run-all.sh [build-dir]     (default: build)
#
# MIN_TIME (seconds per case, default 0.01), TIMEOUT (seconds per program,
# default 1200), FILTER (a regular expression: only the programs it matches).
# Prints one line per program with its exit code and time, then a summary;
# exits 1 when any failed. Not part of ./test.sh.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd) || exit 2
min_time=${MIN_TIME:-0.01}
limit=${TIMEOUT:-1200}
filter=${FILTER:-.}

# The peers and data the benchmarks read (besides the libraries the build
# links, which scripts/install-deps.sh installs).
peers=(
  # three CAM benchmarks read its test meshes (/usr/share/PrusaSlicer/shapes)
  prusa-slicer
  # the offset benchmark's test mesh (bad-stl-tardis.stl)
  openscad-testing-data
  # the boundary benchmark's STEP input (Idf library models)
  freecad-common
  # bench/ulvar-vs-lua.sh and bench/ulvarc-vs-luac.sh
  lua5.4
  # bench/vtlcam-layers-vs-slicers.sh (CuraEngine and its printer definitions)
  cura-engine cura
  # bench/vtlvisual-vs-osg.sh (osgviewer, osgconv)
  openscenegraph
  # bench/processaddon-fmm-vs-skfmm.sh (scikit-fmm for the system's Python)
  python3-scikit-fmm
  # the display the view benchmarks draw in
  xvfb xauth libgl1-mesa-dri
)
missing=()
for p in "${peers[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq &&
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    { echo "could not install ${missing[*]}" >&2; exit 2; }
fi

# The benchmarks measure beside their peers: a build without them (as
# ./test.sh makes) is reconfigured with them; the benchmarks (not in the
# default build) and the program with its plug-ins (which the start-up
# scripts start) are brought up to date.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
if grep -q '^KORVELLE_BENCH_PEERS:BOOL=OFF' "$build/CMakeCache.txt" 2>/dev/null; then
  cmake -DKORVELLE_BENCH_PEERS=ON "$build" >/dev/null ||
    { echo "could not configure the benchmarks with their peers" >&2; exit 2; }
fi
cmake --build "$build" -j "${KORVELLE_JOBS:-$(nproc)}" --target all benchmarks ||
  { echo "could not build the program and the benchmarks with their peers" >&2; exit 2; }

export KORVELLE_RESOURCES=${KORVELLE_RESOURCES:-$build/bin/resource.zip}
logs=$(mktemp -d "${TMPDIR:-/tmp}/bench-run-all.XXXXXX")
echo "logs in $logs"

# One virtual display for every program, its number chosen by the server as
# it takes it: xvfb-run -a picks a number before its server starts, so two
# runs at once on a shared machine can land on one display, which the first
# to end takes away from the other ("could not connect to display").
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$logs/display" >"$logs/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 100); do
  [ -s "$logs/display" ] || ! kill -0 "$xvfb" 2>/dev/null && break
  sleep 0.1
done
[ -s "$logs/display" ] || { echo "could not start a virtual display (see $logs/xvfb.log)" >&2; exit 2; }
export DISPLAY=":$(head -n 1 "$logs/display")"

# The plane-layer benchmark writes the 20 mm sphere the additive benchmark
# also measures (to $KORVELLE_LAYERS_STL_DIR, a folder of this run's own),
# so it runs first.
export KORVELLE_LAYERS_STL_DIR=${KORVELLE_LAYERS_STL_DIR:-$logs/layers-stl}
mkdir -p "$KORVELLE_LAYERS_STL_DIR"

failed=()
ran=0
# name (the program's, with "#case" for one case of it), then the command
run() {
  local name=$1
  shift
  [[ ${name%%#*} =~ $filter ]] || return 0
  local start=$SECONDS
  timeout --kill-after=30 "$limit" "$@" >"$logs/${name//#/.}.log" 2>&1
  local rc=$?
  ran=$((ran + 1))
  local note=
  [ $rc -eq 124 ] && note=" (timed out after ${limit}s)"
  # A case that reports an error ends the program with 0: count it as failed.
  if [ $rc -eq 0 ] && grep -q "ERROR OCCURRED" "$logs/${name//#/.}.log"; then
    rc=1
    note=" ($(grep -m1 -o "ERROR OCCURRED.*" "$logs/${name//#/.}.log"))"
  fi
  printf '%-36s exit %3d %5ds%s\n' "$name" "$rc" $((SECONDS - start)) "$note"
  [ $rc -eq 0 ] || failed+=("$name")
}

# Programs whose cases cannot share a process (the 3D view's scene exists
# once per process): each case runs in a process of its own.
one_case_per_process=" vtlgui_view_bench vtlvisual_bench "
writes_inputs=" vtlcam_layers_bench "
programs=()
for program in "$build"/bench/*_bench; do
  [[ $writes_inputs == *" $(basename "$program") "* ]] && programs+=("$program")
done
for program in "$build"/bench/*_bench; do
  [[ $writes_inputs == *" $(basename "$program") "* ]] || programs+=("$program")
done
for program in "${programs[@]}"; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  if [[ $one_case_per_process == *" $name "* ]] && [[ $name =~ $filter ]]; then
    n=0
    while read -r case; do
      n=$((n + 1))
      # The case's name as a regular expression of itself.
      pattern=$(printf '%s' "$case" | sed 's/[][\\.^$*+?(){}|]/\\&/g')
      run "$name#$n" "$program" --benchmark_min_time="$min_time" --benchmark_filter="^$pattern\$"
    done < <("$program" --benchmark_list_tests 2>/dev/null)
    continue
  fi
  run "$name" "$program" --benchmark_min_time="$min_time"
done
# A benchmark source whose program the build did not make.
for source in "$here"/*_bench.cpp; do
  name=$(basename "$source" .cpp)
  [[ $name =~ $filter ]] || continue
  [ -x "$build/bench/$name" ] && continue
  printf '%-36s not built\n' "$name"
  failed+=("$name")
done

# The side-by-side scripts, at their smallest sizes.
run ulvar-vs-lua.sh "$here/ulvar-vs-lua.sh" "$build"
run ulvarc-vs-luac.sh "$here/ulvarc-vs-luac.sh" "$build" 10000
run vtlvisual-vs-osg.sh "$here/vtlvisual-vs-osg.sh" "$build"
run vtlcam-layers-vs-slicers.sh env CORE=${CORE:-0} "$here/vtlcam-layers-vs-slicers.sh" "$build"
run startup-vs-bare.sh env ROUNDS=1 "$here/startup-vs-bare.sh" "$build"
run startup-occt-share.sh env ROUNDS=1 "$here/startup-occt-share.sh" "$build"
run processaddon-fmm-vs-skfmm.sh "$here/processaddon-fmm-vs-skfmm.sh" "$build"

echo "ran $ran, failed ${#failed[@]}${failed[*]:+: ${failed[*]}}"
[ ${#failed[@]} -eq 0 ]
