#!/usr/bin/env bash
# Builds the release preset and starts the game with the given arguments.
# Without a display it runs headless, with the autopilot when the binary has one.
set -euo pipefail
CITYBUS_LOG_TAG="play"

# shellcheck source=scripts/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

citybus_install_deps
citybus_build release

bin="$CITYBUS_ROOT/build/release/app/citybus"
if [[ ! -x "$bin" ]]; then
    citybus_log "no executable at $bin after the build"
    exit 1
fi

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$bin" "$@"
fi

# Captured first: `--help | grep -q` under pipefail fails when grep closes the pipe early.
help_text="$("$bin" --help 2>&1 </dev/null || true)"
mode=(--headless)
if [[ "$help_text" =~ (^|[^[:alnum:]-])--autoplay([^[:alnum:]-]|$) ]]; then
    mode+=(--autoplay --fast)
else
    citybus_log "this build has no --autoplay; running --headless alone"
fi
citybus_log "no display: running citybus ${mode[*]} $*"
exec "$bin" "${mode[@]}" "$@"
