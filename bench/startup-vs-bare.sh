#!/usr/bin/env bash
# Warm start-up to the first frame: korvelle beside a bare Qt Quick window
# (bench/startup_bare), side by side in one run. Each program prints the wall
# clock of its first frame and quits (korvelle under KORVELLE_FIRST_FRAME_EXIT);
# the time is from just before the process is started. One untimed warm-up
# run each, then ROUNDS (default 5) rounds taking turns; prints each median
# and the ratio. With a second build folder (an earlier build), its korvelle
# is timed in the same rounds, so before and after are measured side by side.
# With STEPS=1, korvelle then runs ROUNDS more times printing its start-up
# stamps (KORVELLE_STARTUP_STAMPS), and the median time from the start of the
# process to the end of each step is printed: where the time goes.
#   usage: bench/startup-vs-bare.sh [build-dir [earlier-build-dir]]   (default: build)
# Needs a display; without one it runs itself under xvfb-run.
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

build=$(cd "${1:-build}" && pwd)
programs=("korvelle=$build/bin/korvelle" "bare=$build/bench/startup_bare")
if [ -n "${2:-}" ]; then
  programs+=("earlier=$(cd "$2" && pwd)/bin/korvelle")
fi
for entry in "${programs[@]}"; do
  [ -x "${entry#*=}" ] || { echo "missing ${entry#*=}: build the targets korvelle and startup_bare" >&2; exit 2; }
done
rounds=${ROUNDS:-5}

# Homes of their own: settings, the seeded library and Qt's QML cache stay
# between the runs (warm) and out of the user's. One home per program: two
# builds of korvelle share the QML files' names, and in one cache each
# build's compiled files would be thrown out by the other's runs.
homes=$(mktemp -d "${TMPDIR:-/tmp}/startup-vs-bare.XXXXXX")
trap 'rm -rf "$homes"' EXIT
for entry in "${programs[@]}"; do
  mkdir "$homes/${entry%%=*}"
done
# Runs a command with the home of the program named first.
in_home() {
  local home=$homes/$1
  shift
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache "$@"
}
export KORVELLE_FIRST_FRAME_EXIT=1

# Milliseconds from the start of the process to its first frame, for the
# program named first (its home) at the path given second.
first_frame_ms() {
  local start stamp
  start=$(date +%s%N)
  # The run's messages are kept until the next run: a run that shows no frame
  # prints its last ones (a window asked to draw again says so).
  stamp=$(in_home "$1" timeout 60 "$2" 2>"$homes/$1.err" | sed -n 's/^first-frame \([0-9]*\)$/\1/p' | head -1)
  [ -n "$stamp" ] || { echo "no first frame from $2; its last messages:" >&2; tail -n 20 "$homes/$1.err" >&2; return 1; }
  echo $(( (stamp - start) / 1000000 ))
}

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

declare -A times
for entry in "${programs[@]}"; do
  first_frame_ms "${entry%%=*}" "${entry#*=}" >/dev/null
done
for ((round = 1; round <= rounds; round++)); do
  for entry in "${programs[@]}"; do
    times[${entry%%=*}]+="$(first_frame_ms "${entry%%=*}" "${entry#*=}") "
  done
done

declare -A medians
for entry in "${programs[@]}"; do
  name=${entry%%=*}
  medians[$name]=$(tr ' ' '\n' <<<"${times[$name]}" | sed '/^$/d' | median)
  printf '%-9s %6s ms   (runs: %s)\n' "$name" "${medians[$name]}" "${times[$name]% }"
done
awk -v k="${medians[korvelle]}" -v b="${medians[bare]}" 'BEGIN {printf "korvelle / bare: %.2f\n", k / b}'
if [ -n "${medians[earlier]:-}" ]; then
  awk -v e="${medians[earlier]}" -v b="${medians[bare]}" 'BEGIN {printf "earlier / bare:  %.2f\n", e / b}'
fi

# Where korvelle's time goes: each step's end, in milliseconds from the start.
if [ "${STEPS:-0}" = 1 ]; then
  steps=$(mktemp "${TMPDIR:-/tmp}/startup-steps.XXXXXX")
  for ((round = 1; round <= rounds; round++)); do
    start=$(date +%s%N)
    KORVELLE_STARTUP_STAMPS=1 in_home korvelle timeout 60 "$build/bin/korvelle" 2>&1 >/dev/null \
      | awk -v s="$start" '/^stamp / {printf "%s %d %d\n", $2, NR, ($3 - s) / 1000000}' >>"$steps" || true
  done
  echo "korvelle's steps (median ms from the start of the process to the step's end):"
  # In the order the steps first came; the plug-ins' own steps are left out.
  awk '$1 !~ /^(loaded|initialized|extended):/ || $1 == "extended:Core" {
         if (!($1 in order)) { order[$1] = $2; names[++n] = $1 } times[$1] = times[$1] " " $3 }
       END { for (i = 1; i <= n; ++i) print names[i], times[names[i]] }' "$steps" \
    | while read -r name values; do
        printf '  %-16s %6s ms\n' "$name" "$(tr ' ' '\n' <<<"$values" | sed '/^$/d' | median)"
      done
  rm -f "$steps"
fi
