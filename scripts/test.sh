#!/usr/bin/env bash
# Builds and runs every test twice: a plain build, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer.  Warnings are errors.
#   bash scripts/test.sh            both builds
#   bash scripts/test.sh plain      one of them (plain or asan)
# Build directories: build-ci/plain and build-ci/asan.  Jobs: every core
# (nproc); LIRO_JOBS=N overrides.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# No new literal column number in an element-table access (R(row, 7)).
bash scripts/check-columns.sh
jobs="${LIRO_JOBS:-$(nproc 2>/dev/null || echo 2)}"
variants=("$@")
[ ${#variants[@]} -eq 0 ] && variants=(plain asan)
for variant in "${variants[@]}"; do
  dir="build-ci/$variant"
  extra=()
  case "$variant" in
    plain) ;;
    asan) extra=(-DLIRO_SANITIZE=ON) ;;
    *) echo "test.sh: unknown build '$variant' (plain or asan)" >&2; exit 2 ;;
  esac
  echo "== $variant build"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-Werror "${extra[@]}" >/dev/null
  # -k 0: on a failure, build the rest too, so that every error is listed.
  cmake --build "$dir" -j "$jobs" -- -k 0
  # The test binary itself, not ctest: it finds every deck of tests/decks at
  # run time, so a deck added since the last build is run too.
  echo "== $variant tests"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$dir/liro_tests" --gtest_brief=1
done
echo "== all tests passed"
