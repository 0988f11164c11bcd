#!/usr/bin/env bash
# Builds and runs the tests.
#
#   bash scripts/test.sh           everything: the window tests in the release build, every other
#                                  test in the AddressSanitizer + UBSan build (what CI runs)
#   bash scripts/test.sh --quick   the release build's unit and scene tests only (the edit-test loop)
#
# Ends with one summary naming every failed test with its build; exit status 0 only if all passed.
set -euo pipefail
CITYBUS_LOG_TAG="test"

# shellcheck source=scripts/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

quick=0
for arg in "$@"; do
    case "$arg" in
    --quick) quick=1 ;;
    -h | --help) sed -n '2,8p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) citybus_log "unknown option: $arg (try --help)"; exit 2 ;;
    esac
done

jobs="$(nproc)"
# A caller's own settings win.
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:print_stacktrace=1:check_initialization_order=1:strict_init_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$CITYBUS_ROOT/scripts/lsan.supp:print_suppressions=0}"

citybus_install_deps
if [[ $quick -eq 0 ]]; then
    bash "$CITYBUS_ROOT/scripts/check-format.sh"
fi

results=()
failures=()
status=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# run_suite PRESET CTEST-ARGS...: runs ctest quietly with a JUnit report, then prints one line a
# label and, for each failed test, its name and the end of its output.
run_suite() {
    local preset="$1"
    shift
    local xml="$work/$preset.xml" rc=0 started=$SECONDS
    citybus_log "ctest --preset $preset -j $jobs $*"
    (cd "$CITYBUS_ROOT" && ctest --preset "$preset" -j "$jobs" --no-tests=error -Q \
        --output-junit "$xml" "$@") </dev/null || rc=$?
    if [[ ! -s "$xml" ]]; then
        results+=("$preset: ctest exited $rc without a report")
        status=1
        return
    fi
    local line
    while IFS= read -r line; do
        case "$line" in
        RESULT*) results+=("$preset: ${line#RESULT } ($((SECONDS - started)) s)") ;;
        FAILED*) failures+=("$preset: ${line#FAILED }") ;;
        *) printf '%s\n' "$line" ;;
        esac
    done < <(python3 "$CITYBUS_ROOT/scripts/junit_summary.py" "$xml" "$CITYBUS_ROOT/build/$preset")
    if [[ $rc -ne 0 ]]; then status=1; fi
}

# build PRESET [TARGETS...]: citybus_build, timed in the summary.
build() {
    local started=$SECONDS
    if citybus_build "$@"; then
        results+=("$1: built in $((SECONDS - started)) s")
    else
        results+=("$1: build failed")
        status=1
        return 1
    fi
}

if [[ $quick -eq 1 ]]; then
    if build release; then
        run_suite release -L 'unit|scene'
    fi
else
    # Release: the game, the window tests and the benchmarks; the window tests run here, once.
    if build release citybus_window_suite citybus_benches; then
        run_suite release -L window
    fi
    if build asan; then
        run_suite asan -LE window
    fi
fi

echo
printf '%s\n' "${results[@]}"
if [[ ${#failures[@]} -gt 0 ]]; then
    echo "failed tests:"
    printf '  %s\n' "${failures[@]}"
fi
if [[ $status -eq 0 ]]; then echo "summary: all passed in $SECONDS s"; else echo "summary: FAILED after $SECONDS s"; fi
exit "$status"
