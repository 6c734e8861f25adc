#!/usr/bin/env bash
# Writes the expected files of end-to-end decks from the current program:
#   bash scripts/bless-deck.sh NAME...          (NAME = tests/decks/NAME.deck)
#   bash scripts/bless-deck.sh --console NAME   (also write NAME.console)
# For each deck it runs  liro --date 2026-12-22 NAME.deck NAME.lst NAME.t10
# in a scratch directory (or with the arguments of NAME.args, where DECK,
# LISTING and TABLE10 stand for those files; without TABLE10 the table-10
# file is TITAB.LRO), exactly as the deck runner does, and writes
#   NAME.lst      always
#   NAME.t10      when the table-10 file is not empty (else removes it)
#   NAME.status   when the exit status is not 0 (else removes it)
#   NAME.console  when it exists already or --console is given
# The program is $LIRO_BINARY, else build/liro (built first with ninja).
# Check every file it writes by hand before you commit it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
console=0
names=()
for a in "$@"; do
  case "$a" in
    --console) console=1 ;;
    -h|--help) sed -n '2,/^set/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) names+=("$a") ;;
  esac
done
if [ ${#names[@]} -eq 0 ]; then
  echo "usage: bash scripts/bless-deck.sh [--console] NAME..." >&2
  exit 2
fi

bin="${LIRO_BINARY:-}"
if [ -z "$bin" ]; then
  if [ ! -f "$root/build/build.ninja" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
  fi
  ninja -C "$root/build" -j2 liro >/dev/null
  bin="$root/build/liro"
fi
bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

for name in "${names[@]}"; do
  name="${name%.deck}"
  name="${name#tests/decks/}"
  deck="$root/tests/decks/$name.deck"
  if [ ! -f "$deck" ]; then
    echo "bless-deck: no deck $deck" >&2
    exit 2
  fi
  base="$root/tests/decks/$name"
  stem="$(basename "$name")"
  rm -rf "${scratch:?}"/*
  cp "$deck" "$scratch/$stem.deck"
  args=(DECK LISTING TABLE10)
  [ -f "$base.args" ] && read -r -a args < <(tr '\n' ' ' < "$base.args"; echo)
  run=()
  t10="TITAB.LRO"
  for w in "${args[@]}"; do
    case "$w" in
      DECK) run+=("$stem.deck") ;;
      LISTING) run+=("$stem.lst") ;;
      TABLE10) run+=("$stem.t10"); t10="$stem.t10" ;;
      *) run+=("$w") ;;
    esac
  done
  set +e
  (cd "$scratch" && timeout 300 "$bin" --date 2026-12-22 "${run[@]}" </dev/null >console.txt 2>&1)
  status=$?
  set -e
  cp "$scratch/$stem.lst" "$base.lst" 2>/dev/null || : > "$base.lst"
  if [ -s "$scratch/$t10" ]; then cp "$scratch/$t10" "$base.t10"; else rm -f "$base.t10"; fi
  if [ "$status" -ne 0 ]; then echo "$status" > "$base.status"; else rm -f "$base.status"; fi
  if [ "$console" -eq 1 ] || [ -f "$base.console" ]; then cp "$scratch/console.txt" "$base.console"; fi
  echo "blessed $name (exit status $status)"
done
