#!/usr/bin/env bash
# Runs the window tests again and again while two other programs keep starting and stopping
# their own Xvfb servers (the old `xvfb-run -a` way, which guesses display numbers) and busy
# loops load the CPU, then prints how many runs failed. For flakes that only show under load.
#
#   bash scripts/stress-window-tests.sh [RUNS] [CTEST -R REGEX]     (default: 20 runs, every window test)
#
# Needs a configured and built release preset (bash scripts/setup.sh release).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-20}"
regex="${2:-}"
loaders=()
stop_load() { kill "${loaders[@]}" 2>/dev/null; wait 2>/dev/null; }
trap stop_load EXIT

for _ in 1 2; do
    (while :; do xvfb-run -a -s "-screen 0 640x480x24" sleep 2 >/dev/null 2>&1; done) &
    loaders+=($!)
done
for _ in 1 2; do
    (while :; do :; done) &
    loaders+=($!)
done

failed=0
for run in $(seq "$runs"); do
    args=(--preset release -L window -j "$(nproc)" -Q --output-on-failure)
    if [[ -n "$regex" ]]; then args+=(-R "$regex"); fi
    if (cd "$root" && ctest "${args[@]}") >"/tmp/citybus-stress-$run.log" 2>&1; then
        echo "run $run: passed"
        rm -f "/tmp/citybus-stress-$run.log"
    else
        failed=$((failed + 1))
        echo "run $run: FAILED (see /tmp/citybus-stress-$run.log)"
    fi
done
echo "stress: $runs runs, $failed failed"
[[ $failed -eq 0 ]]
