#!/usr/bin/env bash
# Soak test: the game plays itself (the autoplayer) for HOURS of game time, headless, under the
# address and undefined-behaviour sanitizers (the `make sanitize` build). Passes when the run ends
# normally with no sanitizer report; prints the resident memory over the run (it must stay flat)
# and the pool sizes the game logs when it quits (they must stay bounded).
#   tools/soak.sh [HOURS] [SEED]      (default: 2 hours of game time, seed 1)
set -euo pipefail
hours=${1:-2}
seed=${2:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_BUILD:-$root/build-sanitize}
game="$build/tarnwick"
if [ ! -x "$game" ]; then
  echo "soak: no sanitizer build at $build; run 'make sanitize-build' first" >&2
  exit 2
fi
frames=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 * 60 }')
dir=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-soak-XXXXXX")
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/tools/sanitize/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "soak: $hours h of game time ($frames frames), seed $seed, in $dir"
"$game" --headless --autoplay sensible --seed "$seed" --frames "$frames" --save-dir "$dir" \
  >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
pid=$!
start=$(date +%s)
: >"$dir/rss.txt"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$(( $(date +%s) - start )) $rss" >>"$dir/rss.txt"
  sleep 5
done
status=0
wait "$pid" || status=$?
echo "soak: the game ended with status $status after $(( $(date +%s) - start )) s"
if [ -s "$dir/rss.txt" ]; then
  awk 'NR == 1 { first = $2 } { last = $2; if ($2 > max) max = $2 } END {
         printf "soak: resident memory first %d MB, last %d MB, highest %d MB\n", first / 1024, last / 1024, max / 1024 }' \
    "$dir/rss.txt"
fi
grep -h "pool " "$dir/tarnwick.log" | sed 's/^/soak: /' || true
reports=$(grep -cE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$dir/stderr.txt" || true)
echo "soak: $reports sanitizer report(s); logs in $dir"
if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then
  grep -E -A20 "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$dir/stderr.txt" | head -60 >&2 || true
  exit 1
fi
