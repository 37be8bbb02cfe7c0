#!/usr/bin/env bash
# Checks that every C++ file of the repository is laid out as .clang-format
# says; prints the places that are not and exits 1. With --fix, rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" > /dev/null; then
  echo "check-format: $format not found (apt-get install clang-format)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [[ ${1:-} == --fix ]]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "$(nproc)" "$format" -i
  exit 0
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "$(nproc)" "$format" --dry-run -Werror; then
  echo "check-format: the places above differ from .clang-format (scripts/check-format.sh --fix rewrites them)" >&2
  exit 1
fi
