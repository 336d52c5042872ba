#!/usr/bin/env bash
# Builds the fuzz preset and runs each libFuzzer target (fuzz/) for a bounded time: the given
# number of seconds each, 60 by default. The corpora grow in build/fuzz/corpus/<target> from one
# run to the next, seeded from assets/ and tests/fixtures/. A crash stops the script with its
# input in build/fuzz/crashes/<target>/: make it a fixture under tests/fixtures/ with a test.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash scripts/setup.sh
cmake --preset fuzz >/dev/null
# The targets alone: the game and its tests are built and tested by the other presets.
cmake --build --preset fuzz --target fuzz_targets

seeds_of() {
  case "$1" in
    saved_data) echo tests/fixtures/fuzz_seeds/saved_data ;;
    prefs) echo tests/fixtures/fuzz_seeds/prefs ;;
    # Data assets, templates and locales, the broken ones of the tests among them.
    assets) echo assets tests/fixtures/broken_assets tests/fixtures/cramped_assets ;;
    composite_format) echo tests/fixtures/fuzz_seeds/composite_format ;;
  esac
}

status=0
for target in saved_data prefs assets composite_format; do
  corpus="build/fuzz/corpus/$target"
  crashes="build/fuzz/crashes/$target"
  log="build/fuzz/$target.log"
  mkdir -p "$corpus" "$crashes"
  # shellcheck disable=SC2046
  if ! "build/fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$crashes/" \
      "$corpus" $(seeds_of "$target") >"$log" 2>&1; then
    status=1
    echo "== $target: FOUND A CRASH (see $log and $crashes/)"
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -5 || true
    continue
  fi
  runs="$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?')"
  echo "== $target: $runs inputs in ${seconds} s, no crash; corpus $(find "$corpus" -type f | wc -l) files"
done
exit "$status"
