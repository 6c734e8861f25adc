#!/usr/bin/env bash
# Builds and runs every test: plain build, then AddressSanitizer + UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
for variant in plain asan; do
  dir="build/$variant"
  extra=()
  [ "$variant" = asan ] && extra=(-DLIRO_SANITIZE=ON)
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-Werror "${extra[@]}"
  cmake --build "$dir"
  ctest --test-dir "$dir" --output-on-failure -j2
done
