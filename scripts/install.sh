#!/usr/bin/env bash
# Builds liro (Release) and installs it:
#   bash scripts/install.sh              into ~/.local/bin
#   bash scripts/install.sh /usr/local   into /usr/local/bin (may need sudo)
# Jobs: every core (nproc); LIRO_JOBS=N overrides.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix="${1:-$HOME/.local}"
bash scripts/setup.sh
jobs="${LIRO_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIRO_TESTS=OFF >/dev/null
cmake --build build-release -j "$jobs" --target liro
cmake --install build-release --prefix "$prefix"
case ":$PATH:" in
  *":$prefix/bin:"*) ;;
  *) echo "install.sh: $prefix/bin is not on the PATH; add it, e.g. export PATH=\"$prefix/bin:\$PATH\"" >&2 ;;
esac
