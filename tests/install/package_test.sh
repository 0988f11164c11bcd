#!/usr/bin/env bash
# Builds the Debian package with CPack, checks what it holds, unpacks it and plays a route from
# the unpacked tree. In CI (as root, with dpkg) it is also installed and removed for real.
# Exit 77 = skipped.
set -euo pipefail
build="$1"
command -v dpkg-deb >/dev/null 2>&1 || { echo "no dpkg-deb: skipped"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.txt" 2>&1) ||
    { cat "$work/cpack.txt"; fail "cpack -G DEB"; }
deb="$(ls "$work"/out/citybus_*.deb)"
# Captured first: grep -q closing the pipe early would fail it under pipefail.
info="$(dpkg-deb --info "$deb")"
contents="$(dpkg-deb --contents "$deb")"
grep -q "Section: games" <<<"$info" || fail "package has no games section"
grep -q "Depends:.*libsdl2" <<<"$info" || fail "package does not depend on SDL"
grep -q "\./usr/bin/citybus$" <<<"$contents" || fail "no /usr/bin/citybus in the package"
grep -q "\./usr/share/applications/com.example.citybus.desktop$" <<<"$contents" ||
    fail "no desktop file in the package"

dpkg-deb -x "$deb" "$work/root"
out="$work/out.txt"
rc=0
(cd "$work" && "$work/root/usr/bin/citybus" --headless --autoplay --fast --data-dir "$work/data") >"$out" 2>&1 ||
    rc=$?
[[ $rc -eq 0 ]] || { cat "$out"; fail "unpacked game exited $rc"; }
grep -q "autoplay: route paid out" "$out" || { cat "$out"; fail "no payout"; }

if [[ "${CI:-}" == "true" && "$(id -u)" -eq 0 ]] && command -v dpkg >/dev/null 2>&1 &&
    ! dpkg-query -W citybus >/dev/null 2>&1; then
    dpkg -i "$deb" >/dev/null || fail "dpkg -i"
    rc=0
    (cd "$work" && HOME="$work/home" /usr/bin/citybus --headless --autoplay --fast) >"$out" 2>&1 || rc=$?
    dpkg -r citybus >/dev/null || fail "dpkg -r"
    [[ $rc -eq 0 ]] || { cat "$out"; fail "installed package exited $rc"; }
    echo "package: installed, played and removed"
fi
echo "package: ok"
