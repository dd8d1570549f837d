#!/usr/bin/env bash
# Runs every libFuzzer binary of `make fuzz` for a set time on a copy of its seed corpus (the
# files under tests/fuzz/corpus/<target>/ and the shipped content it reads). Undefined behaviour
# halts a run as a crash does; an input that crashes or trips a sanitizer is left as a crash-*
# file in the run folder, and any sanitizer report in a target's log fails the run.
#   tools/fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-30}
root=$(cd "$(dirname "$0")/../.." && pwd)
targets=(UserDatas BuildingData MapData ProductionData Table Template Level Script SaveFile)
failed=0
# Without halt_on_error the undefined-behaviour sanitizer prints its report and lets the run go on,
# so the target would end as if clean.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}
export ASAN_OPTIONS=halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}
for t in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$t"
  mkdir -p "$corpus"
  cp "$root/tests/fuzz/corpus/$t/"* "$corpus/" 2>/dev/null || true
  case $t in
    Table) cp "$root"/content/tables/*.json "$corpus/" ;;
    Template) cp "$root"/content/templates/*.json "$root"/content/ui/*.json "$corpus/" ;;
    Level) cp "$root/content/level/Level.json" "$corpus/" ;;
  esac
  mkdir -p "$build/fuzz-runs/$t"
  echo "fuzz: $t for ${seconds}s"
  status=0
  (cd "$build/fuzz-runs/$t" && "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 "$corpus" 2>"$build/fuzz-runs/$t.log") || status=$?
  # A report that did not end the run (a leak found at exit, a warning) still counts.
  if [ "$status" -ne 0 ] || grep -qE "runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|WARNING: (AddressSanitizer|LeakSanitizer)|SUMMARY: " "$build/fuzz-runs/$t.log"; then
    echo "fuzz: $t FAILED; see $build/fuzz-runs/$t.log and the crash-* files in $build/fuzz-runs/$t" >&2
    tail -30 "$build/fuzz-runs/$t.log" >&2
    failed=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/fuzz-runs/$t.log" | sed "s/^/fuzz: $t /"
  fi
done
exit $failed
