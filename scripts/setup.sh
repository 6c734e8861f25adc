#!/usr/bin/env bash
# Installs what the build needs, where it is missing (Debian and Ubuntu
# packages, through apt-get): cmake, ninja, g++, GoogleTest, pugixml (the
# XML library of the exports), the tools the export tests use: xmllint
# (schema validation) and rsvg-convert (renders the SVG plan), and time (the
# tests measure the program's peak memory with it).
set -euo pipefail
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
command -v timeout >/dev/null || need+=(coreutils)
[ -x /usr/bin/time ] || need+=(time)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/pugixml.hpp ] || need+=(libpugixml-dev)
command -v xmllint >/dev/null || need+=(libxml2-utils)
command -v rsvg-convert >/dev/null || need+=(librsvg2-bin)
[ ${#need[@]} -eq 0 ] && exit 0
if ! command -v apt-get >/dev/null; then
  echo "setup.sh: please install ${need[*]} (no apt-get here)" >&2
  exit 1
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup.sh: please install ${need[*]} as root (apt-get install ${need[*]})" >&2
    exit 1
  fi
  SUDO=sudo
fi
echo "setup.sh: installing ${need[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
