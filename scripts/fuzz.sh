#!/usr/bin/env bash
# Fuzzes the whole run with arbitrary decks.
#   bash scripts/fuzz.sh [SECONDS]     default 120; 0 runs until stopped
# Seeds: every deck below tests/decks (subfolders too) and examples.  Findings are written to
# build/fuzz/findings/ (crash-*, timeout-*, oom-*); a finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
bash scripts/setup.sh
# clang with its fuzzing and sanitizer runtimes
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq && $SUDO apt-get install -y -qq clang libclang-rt-14-dev
fi
dir=build/fuzz
CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLIRO_FUZZ=ON -DLIRO_TESTS=OFF >/dev/null
cmake --build "$dir" --target liro_fuzz
mkdir -p "$dir/corpus" "$dir/findings"
# every deck below tests/decks (subfolders too) and examples
find tests/decks examples -name '*.deck' -type f | while read -r f; do
  cp "$f" "$dir/corpus/seed-$(echo "${f#tests/decks/}" | tr '/' '_')"
done
args=(-dict=fuzz/deck.dict -timeout=20 -rss_limit_mb=2048 -max_len=8192
      -artifact_prefix="$dir/findings/" -print_final_stats=1)
[ "$seconds" != 0 ] && args+=(-max_total_time="$seconds")
"$dir/liro_fuzz" "${args[@]}" "$dir/corpus"
