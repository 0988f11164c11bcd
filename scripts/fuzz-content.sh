#!/usr/bin/env bash
# Runs the content mutation fuzz tests with many more inputs than CI does and prints the figures.
#   scripts/fuzz-content.sh [RUNS_PER_LOADER] [BUILD_DIR]
# A crash shows as the test binary dying on a signal; unnamed messages are refusals that do not
# name the broken file and the place in it.
set -u
runs=${1:-50000}
build=${2:-build/release}
CITYBUS_FUZZ_RUNS=$runs "$build/tests/scenes/content_fuzz_tests" --gtest_filter='ContentFuzz.*' >"${TMPDIR:-/tmp}/citybus-fuzz.log" 2>&1
status=$?
grep -E '^fuzz |unnamed:' "${TMPDIR:-/tmp}/citybus-fuzz.log"
if ((status > 128)); then
    echo "crashed: the test binary died on signal $((status - 128))"
elif ((status != 0)); then
    grep -E 'Failure|run [0-9]+:' "${TMPDIR:-/tmp}/citybus-fuzz.log" | head -20
fi
exit "$status"
