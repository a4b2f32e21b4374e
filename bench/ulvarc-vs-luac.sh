#!/usr/bin/env bash
# Compile speed of the whole ulvarc process against luac5.4 on generated code
# of the same shape (routines with locals, a counted loop, a branch and a call
# of the routine before), at several sizes to show whether it grows linearly.
#
#   bench/ulvarc-vs-luac.sh [build-dir] [lines...]
#
# Prints per size: ulvarc seconds and lines per second, luac seconds and the
# ratio. Each time is the best of three runs.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
shift || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(10000 50000 100000 200000)

ulvarc=$(find "$build" -type f -name ulvarc -perm -u+x | head -n 1)
[ -n "$ulvarc" ] || { echo "no ulvarc below $build" >&2; exit 1; }
luac=$(command -v luac5.4 || true)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Twelve lines per routine in both languages.
generate() { # lines language file
  awk -v lines="$1" -v lang="$2" 'BEGIN {
    for (n = 0; n * 12 < lines; ++n) {
      call = n == 0 ? "0" : "f" (n - 1) "(a - 1, b)";
      if (lang == "ulvar") {
        print "NUM f" n "(NUM a, NUM b)";
        print "    NUM s := 0;";
        print "    STRING t := \"routine " n "\";";
        print "    FOR (NUM i := 1; i <= a; i++)";
        print "        IF (i MOD 2 == 0)";
        print "            s := s + i * b;";
        print "        ELSE";
        print "            s := s - i / 2;";
        print "        ENDIF";
        print "    ENDFOR";
        print "    RETURN s + " call ";";
        print "END";
      } else {
        print "function f" n "(a, b)";
        print "    local s = 0";
        print "    local t = \"routine " n "\"";
        print "    for i = 1, a do";
        print "        if i % 2 == 0 then";
        print "            s = s + i * b";
        print "        else";
        print "            s = s - i / 2";
        print "        end";
        print "    end";
        print "    return s + " call;
        print "end";
      }
    }
  }' > "$3"
}

# best wall time of three runs of the command, in seconds
best_of_three() {
  local best="" t0 t1 t
  for _ in 1 2 3; do
    t0=$(date +%s.%N)
    "$@" > "$work/out.txt" 2>&1 || { cat "$work/out.txt" >&2; return 1; }
    t1=$(date +%s.%N)
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  printf '%.4f' "$best"
}

printf '%8s %10s %12s %10s %8s\n' lines ulvarc_s ulvarc_l/s luac_s ratio
for lines in "${sizes[@]}"; do
  mkdir -p "$work/m$lines/bench_mod"
  generate "$lines" ulvar "$work/m$lines/bench_mod/main.u"
  actual=$(wc -l < "$work/m$lines/bench_mod/main.u")
  ours=$(best_of_three "$ulvarc" -o "$work/m$lines/task.ubin" "$work/m$lines/bench_mod")
  rate=$(awk -v a="$actual" -v b="$ours" 'BEGIN { print a / b }')
  if [ -n "$luac" ]; then
    generate "$lines" lua "$work/m$lines/main.lua"
    peer=$(best_of_three "$luac" -o "$work/m$lines/main.luac" "$work/m$lines/main.lua")
    ratio=$(awk -v a="$ours" -v b="$peer" 'BEGIN { print a / b }')
    printf '%8d %10.4f %12.0f %10.4f %8.2f\n' "$actual" "$ours" "$rate" "$peer" "$ratio"
  else
    printf '%8d %10.4f %12.0f %10s %8s\n' "$actual" "$ours" "$rate" - -
  fi
done
