#!/usr/bin/env bash
# Installs the Debian packages citybus needs (only the missing ones) and builds CMake presets.
#
#   bash scripts/setup.sh                 packages + debug build
#   bash scripts/setup.sh release asan    packages + those presets
#   bash scripts/setup.sh --deps-only     packages only
#
# play.sh and test.sh source this file and call citybus_install_deps / citybus_build.
set -euo pipefail

CITYBUS_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

CITYBUS_PACKAGES=(
    libsdl2-dev libbullet-dev libimgui-dev nlohmann-json3-dev libsqlite3-dev libglm-dev libstb-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth mesa-utils sqlite3
    cmake ninja-build g++ pkg-config ccache clang-format python3
    fonts-dejavu-core
    desktop-file-utils appstream dpkg-dev file
)

citybus_log() { printf '[%s] %s\n' "${CITYBUS_LOG_TAG:-setup}" "$*" >&2; }

# Prints the packages from the arguments that dpkg does not report as fully installed.
citybus_missing_packages() {
    local pkg status
    for pkg in "$@"; do
        status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
        [[ "$status" == "install ok installed" ]] || printf '%s\n' "$pkg"
    done
}

# Runs a command as root: directly when we are root, through sudo otherwise.
citybus_as_root() {
    if [[ "$(id -u)" -eq 0 ]]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        citybus_log "need root to run: $* (sudo is not installed)"
        return 1
    fi
}

citybus_install_deps() {
    if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
        citybus_log "dpkg-query/apt-get not found: these scripts target Debian 12"
        return 1
    fi
    local missing=()
    mapfile -t missing < <(citybus_missing_packages "${CITYBUS_PACKAGES[@]}")
    if [[ ${#missing[@]} -eq 0 ]]; then
        citybus_log "all ${#CITYBUS_PACKAGES[@]} packages present"
        return 0
    fi
    citybus_log "installing: ${missing[*]}"
    # env instead of an export: sudo drops the caller's environment.
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300
        -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold)
    # Explicit returns: callers may run this inside `if`, where set -e is off.
    citybus_as_root "${apt[@]}" update </dev/null || return 1
    citybus_as_root "${apt[@]}" install "${missing[@]}" </dev/null || return 1

    mapfile -t missing < <(citybus_missing_packages "${CITYBUS_PACKAGES[@]}")
    if [[ ${#missing[@]} -ne 0 ]]; then
        citybus_log "still missing after apt-get install: ${missing[*]}"
        return 1
    fi
}

# Configures (re-running in place on an existing build/<preset>) and builds one preset; any
# further arguments name the targets to build (default: all).
citybus_build() {
    local preset="$1"
    shift
    local targets=()
    if [[ $# -gt 0 ]]; then targets=(--target "$@"); fi
    citybus_log "configure + build preset '$preset' in build/$preset${*:+ (targets: $*)}"
    (cd "$CITYBUS_ROOT" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" "${targets[@]}")
}

citybus_setup_main() {
    local deps_only=0 presets=() arg
    for arg in "$@"; do
        case "$arg" in
        --deps-only) deps_only=1 ;;
        -h | --help)
            sed -n '2,8p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
            return 0
            ;;
        -*)
            citybus_log "unknown option: $arg"
            return 2
            ;;
        *) presets+=("$arg") ;;
        esac
    done
    [[ ${#presets[@]} -gt 0 ]] || presets=(debug)

    citybus_install_deps
    if [[ $deps_only -eq 1 ]]; then return 0; fi
    local preset
    for preset in "${presets[@]}"; do
        citybus_build "$preset"
    done
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    citybus_setup_main "$@"
fi
