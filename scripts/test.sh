#!/usr/bin/env bash
# Builds the release (optimised, with assertions and debug info) and asan presets and runs every
# CTest test in both; fails if either fails.
set -euo pipefail
CITYBUS_LOG_TAG="test"

# shellcheck source=scripts/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

jobs="$(nproc)"
# A caller's own settings win.
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:print_stacktrace=1:check_initialization_order=1:strict_init_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$CITYBUS_ROOT/scripts/lsan.supp:print_suppressions=0}"

citybus_install_deps

total_passed=0
total_failed=0
results=()
status=0
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

for preset in release asan; do
    if ! citybus_build "$preset"; then
        results+=("$preset: build failed")
        status=1
        continue
    fi
    citybus_log "ctest --preset $preset -j $jobs"
    rc=0
    # --no-tests=error: a run that executes nothing must not look green.
    (cd "$CITYBUS_ROOT" && ctest --preset "$preset" -j "$jobs" --no-tests=error) </dev/null 2>&1 |
        tee "$log" || rc=$?
    line="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)"
    if [[ "$line" =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
        failed="${BASH_REMATCH[1]}"
        passed=$((BASH_REMATCH[2] - failed))
        total_passed=$((total_passed + passed))
        total_failed=$((total_failed + failed))
        results+=("$preset: $passed passed, $failed failed")
    elif grep -q 'No tests were found' "$log"; then
        results+=("$preset: no tests were found")
    else
        results+=("$preset: ctest exited $rc without a result line")
    fi
    if [[ $rc -ne 0 ]]; then status=1; fi
done

echo
printf '%s\n' "${results[@]}"
if [[ $status -eq 0 ]]; then
    echo "summary: $total_passed passed, $total_failed failed"
else
    echo "summary: FAILED ($total_passed passed, $total_failed failed; see the lines above)"
fi
exit "$status"
