#!/usr/bin/env bash
# Builds the program and runs the example deck, showing its listing on the
# terminal in UTF-8.  The table-10 cards go to build-example/alignment.t10.
#   bash scripts/run-example.sh [DECK]     (default: examples/alignment.deck)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
deck="${1:-examples/alignment.deck}"
cmake -S . -B build-example -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIRO_TESTS=OFF >/dev/null
cmake --build build-example -j "${LIRO_JOBS:-2}" --target liro >/dev/null
exec ./build-example/liro --encoding utf8 "$deck" - build-example/alignment.t10
