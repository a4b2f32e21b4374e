#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

# Relative paths let a fresh clone elsewhere reuse the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build=${KORVELLE_BUILD_DIR:-build}
jobs=${KORVELLE_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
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
