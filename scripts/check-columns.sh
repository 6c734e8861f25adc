#!/usr/bin/env bash
# Fails when a source file under src/ reads or writes an element-table cell
# with a literal column number, R(row, 7), more often than the count recorded
# in scripts/column-literals.txt.  Named columns (col::kLBeg), the named
# work-row accessors (a line `inline ... { return s.R(96, 22); }`) and comment
# lines do not count; what is left is trace text that prints R(I,15).
# After replacing literals by names, lower the counts:
#   bash scripts/check-columns.sh --write
set -euo pipefail
cd "$(dirname "$0")/.."
baseline=scripts/column-literals.txt
# R(row, 7), and R(row, d > 0 ? 7 : 11)
pattern='\bR\((([^(),]|\([^()]*\))+, *[0-9]+|[^;()]*\? *[0-9]+ *: *[0-9]+ *)\)'
accessor='^\s*(//|inline .*\{ return [a-z]+\.R\([^;]*\); \}$)'
current() {
  for f in $(grep -rlE "$pattern" src --include='*.cpp' --include='*.hpp' | sort); do
    n=$({ grep -vE "$accessor" "$f" || true; } | { grep -oE "$pattern" || true; } | wc -l)
    [ "$n" -gt 0 ] && echo "$n $f"
  done
  return 0
}
if [ "${1:-}" = "--write" ]; then
  current > "$baseline"
  echo "check-columns: $(awk '{s += $1} END {print s + 0}' "$baseline") literal column numbers left, counts written to $baseline"
  exit 0
fi
status=0
while read -r n f; do
  allowed=$(awk -v f="$f" '$2 == f {print $1}' "$baseline")
  allowed=${allowed:-0}
  if [ "$n" -gt "$allowed" ]; then
    echo "check-columns: $f has $n literal column numbers in R(row, column), $allowed allowed: use a named column (col::...) or a named work-row accessor" >&2
    status=1
  fi
done < <(current)
exit $status
