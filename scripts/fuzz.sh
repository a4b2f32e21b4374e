#!/usr/bin/env bash
# Fuzzes every reader of outside input: builds the libFuzzer targets of
# tests/fuzz with clang and the address and undefined-behaviour sanitizers (a
# build of its own; the normal build stays on g++), then runs each target for
# SECONDS (default 60), a few at a time. Exits non-zero when any target finds
# a crash, a leak, a hang or a sanitizer report, naming the target and the
# input that shows it.
#
#   scripts/fuzz.sh [SECONDS]
#
# KORVELLE_FUZZ_BUILD_DIR  build folder (default build-fuzz)
# KORVELLE_FUZZ_JOBS       targets run at once (default 3)
# KORVELLE_FUZZ_TARGETS    space-separated subset of the targets
# KORVELLE_JOBS            build jobs (default: the processors)
# KORVELLE_FUZZ_TIMEOUT    seconds one input may take before it counts as a hang (default 10;
#                          body_load has 20, as the child that loads an opening station's bodies)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: $0 [SECONDS]" >&2
  exit 2
fi
build=${KORVELLE_FUZZ_BUILD_DIR:-build-fuzz}
case $build in /*) ;; *) build=$root/$build ;; esac
jobs=${KORVELLE_FUZZ_JOBS:-3}
per_input=${KORVELLE_FUZZ_TIMEOUT:-10}
all_targets=(sdf_read_string zip_unpack uri_resolve ubin_load ulvar_compile ulvar_scan pcd_read ply_read text_read
  stl_read formula_read coupling_formula step_read iges_read shape_read body_load station_load library_import)
read -r -a targets <<< "${KORVELLE_FUZZ_TARGETS:-${all_targets[*]}}"
# The longest input each target is given. libFuzzer's own limit (4,096 bytes,
# or the longest seed) never reaches what breaks a reader: a chain of
# operators 100 KB long, nesting a few thousand levels deep, an archive of
# many entries. (A seed longer than its limit would be cut short.) The length
# is open from the start (-len_control=0): grown step by step, a run of two
# minutes stays at a few hundred bytes.
declare -A max_len=(
  [ulvar_compile]=262144 [ulvar_scan]=262144 [ubin_load]=131072
  [sdf_read_string]=131072 [zip_unpack]=131072
  [pcd_read]=65536 [ply_read]=65536 [text_read]=65536 [stl_read]=65536
  [formula_read]=16384 [coupling_formula]=16384 [uri_resolve]=4096
  [step_read]=262144 [iges_read]=131072 [shape_read]=131072 [body_load]=131072 [station_load]=131072
  [library_import]=131072
)
# The seconds one input may take, where a target's own limit is not the
# default: the whole load of a body has what an opening station's child has
# (its 4 GB are every target's -rss_limit_mb).
declare -A per_input_seconds=([body_load]=20)

# Dictionaries of words that make an input hostile, spliced in by libFuzzer
# (tests/fuzz/dict): the station document's numbers that are not finite or
# out of reach, quaternions that are no rotation, ids 0 and attachment loops.
declare -A dictionary=([station_load]=station.dict [sdf_read_string]=station.dict)

# What the normal build needs, then clang with libFuzzer, the sanitizer
# runtimes and clang's OpenMP (the point-cloud library uses OpenMP).
./scripts/install-deps.sh
fuzz_packages=(clang-14 libclang-rt-14-dev libomp-14-dev)
missing=()
for p in "${fuzz_packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DKORVELLE_FUZZ=ON >/dev/null
cmake --build "$build" --target $(printf 'fuzz_%s ' "${targets[@]}") -j "${KORVELLE_JOBS:-$(nproc)}"

export ASAN_OPTIONS=detect_leaks=1
# OpenCASCADE is built without frame pointers: the fast unwinder stops in its
# allocator, where no suppression naming its file readers can match. Those
# targets unwind allocations exactly, deep enough to reach the reader's entry.
declare -A asan_extra=([step_read]=:fast_unwind_on_malloc=0:malloc_context_size=16
  [iges_read]=:fast_unwind_on_malloc=0:malloc_context_size=16)
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# known leaks that wait for their fix; everything else is a finding
export LSAN_OPTIONS=suppressions=$root/tests/fuzz/lsan.supp:print_suppressions=0

runs=$build/fuzz-run
pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap 'stop_all; exit 130' INT TERM

# One target: a working corpus seeded from tests/fuzz/corpus (new inputs stay
# in the build folder), artifacts named after the target.
run_target() {
  local target=$1 dir=$runs/$1
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/tmp"
  cp -r "$root/tests/fuzz/corpus/$target/." "$dir/corpus/"
  local rc=0 len=${max_len[$target]:-131072} seed dict=()
  [ -n "${dictionary[$target]:-}" ] && dict=(-dict="$root/tests/fuzz/dict/${dictionary[$target]}")
  seed=$(find "$dir/corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
  [ "${seed:-0}" -gt "$len" ] && len=$seed
  TMPDIR=$dir/tmp ASAN_OPTIONS=$ASAN_OPTIONS${asan_extra[$target]:-} "$build/fuzz/fuzz_$target" "$dir/corpus" \
    -max_total_time="$seconds" -timeout="${per_input_seconds[$target]:-$per_input}" -rss_limit_mb=4096 -detect_leaks=1 -max_len="$len" -len_control=0 \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/" "${dict[@]}" >"$dir/log" 2>&1 || rc=$?
  echo "$rc" >"$dir/rc"
}

echo "Fuzzing ${#targets[@]} targets for ${seconds} s each, ${jobs} at a time; logs in $runs/<target>/log"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$target" &
  pids+=("$!")
done
wait || true
trap - INT TERM

findings=0
printf '\n%-16s %10s %8s %8s  %s\n' target exec/s edges corpus result
for target in "${targets[@]}"; do
  dir=$runs/$target
  rc=$(cat "$dir/rc" 2>/dev/null || echo 1)
  execs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log" | tail -n1)
  last=$(grep -E '^#[0-9]+.*cov: ' "$dir/log" | tail -n1 || true)
  edges=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<< "$last")
  corpus=$(sed -n 's/.*corp: \([0-9]*\)\/.*/\1/p' <<< "$last")
  artifacts=$(find "$dir/artifacts" -type f 2>/dev/null | sort)
  if [ "$rc" -ne 0 ] || [ -n "$artifacts" ]; then
    findings=1
    printf '%-16s %10s %8s %8s  FINDING (exit %s)\n' "$target" "${execs:-?}" "${edges:-?}" "${corpus:-?}" "$rc"
    for a in $artifacts; do echo "    input: $a"; done
    [ -z "$artifacts" ] && echo "    no input saved; see $dir/log"
    grep -m1 -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|fuzz invariant violated' "$dir/log" \
      | sed 's/^/    /' || true
  else
    printf '%-16s %10s %8s %8s  ok\n' "$target" "${execs:-?}" "${edges:-?}" "${corpus:-?}"
  fi
done
exit "$findings"
