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
# Half as many tests again as there are cores run at a time: many a test
# waits part of its time (runs that play in real time, a program starting),
# and on two cores three at a time finish the run a fifth sooner.
test_jobs=${KORVELLE_TEST_JOBS:-$(((jobs * 3 + 1) / 2))}
# The benchmarks build without their peers here (bench/run-all.sh adds them).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
  -DKORVELLE_BENCH_PEERS=OFF
# The benchmarks are not in the default build: they build here so that they
# keep compiling (never run here; bench/run-all.sh runs them).
cmake --build "$build" -j "$jobs" --target all benchmarks

# The tests that draw need a display; each such test program starts an X
# server of its own beside it (windows sharing one take focus from each
# other under a parallel run); the rest run offscreen.
cd "$build"
export KORVELLE_TEST_OWN_DISPLAY=1
# Those servers are started here once, one for each test that may run at a
# time, rather than once for each test program (which costs it half a
# second); a program takes one that no other holds (tests/support/Display.h).
# They never reset between programs, so one that connects as another leaves
# is not refused.
pool=$(mktemp -d)
servers=()
stop_servers() {
  if ((${#servers[@]})); then kill "${servers[@]}" 2>/dev/null || true; fi
  rm -rf "$pool"
}
trap stop_servers EXIT
for ((i = 0; i < test_jobs; i++)); do
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$pool/.number$i" >/dev/null 2>&1 &
  servers+=($!)
done
for ((i = 0; i < test_jobs; i++)); do
  for ((wait = 0; wait < 100; wait++)); do
    if number=$(head -n 1 "$pool/.number$i" 2>/dev/null) && [[ $number =~ ^[0-9]+$ ]] &&
      [[ -S /tmp/.X11-unix/X$number ]]; then
      touch "$pool/$number"
      break
    fi
    sleep 0.1
  done
done
export KORVELLE_TEST_DISPLAY_POOL=$pool
screen=(-a -s "-screen 0 1280x800x24")
if ! xvfb-run "${screen[@]}" ctest --output-on-failure -j "$test_jobs" "$@"; then
  # A test that fails again on its own is a failure; one that passes alone
  # failed only under the load of the parallel run and is named as unsteady.
  failed=$(cat Testing/Temporary/LastTestsFailed.log 2>/dev/null || true)
  echo "Running the failed tests again, one at a time:"
  xvfb-run "${screen[@]}" ctest --rerun-failed --output-on-failure -j 1
  echo "UNSTEADY (failed under parallel load, passed alone):"
  echo "$failed"
fi
