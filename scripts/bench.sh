#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them; then runs the program itself
# on generated decks of 1,000, 10,000 and 100,000 2101 jobs (listing and
# table-10 file written to files) and prints, for each, the time, the jobs per
# second, the peak memory, and the I/O floor: the time of `cat` reading the
# deck and writing copies of the listing and the table-10 file.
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
now() { date +%s.%N; }
for jobs in 1000 10000 100000; do
  "$dir/liro_bench" --write-deck "$tmp/deck.deck" "$jobs" 2>/dev/null
  start=$(now)
  # Exit status 9 would mean that a job reported an error: none is expected.
  /usr/bin/time -o "$tmp/time" -f "%M" \
    "$dir/liro" --date 2026-12-22 "$tmp/deck.deck" "$tmp/listing.lst" "$tmp/table10.t10"
  run=$(echo "$(now) - $start" | bc)
  start=$(now)
  cat "$tmp/deck.deck" > /dev/null
  cat "$tmp/listing.lst" > "$tmp/copy.lst"
  cat "$tmp/table10.t10" > "$tmp/copy.t10"
  floor=$(echo "$(now) - $start" | bc)
  printf "  %6d jobs: %.3f s, %.0f jobs/s, peak memory %s KB; I/O floor %.3f s (ratio %.1f)\n" \
    "$jobs" "$run" "$(echo "$jobs / $run" | bc -l)" "$(cat "$tmp/time")" "$floor" "$(echo "$run / $floor" | bc -l)"
done
