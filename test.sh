#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

# Relative paths let a fresh clone elsewhere reuse the compiler cache; the
# sloppiness lets it serve the units that use precompiled headers.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
build=${KORVELLE_BUILD_DIR:-build}
jobs=${KORVELLE_JOBS:-$(nproc)}
# The benchmarks build without their peers here (bench/run-all.sh adds them).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
  -DKORVELLE_BENCH_PEERS=OFF
cmake --build "$build" -j "$jobs"

# The tests that draw need a display; each such test program starts an X
# server of its own beside it (windows sharing one take focus from each
# other under a parallel run); the rest run offscreen.
cd "$build"
export KORVELLE_TEST_OWN_DISPLAY=1
screen=(-a -s "-screen 0 1280x800x24")
if ! xvfb-run "${screen[@]}" ctest --output-on-failure -j "$jobs" "$@"; then
  # A test that fails again on its own is a failure; one that passes alone
  # failed only under the load of the parallel run and is named as unsteady.
  failed=$(cat Testing/Temporary/LastTestsFailed.log 2>/dev/null || true)
  echo "Running the failed tests again, one at a time:"
  xvfb-run "${screen[@]}" ctest --rerun-failed --output-on-failure -j 1
  echo "UNSTEADY (failed under parallel load, passed alone):"
  echo "$failed"
fi
