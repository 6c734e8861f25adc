#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them; then measures the peak memory
# of the program itself on generated decks of 1,000 and 10,000 2101 jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ ! -f /usr/include/benchmark/benchmark.h ] || [ ! -x /usr/bin/time ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq && $SUDO apt-get install -y -qq libbenchmark-dev time
fi
dir=build/bench
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIRO_BENCH=ON -DLIRO_TESTS=OFF >/dev/null
cmake --build "$dir" --target liro_bench liro
"$dir/liro_bench"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for jobs in 1000 10000; do
  "$dir/liro_bench" --write-deck "$tmp/deck.deck" "$jobs"
  /usr/bin/time -f "  $jobs jobs: %e s, peak memory %M KB" \
    "$dir/liro" --date 2026-12-22 "$tmp/deck.deck" "$tmp/listing.lst" "$tmp/table10.t10"
done
