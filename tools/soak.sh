#!/usr/bin/env bash
# Soak test: the game plays itself (the autoplayer, on after everything is done) for HOURS of game
# time, headless, twice with the same seed:
#  1. under the address and undefined-behaviour sanitizers (the `make sanitize` build): the run
#     must end normally with no sanitizer report; the pool sizes the game logs when it quits are
#     printed (they must stay bounded);
#  2. with the plain build (`make build`), for the resident memory: the sanitizers' allocator keeps
#     freed memory in quarantine and records every new allocation stack, so its resident size
#     grows all run long whatever the game does. The plain run's memory must stay flat: the
#     highest of its last quarter at most 25 % above the highest of its second quarter.
#   tools/soak.sh [HOURS] [SEED]      (default: 2 hours of game time, seed 1)
set -euo pipefail
hours=${1:-2}
seed=${2:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_BUILD:-$root/build-sanitize}
plain=${PLAIN_BUILD:-$root/build}
game="$build/tarnwick"
if [ ! -x "$game" ]; then
  echo "soak: no sanitizer build at $build; run 'make sanitize-build' first" >&2
  exit 2
fi
if [ ! -x "$plain/tarnwick" ]; then
  echo "soak: no plain build at $plain; run 'make build' first" >&2
  exit 2
fi
frames=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 * 60 }')
dir=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-soak-XXXXXX")

# Plays in $1 (a folder) with the binary $2, sampling the resident memory every $3 seconds.
play() {
  local out=$1 bin=$2 every=$3
  mkdir -p "$out"
  "$bin" --headless --autoplay sensible --autoplay-keep-playing --seed "$seed" --frames "$frames" \
    --save-dir "$out" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  local pid=$! start
  start=$(date +%s)
  : >"$out/rss.txt"
  while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && echo "$(($(date +%s) - start)) $rss" >>"$out/rss.txt"
    sleep "$every"
  done
  local status=0
  wait "$pid" || status=$?
  echo "soak: $(basename "$out"): the game ended with status $status after $(($(date +%s) - start)) s"
  awk 'NR == 1 { first = $2 } { last = $2; if ($2 > max) max = $2 } END {
         printf "soak: %s: resident memory first %d MB, last %d MB, highest %d MB\n", run, first / 1024,
                last / 1024, max / 1024 }' run="$(basename "$out")" "$out/rss.txt"
  return "$status"
}

echo "soak: $hours h of game time ($frames frames), seed $seed, in $dir"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/tools/sanitize/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
play "$dir/sanitized" "$game" 5 || failed=1
grep -h "pool " "$dir/sanitized/tarnwick.log" | sed 's/^/soak: /' || true
grep -h "autoplay: at" "$dir/sanitized/tarnwick.log" | tail -1 | sed 's/^/soak: last status: /' || true
reports=$(grep -cE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$dir/sanitized/stderr.txt" || true)
echo "soak: $reports sanitizer report(s)"
if [ "$reports" -ne 0 ]; then
  grep -E -A20 "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$dir/sanitized/stderr.txt" | head -60 >&2 || true
  failed=1
fi

play "$dir/plain" "$plain/tarnwick" 1 || failed=1
if ! awk '{ v[NR] = $2 } END {
         if (NR < 8) { print "soak: plain: too few memory samples to judge"; exit 0 }
         for (i = int(NR / 4) + 1; i <= int(NR / 2); i++) if (v[i] > q2) q2 = v[i]
         for (i = int(3 * NR / 4) + 1; i <= NR; i++) if (v[i] > q4) q4 = v[i]
         printf "soak: plain: highest resident memory %d MB in the second quarter, %d MB in the last\n",
                q2 / 1024, q4 / 1024
         exit q4 > q2 * 1.25 }' "$dir/plain/rss.txt"; then
  echo "soak: the resident memory grows" >&2
  failed=1
fi
echo "soak: logs in $dir"
exit $failed
