#!/usr/bin/env bash
# How much of the plug-ins' loading is OpenCASCADE's: korvelle starts as it
# is, then with the OpenCASCADE toolkits that the GUI library needs loaded
# ahead (LD_PRELOAD), then with all that the plug-ins map, taking turns in
# ROUNDS rounds (default 7). A preloaded toolkit is mapped and bound when the
# process starts, so what the plug-ins' loading loses is that toolkit's share
# of it, and what the start gains is its cost there. Prints the medians, in
# milliseconds, of the time from the start of the process to main and of the
# plug-ins' loading (library seeded to the last plug-in loaded), from the
# program's start-up stamps.
#   usage: bench/startup-occt-share.sh [build-dir]   (default: build)
# Needs a display; without one it runs itself under xvfb-run.
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

build=$(cd "${1:-build}" && pwd)
program=$build/bin/korvelle
[ -x "$program" ] || { echo "missing $program: build the target korvelle" >&2; exit 2; }
rounds=${ROUNDS:-7}

# The toolkits, in the order the dynamic linker loads them (dependencies
# first, as ldd lists them).
toolkits() { ldd "$@" | awk '$3 ~ /libTK/ {print $3}' | awk '!seen[$0]++' | paste -sd: -; }
gui=$(toolkits "$build/bin/libvtlgui.so")
all=$(toolkits "$build/bin/libvtlgui.so" "$build"/bin/plugins/*.so)
[ -n "$all" ] || { echo "the plug-ins map no OpenCASCADE toolkit" >&2; exit 2; }

home=$(mktemp -d "${TMPDIR:-/tmp}/startup-occt.XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
export KORVELLE_FIRST_FRAME_EXIT=1 KORVELLE_STARTUP_STAMPS=1

# "<to main> <plug-ins' loading>" of one start, preloading $1 (may be empty).
start() {
  local begin
  begin=$(date +%s%N)
  LD_PRELOAD=$1 timeout 60 "$program" 2>&1 >/dev/null | awk -v s="$begin" '
    $1 == "stamp" { t = ($3 - s) / 1000000
                    if ($2 == "main") main = t
                    if ($2 == "library-seeded") seeded = t
                    if ($2 ~ /^loaded:/) loaded = t }
    END { if (seeded == "" || loaded == "") exit 1; printf "%d %d\n", main, loaded - seeded }'
}

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

names=(none gui all)
sets=("" "$gui" "$all")
declare -A mains loads
for i in 0 1 2; do start "${sets[$i]}" >/dev/null; done
for ((round = 1; round <= rounds; round++)); do
  for i in 0 1 2; do
    read -r main load < <(start "${sets[$i]}")
    mains[${names[$i]}]+="$main "
    loads[${names[$i]}]+="$load "
  done
done

echo "OpenCASCADE toolkits the GUI library and its dependencies need: $(tr ':' '\n' <<<"$gui" | grep -c .); the plug-ins: $(tr ':' '\n' <<<"$all" | grep -c .)"
printf '%-28s %10s %18s\n' "preloaded" "to main" "plug-ins' loading"
for i in 0 1 2; do
  name=${names[$i]}
  printf '%-28s %7s ms %15s ms\n' "$name" \
    "$(tr ' ' '\n' <<<"${mains[$name]}" | sed '/^$/d' | median)" \
    "$(tr ' ' '\n' <<<"${loads[$name]}" | sed '/^$/d' | median)"
done
