#!/bin/sh
# Makes the Debian package of the build tree, and fails unless it holds the
# binary and its gzipped manual page alone, its control fields are what Debian
# expects, and the dice inside it prints what the built one prints.
# Usage: deb_package.sh CPACK DPKG_DEB BUILD_DIR DICE
set -eu
cpack=$1 dpkg_deb=$2 build=$3 dice=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { printf '%s\n' "$*"; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null
set -- "$work"/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "cpack made no single .deb"
deb=$1

"$dpkg_deb" -c "$deb"
files=$("$dpkg_deb" -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
expected='./usr/bin/dice
./usr/share/man/man1/dice.1.gz'
[ "$files" = "$expected" ] || fail "the package holds: $files"

[ "$("$dpkg_deb" -f "$deb" Section)" = utils ] || fail "section is not utils"
"$dpkg_deb" -f "$deb" Maintainer | grep -q '<.*@.*>' || fail "no maintainer contact"
"$dpkg_deb" -f "$deb" Depends | grep -q '^libc6 (>= ' || fail "no computed dependency on libc6"

"$dpkg_deb" -x "$deb" "$work/root"
gzip -t "$work/root/usr/share/man/man1/dice.1.gz" || fail "the manual page is not gzipped"
"$dice" >"$work/built.out"
"$work/root/usr/bin/dice" >"$work/packaged.out"
cmp "$work/built.out" "$work/packaged.out"
