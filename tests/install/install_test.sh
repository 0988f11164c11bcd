#!/usr/bin/env bash
# Installs into a temporary prefix, checks the desktop files, and plays a route with the installed
# game started from an unrelated directory. Exit 77 = skipped.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
id=com.example.citybus

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for file in bin/citybus share/citybus/content/catalogue.json share/applications/$id.desktop \
    share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
    share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png \
    share/man/man6/citybus.6 share/doc/citybus/LICENSE; do
    [[ -e "$prefix/$file" ]] || fail "not installed: $file"
done

# The validators are in the project's package list; a developer machine without them skips the check,
# CI does not.
check_tool() {
    if command -v "$1" >/dev/null 2>&1; then return 0; fi
    [[ "${CI:-}" == "true" ]] && fail "$1 is missing"
    echo "note: $1 not installed, not checked"
    return 1
}
if check_tool desktop-file-validate; then
    desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
fi
if check_tool appstreamcli; then
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
fi
if command -v man >/dev/null 2>&1; then
    page="$(man -l "$prefix/share/man/man6/citybus.6" 2>&1)"
    grep -q -- "--autoplay" <<<"$page" || fail "man page has no options"
fi

# A copy of the build's content must not be what it finds: run from elsewhere, with the source
# tree's absolute path nowhere on the command line.
mkdir "$work/elsewhere"
out="$work/out.txt"
rc=0
(cd "$work/elsewhere" && "$prefix/bin/citybus" --headless --autoplay --fast --data-dir "$work/data") \
    >"$out" 2>&1 || rc=$?
[[ $rc -eq 0 ]] || { cat "$out"; fail "installed game exited $rc"; }
grep -q "autoplay: route paid out" "$out" || { cat "$out"; fail "no payout"; }

# Moved after install (a relocated prefix), it still finds its content.
mv "$prefix" "$work/moved"
rc=0
(cd / && "$work/moved/bin/citybus" --headless --frames 5 --fast --data-dir "$work/data2") >"$out" 2>&1 || rc=$?
[[ $rc -eq 0 ]] || { cat "$out"; fail "moved install exited $rc"; }
# Its window and renderer come with it: without a display the module it loads is what refuses.
rc=0
(cd / && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$work/moved/bin/citybus" --frames 1 \
    --data-dir "$work/data3") >"$out" 2>&1 || rc=$?
grep -q "no display" "$out" || { cat "$out"; fail "moved install did not load its windowed part (exit $rc)"; }
echo "install: ok"
