#!/usr/bin/env bash
# Runs a command on an X display of its own. Xvfb picks a free display number itself and writes
# it to us (-displayfd), so two runs started together can never share, or lose, one display.
#
#   run-on-own-xvfb.sh COMMAND [ARGS...]      (SCREEN=WxHxD overrides 1280x720x24)
set -uo pipefail
screen="${SCREEN:-1280x720x24}"
dir="$(mktemp -d)"
xpid=""
cleanup() {
    if [[ -n "$xpid" ]]; then kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; fi
    rm -rf "$dir"
}
trap cleanup EXIT

start_xvfb() {
    : >"$dir/display"
    Xvfb -displayfd 9 -screen 0 "$screen" -nolisten tcp -noreset 9>"$dir/display" 2>"$dir/xvfb.log" &
    xpid=$!
    local i
    for i in $(seq 100); do
        if [[ -s "$dir/display" ]]; then return 0; fi
        if ! kill -0 "$xpid" 2>/dev/null; then break; fi
        sleep 0.1
    done
    kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; xpid=""
    return 1
}

# One more try when a server does not come up (a loaded machine can be slow to start one).
if ! start_xvfb && ! start_xvfb; then
    echo "run-on-own-xvfb: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$dir/display")"
"$@"
