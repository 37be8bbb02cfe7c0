#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target for SECONDS each
# (default 60), from its seed corpus in fuzz/corpus/<target>/, several at a
# time. Everything a run writes (the growing corpus, the game's files) lives
# in one memory folder, removed at the end; the inputs of any crash are
# copied to build/fuzz/artifacts/<target>/ and the script fails.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
case $seconds in '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;; esac

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

mem=/dev/shm
[ -d "$mem" ] && [ -w "$mem" ] || mem=${TMPDIR:-/tmp}
root=$(mktemp -d "$mem/vellumor-fuzz.XXXXXX")
trap 'rm -rf "$root"' EXIT
trap 'exit 130' INT TERM

targets=()
for bin in build/fuzz/fuzz_*; do
  [ -f "$bin" ] && [ -x "$bin" ] && targets+=("$(basename "$bin")")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets in build/fuzz" >&2; exit 1; }

run_one() {
  local t=$1 dir=$root/$1
  mkdir -p "$dir/corpus" "$dir/tmp" "$dir/artifacts"
  if [ -d "fuzz/corpus/$t" ]; then cp -R "fuzz/corpus/$t/." "$dir/corpus/"; fi
  # The target's own scratch folders go under TMPDIR, in memory too.
  TMPDIR=$dir/tmp "build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/" "$dir/corpus" >"$dir/log" 2>&1 || true
}

jobs=$(nproc)
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$t" &
done
wait

failed=0
for t in "${targets[@]}"; do
  dir=$root/$t
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$dir/log" | tail -1 || true)
  inputs=$(find "$dir/corpus" -type f | wc -l)
  crashes=$(find "$dir/artifacts" -type f | wc -l)
  echo "fuzz $t: ${runs:-0} runs in ${seconds} s, ${cov:-cov: ?} (edges, features), corpus $inputs, crashes $crashes"
  if [ "$crashes" -gt 0 ] || [ -z "$runs" ]; then
    failed=1
    keep=build/fuzz/artifacts/$t
    mkdir -p "$keep"
    cp "$dir/artifacts/"* "$keep/" 2>/dev/null || true
    cp "$dir/log" "$keep/log.txt"
    grep -E 'ERROR|invariant|SUMMARY|runtime error' "$dir/log" | head -5 >&2 || true
    echo "fuzz $t: inputs and log kept in $keep" >&2
  fi
done
exit $failed
