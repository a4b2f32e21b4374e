#!/usr/bin/env bash
# Compile speed of the whole ulvarc process against luac5.4 on generated code
# of the same shape (routines with locals, a counted loop, a branch and a call
# of the routine before), at several sizes to show whether it grows linearly.
#
#   bench/ulvarc-vs-luac.sh [build-dir] [lines...]
#
# Prints per size: ulvarc wall and CPU seconds and lines per second of each,
# the same for luac, and the ratios. Each time is the best of three runs.
# Both programs end in a main that prints one routine's value: the compiled
# task run by bench/ulvar_run and the Lua chunk run by lua5.4 must print the
# same number (to 1e-9 of it), or the size fails, since a compiler that
# produced something else would be timed for other work.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
shift || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(10000 50000 100000 200000)

ulvarc=$(find "$build" -type f -name ulvarc -perm -u+x | head -n 1)
[ -n "$ulvarc" ] || { echo "no ulvarc below $build" >&2; exit 1; }
luac=$(command -v luac5.4 || true)
lua=$(command -v lua5.4 || true)
runner=$build/bench/ulvar_run
[ -x "$runner" ] || { echo "missing $runner: build the target ulvar_run" >&2; exit 1; }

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
    last = n - 1 < 20 ? n - 1 : 20;
    if (lang == "ulvar") {
      print "VOID main()";
      print "    Print(\"{}\\n\", f" last "(10, 3));";
      print "END";
    } else {
      print "print(string.format(\"%.17g\", f" last "(10, 3)))";
    }
  }' > "$3"
}

# best of three runs of the command: "wall cpu" seconds (cpu = user + system,
# which a busy machine disturbs less than the wall time)
best_of_three() {
  local best_wall="" best_cpu="" t wall cpu
  for _ in 1 2 3; do
    t=$( { TIMEFORMAT='%R %U %S'; time "$@" > "$work/out.txt" 2>&1; } 2>&1 ) \
      || { cat "$work/out.txt" >&2; return 1; }
    wall=$(awk '{ print $1 }' <<< "$t")
    cpu=$(awk '{ print $2 + $3 }' <<< "$t")
    if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then best_wall=$wall; fi
    if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then best_cpu=$cpu; fi
  done
  echo "$best_wall $best_cpu"
}

printf '%8s %9s %9s %11s %11s %9s %9s %7s %7s\n' lines ulvarc_s ulvarc_cpu ulvarc_l/s ulvarc_cl/s \
  luac_s luac_cpu ratio cpu_rat
status=0
for lines in "${sizes[@]}"; do
  mkdir -p "$work/m$lines/bench_mod"
  generate "$lines" ulvar "$work/m$lines/bench_mod/main.u"
  actual=$(wc -l < "$work/m$lines/bench_mod/main.u")
  read -r ours ours_cpu < <(best_of_three "$ulvarc" -o "$work/m$lines/task.ubin" "$work/m$lines/bench_mod")
  rate=$(awk -v a="$actual" -v b="$ours" 'BEGIN { print a / b }')
  cpu_rate=$(awk -v a="$actual" -v b="$ours_cpu" 'BEGIN { print (b > 0) ? a / b : 0 }')
  if [ -n "$luac" ]; then
    generate "$lines" lua "$work/m$lines/main.lua"
    read -r peer peer_cpu < <(best_of_three "$luac" -o "$work/m$lines/main.luac" "$work/m$lines/main.lua")
    ratio=$(awk -v a="$ours" -v b="$peer" 'BEGIN { print a / b }')
    cpu_ratio=$(awk -v a="$ours_cpu" -v b="$peer_cpu" 'BEGIN { print (b > 0) ? a / b : 0 }')
    printf '%8d %9.3f %9.3f %11.0f %11.0f %9.3f %9.3f %7.2f %7.2f\n' "$actual" "$ours" "$ours_cpu" "$rate" \
      "$cpu_rate" "$peer" "$peer_cpu" "$ratio" "$cpu_ratio"
    ulvar_result=$("$runner" "$work/m$lines/task.ubin" 2>/dev/null)
    lua_result=$("$lua" "$work/m$lines/main.luac")
    awk -v a="$ulvar_result" -v b="$lua_result" \
      'BEGIN { d = a - b; if (d < 0) d = -d; m = b < 0 ? -b : b; exit !(a != "" && d <= 1e-9 * (m > 1 ? m : 1)) }' ||
      { echo "the programs of $lines lines print differently: ulvar '$ulvar_result', lua '$lua_result'" >&2; status=1; }
  else
    printf '%8d %9.3f %9.3f %11.0f %11.0f %9s %9s %7s %7s\n' "$actual" "$ours" "$ours_cpu" "$rate" "$cpu_rate" - - - -
  fi
done
exit $status
