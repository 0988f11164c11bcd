#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file differs from what clang-format makes of it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is not installed" >&2
    exit 1
fi
count="$(git ls-files '*.h' '*.cpp' | wc -l)"
# clang-format names each file it would change in a "file:line:col: error:" line.
mapfile -t bad < <(git ls-files -z '*.h' '*.cpp' |
    xargs -0 -P "$(nproc)" -n 32 clang-format --dry-run -Werror 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [[ ${#bad[@]} -gt 0 ]]; then
    echo "check-format: ${#bad[@]} of $count files are not formatted (clang-format -i FILE):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "check-format: $count files formatted"
