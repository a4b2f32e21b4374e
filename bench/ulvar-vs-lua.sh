#!/usr/bin/env bash
# Runs three programs in Ulvar and in Lua 5.4 side by side: a summing loop of
# 10^7 iterations, recursive fib(32), and filling and summing an array of 10^7
# numbers. Ulvar programs are compiled with ulvarc and run by bench/ulvar_run;
# both are whole processes timed by wall clock, or by their processor time with
# CLOCK=cpu. Each program runs REPEAT times (default 5), the runners taking
# turns so that a change in the machine's load falls on all of them alike;
# the median of the runs counts, or the best with STAT=best.
# Checks that both print the same result, then prints times and the ratio.
# With a second build folder (an earlier build), its runner is timed in the
# same run too, so that before and after are measured side by side.
#   usage: bench/ulvar-vs-lua.sh [build-dir [earlier-build-dir]]   (default: build)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
ulvarc=$build/bin/ulvarc
runner=$build/bench/ulvar_run
earlier=
if [ -n "${2:-}" ]; then
  earlier=$(cd "$2" && pwd)/bench/ulvar_run
  [ -x "$earlier" ] || { echo "missing $earlier" >&2; exit 2; }
fi
lua=$(command -v lua5.4 || true)
repeat=${REPEAT:-5}
stat=${STAT:-median}
case $stat in median | best) ;; *) echo "STAT is median or best" >&2; exit 2 ;; esac
# wall (default) or cpu: user and system time of the process, steadier on a
# busy machine
clock=${CLOCK:-wall}
for tool in "$ulvarc" "$runner"; do
  [ -x "$tool" ] || { echo "missing $tool: build the targets ulvarc and ulvar_run" >&2; exit 2; }
done
[ -n "$lua" ] || { echo "missing lua5.4 (scripts/install-deps.sh installs it)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ulvar-vs-lua.XXXXXX")
trap 'rm -rf "$work"' EXIT

names=(loop fib array)
titles=("s := s + i, 10^7 iterations" "recursive fib(32)" "fill and sum 10^7 NUM array")

ulvar_source() {
  case $1 in
    loop) cat <<'U'
VOID main()
  NUM s := 0;
  FOR (NUM i := 1; i <= 10000000; i := i + 1)
    s := s + i;
  ENDFOR
  Print("{}\n", s);
END
U
    ;;
    fib) cat <<'U'
NUM fib(NUM n)
  IF (n < 2)
    RETURN n;
  ENDIF
  RETURN fib(n - 1) + fib(n - 2);
END

VOID main()
  Print("{}\n", fib(32));
END
U
    ;;
    array) cat <<'U'
NUM a[10000000];

VOID main()
  NUM s := 0;
  FOR (NUM i := 0; i < 10000000; i := i + 1)
    a[i] := i;
  ENDFOR
  FOR (NUM i := 0; i < 10000000; i := i + 1)
    s := s + a[i];
  ENDFOR
  Print("{}\n", s);
END
U
    ;;
  esac
}

lua_source() {
  case $1 in
    loop) cat <<'L'
local s = 0
for i = 1, 10000000 do
  s = s + i
end
print(string.format("%.14g", s))
L
    ;;
    fib) cat <<'L'
local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
print(string.format("%.14g", fib(32)))
L
    ;;
    array) cat <<'L'
local a = {}
for i = 0, 10000000 - 1 do
  a[i + 1] = i
end
local s = 0
for i = 0, 10000000 - 1 do
  s = s + a[i + 1]
end
print(string.format("%.14g", s))
L
    ;;
  esac
}

# one timed run of the command (wall or processor time); its output goes to $out
timed_once() {
  local out=$1; shift
  local TIMEFORMAT='%3R %3U %3S'
  { time "$@" >"$out" 2>"$out.err"; } 2>"$out.time" ||
    { echo "failed: $* ($(cat "$out.err"))" >&2; exit 1; }
  if [ "$clock" = cpu ]; then
    awk '{ printf "%.3f", $2 + $3 }' "$out.time"
  else
    awk '{ printf "%.3f", $1 }' "$out.time"
  fi
}

# the median (or the least) of the times given
summary() {
  printf '%s\n' "$@" | sort -n | awk -v stat="$stat" '
    { t[NR] = $1 }
    END {
      if (stat == "best") { printf "%.3f", t[1]; exit }
      if (NR % 2) printf "%.3f", t[(NR + 1) / 2]
      else printf "%.3f", (t[NR / 2] + t[NR / 2 + 1]) / 2
    }'
}

if [ -n "$earlier" ]; then
  printf '%-30s %10s %8s %10s %10s %8s  %s\n' program "before s" ratio "ulvar s" "lua s" ratio result
else
  printf '%-30s %10s %10s %8s  %s\n' program "ulvar s" "lua s" ratio result
fi
status=0
for k in "${!names[@]}"; do
  name=${names[$k]}
  mkdir -p "$work/$name/m"
  ulvar_source "$name" >"$work/$name/m/main.u"
  lua_source "$name" >"$work/$name/main.lua"
  "$ulvarc" -o "$work/$name/task.ubin" "$work/$name/m" >"$work/$name/compile.log" 2>&1 ||
    { echo "ulvarc failed for $name:" >&2; cat "$work/$name/compile.log" >&2; exit 1; }
  us=(); ls=(); bs=()
  for ((r = 0; r < repeat; ++r)); do
    us+=("$(timed_once "$work/$name/ulvar.out" "$runner" "$work/$name/task.ubin")")
    ls+=("$(timed_once "$work/$name/lua.out" "$lua" "$work/$name/main.lua")")
    if [ -n "$earlier" ]; then
      bs+=("$(timed_once "$work/$name/before.out" "$earlier" "$work/$name/task.ubin")")
    fi
  done
  tu=$(summary "${us[@]}")
  tl=$(summary "${ls[@]}")
  result=$(cat "$work/$name/ulvar.out")
  if [ "$result" != "$(cat "$work/$name/lua.out")" ]; then
    echo "outputs differ for $name: ulvar '$result', lua '$(cat "$work/$name/lua.out")'" >&2
    status=1
  fi
  ratio=$(awk -v u="$tu" -v l="$tl" 'BEGIN { printf "%.1f", u / (l > 0 ? l : 0.001) }')
  if [ -n "$earlier" ]; then
    tb=$(summary "${bs[@]}")
    [ "$(cat "$work/$name/before.out")" = "$result" ] ||
      { echo "the earlier build printed '$(cat "$work/$name/before.out")' for $name" >&2; status=1; }
    rb=$(awk -v u="$tb" -v l="$tl" 'BEGIN { printf "%.1f", u / (l > 0 ? l : 0.001) }')
    printf '%-30s %10s %7sx %10s %10s %7sx  %s\n' "${titles[$k]}" "$tb" "$rb" "$tu" "$tl" "$ratio" "$result"
  else
    printf '%-30s %10s %10s %7sx  %s\n' "${titles[$k]}" "$tu" "$tl" "$ratio" "$result"
  fi
done
exit $status
