#!/usr/bin/env bash
# Checks that every C++ file of the repository is laid out as .clang-format
# says; prints the places that are not and exits 1. With --fix, rewrites them.
# Either way it refuses an include whose path climbs folders ("../match/x.h")
# or starts at the root: a quoted include is looked up beside the including
# file first, so such a path reaches headers that the target does not link.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" > /dev/null; then
  echo "check-format: $format not found (apt-get install clang-format)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
check_includes() {
  if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*\.\.|/)' -- "${files[@]}"; then
    echo "check-format: the includes above leave their folder; name the header from the top of the tree (\"match/x.h\")" >&2
    exit 1
  fi
}
if [[ ${1:-} == --fix ]]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "$(nproc)" "$format" -i
  check_includes
  exit 0
fi
check_includes
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "$(nproc)" "$format" --dry-run -Werror; then
  echo "check-format: the places above differ from .clang-format (scripts/check-format.sh --fix rewrites them)" >&2
  exit 1
fi
