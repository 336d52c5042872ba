#!/usr/bin/env bash
# Checks every C++ file of the repository against .clang-format and names the ones that drift.
# `scripts/check_format.sh --fix` rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
drift=()
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    drift+=("$f")
  fi
done
if [ ${#drift[@]} -ne 0 ]; then
  echo "These files do not follow .clang-format (scripts/check_format.sh --fix rewrites them):"
  printf '  %s\n' "${drift[@]}"
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
