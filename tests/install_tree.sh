#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Installs the build tree into an empty folder, and fails unless that gives
# the binary, its manual page and the licence alone, with the standard modes
# under a umask that lets the group write, and the installed dice prints what
# the built one prints; and unless the tarball of the same tree holds the same
# files, with the same modes, in name order, and its dice is a dynamic PIE
# that prints what the built one prints.
# Usage: install_tree.sh --cmake CMAKE --packager PACKAGER --readelf READELF
#     --build BUILD_DIR --dice DICE [-- EMULATOR...]
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/package_common.sh
. "$(dirname "$0")/package_common.sh"
options '--cmake --packager --readelf --build --dice -- EMULATOR...' "$@"
shift "$options_end"

# A umask that takes more than write away from the folders that the install
# makes is the installer's choice.
(umask 0002 && "$cmake" --install "$build" --prefix "$work/root" >/dev/null)
files=$(cd "$work/root" && find . ! -type d | sort)
expected='./bin/dice
./share/doc/dice/LICENSE
./share/man/man1/dice.1'
[ "$files" = "$expected" ] || fail "installed: $files"
(cd "$work/root" && find . -mindepth 1 -printf '%M %p\n') | standard_modes
prints_as_built "$work/root/bin/dice" "$@"

make_package tgz tar.gz
listing=$(tar -tzvf "$package" | awk '{ print $1, $6 }')
printf '%s\n' "$listing" | standard_modes
names=$(printf '%s\n' "$listing" | cut -d ' ' -f 2)
[ "$names" = "$(printf '%s\n' "$names" | LC_ALL=C sort)" ] || fail "the tarball is not in name order: $names"
in_tarball=$(printf '%s\n' "$names" | grep -v '/$' | sed 's|^[^/]*/|./|')
[ "$in_tarball" = "$expected" ] || fail "the tarball holds: $in_tarball"
mkdir "$work/unpacked"
tar -xzf "$package" -C "$work/unpacked"
no_invented_address "$work/unpacked"
linked_as dynamic "$work"/unpacked/*/bin/dice
prints_as_built "$work"/unpacked/*/bin/dice "$@"
/usr/bin/python3 "$(dirname "$0")/package_promises.py" tgz "$package" "$build" ${DICE_PACKAGES:+--release "$DICE_PACKAGES"}
echo "installed and in the tarball: $(one_line "$files")"
