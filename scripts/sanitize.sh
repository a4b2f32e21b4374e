#!/usr/bin/env bash
# Builds the project with the address and undefined-behaviour sanitizers into
# a folder of its own (the normal build stays untouched) and runs the whole
# suite the way ./test.sh runs it. Leaks are reported at each test program's
# exit; only the leaks listed in tests/sanitize/lsan.supp (third-party ones,
# and the kinematic world's models kept until the end) are forgiven. Exits
# non-zero when any test fails or any sanitizer reports.
#
#   scripts/sanitize.sh [ctest arguments...]
#
# KORVELLE_ASAN_BUILD_DIR  build folder (default build-asan)
# KORVELLE_JOBS            build and test jobs (default: the processors)
# KORVELLE_ASAN_BUILD_ONLY set to 1 to build without running the suite
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
./scripts/install-deps.sh

build=${KORVELLE_ASAN_BUILD_DIR:-build-asan}
case $build in /*) ;; *) build=$root/$build ;; esac
jobs=${KORVELLE_JOBS:-$(nproc)}

# g++ 12 miscompiles with -fsanitize=bounds (a loop index read back as a
# stack address after an exception was caught), and "undefined" includes it:
# it is taken out by name. -O1 and line tables (-g1) keep the build short and
# the stack traces exact.
sanitize="-fsanitize=address,undefined -fno-sanitize=bounds -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" \
  -DCMAKE_MODULE_LINKER_FLAGS="$sanitize" -DKORVELLE_TEST_TIMEOUT=1500 >/dev/null
# The build runs a tool of ours (the model library's generator): its
# third-party leaks are forgiven as the tests' are.
supp=$root/tests/sanitize
# (Unwound in full, so that the suppressions can name the library's frames.)
ASAN_OPTIONS=fast_unwind_on_malloc=0 LSAN_OPTIONS=suppressions=$supp/lsan.supp:print_suppressions=0 \
  cmake --build "$build" -j "$jobs"
[ "${KORVELLE_ASAN_BUILD_ONLY:-0}" = 1 ] && exit 0

# Libraries unloaded at exit (the GL driver) would leave leak reports with
# frames no one can name: the tests run with unloading turned off.
cc -shared -fPIC -O2 "$supp/keep_loaded.c" -o "$build/libkeep_loaded.so"
export LD_PRELOAD=$build/libkeep_loaded.so
# Every report ends its program with a failing exit code, so each finding is a
# failed test. Allocations are unwound in full (third-party libraries are
# built without frame pointers), so that a leak shows who asked for it, but
# only their innermost twelve frames: the suppressions name the libraries'
# own allocating frames, which lie within them, and each frame more costs
# every allocation (one window test that generates a path took 786 s with
# thirty frames, 496 s with sixteen, 298 s with ten).
# A huge allocation is a report too, not a null pointer the code might take in
# its stride (allocator_may_return_null stays off).
# A report ends its program with an exit code of its own: the sanitizers'
# default, 1, is an exit code the real program gives itself (a failed replay
# script, no display), and the tests that expect it would pass on a report.
sanitizer_exit=86
export ASAN_OPTIONS=exitcode=$sanitizer_exit:detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:fast_unwind_on_malloc=0:malloc_context_size=12:verify_asan_link_order=0
export UBSAN_OPTIONS=exitcode=$sanitizer_exit:print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp
# Each program lists the suppressions it used (kept in ctest's log of every
# test, passed or not), so the run can say which entries are still needed.
export LSAN_OPTIONS=exitcode=$sanitizer_exit:suppressions=$supp/lsan.supp:print_suppressions=1
export KORVELLE_TEST_OWN_DISPLAY=1

cd "$build"
rm -f sanitize.log sanitize-rerun.log sanitize-tests.log
screen=(-a -s "-screen 0 1280x800x24")
# A session bus of the run's own (see session-bus.conf): without one, libdbus
# would fork inside the instrumented programs and the child would hang.
bus=(dbus-run-session --config-file="$supp/session-bus.conf" --)
rc=0
"${bus[@]}" xvfb-run "${screen[@]}" ctest --output-on-failure -j "$jobs" "$@" >sanitize.log 2>&1 || rc=$?
grep -E 'tests passed|tests failed out of' sanitize.log || true
# (A rerun writes ctest's log anew.)
cp Testing/Temporary/LastTest.log sanitize-tests.log
if [ "$rc" -ne 0 ]; then
  # As in ./test.sh: a test that passes alone failed only under the load of
  # the parallel run. A sanitizer report counts whenever it appears.
  echo "Running the failed tests again, one at a time:"
  rc=0
  "${bus[@]}" xvfb-run "${screen[@]}" ctest --rerun-failed --output-on-failure -j 1 >sanitize-rerun.log 2>&1 || rc=$?
  grep -E 'tests passed|tests failed out of' sanitize-rerun.log || true
  grep -E '^\s+[0-9]+ - ' sanitize-rerun.log || true
  cat Testing/Temporary/LastTest.log >>sanitize-tests.log
fi
# The leak suppressions that forgave something, with the number of programs
# each did so in; an entry of lsan.supp missing here was needed by no test.
echo "leak suppressions used (programs, entry):"
awk '/^Suppressions used:/ { on = 1; next }
     on && /^-+$/ { on = 0; next }
     on && $1 ~ /^[0-9]+$/ && $2 ~ /^[0-9]+$/ { print $3 }' sanitize-tests.log |
  sort | uniq -c | sort -rn || true
reports=$(cat sanitize.log sanitize-rerun.log 2>/dev/null | grep -cE '^==[0-9]+==ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' || true)
echo "sanitizer reports: $reports (logs: $build/sanitize.log, $build/sanitize-rerun.log)"
if [ "$reports" -ne 0 ]; then
  # Each report with its first frame in the project's sources, to start from.
  # Frames name their files by absolute path, through the build folder where
  # the compiler cache made the paths relative ("<build>/../src/..."), or
  # relative to the folder a third party was built in. (head closes the pipe
  # early; that is no failure of its own.)
  cat sanitize.log sanitize-rerun.log 2>/dev/null | awk -v root="$root/" -v build="$build/" '
    function ours(line,   i, file) {
      # "#3 0x... in function file:line:column"; the function may hold spaces
      i = match(line, / [^ ]+$/)
      if (!i) return 0
      file = substr(line, i + 1)
      if (file !~ /^\//) file = build file
      while (sub(/\/[^\/]+\/\.\.\//, "/", file)) {}
      return index(file, root "src/") == 1 || index(file, root "tests/") == 1
    }
    /^==[0-9]+==ERROR: (AddressSanitizer|LeakSanitizer)/ { print; want = !/LeakSanitizer/; next }
    /^(Direct|Indirect) leak of|runtime error:/ { print; want = 1; next }
    /^SUMMARY:/ { want = 0 }
    want && /^ *#[0-9]+ / && ours($0) { print; want = 0 }
  ' | head -n 60 || true
  exit 1
fi
exit "$rc"
