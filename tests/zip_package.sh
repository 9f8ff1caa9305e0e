#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Makes the Windows ZIP of the build tree, and fails unless it holds dice.exe,
# stripped and passing windows_binary.sh, the licence, the README and the
# notice of what dice.exe holds of the toolchain alone, as text with CR LF
# line ends, in one folder and in name order; the notice names the packages
# that the compiler CXX took the start-up code and libgcc from, and carries
# the paragraphs of the runtime's copyright file that cover what dice.exe
# holds, with its Zope licence, and no other; and the dice.exe inside it
# prints what the built one prints.
# Usage: zip_package.sh --packager PACKAGER --objdump OBJDUMP --cxx CXX --build BUILD_DIR --dice DICE_EXE
#     [-- EMULATOR...]
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/package_common.sh
. "$(dirname "$0")/package_common.sh"
options '--packager --objdump --cxx --build --dice -- EMULATOR...' "$@"
shift "$options_end"

make_package zip zip
zip=$package
top=$(basename "$zip" .zip)
case $top in dice-*-win64) ;; *) fail "not named as a 64-bit Windows package: $top" ;; esac

names=$(unzip -Z1 "$zip")
[ "$names" = "$(printf '%s\n' "$names" | LC_ALL=C sort)" ] || fail "the ZIP is not in name order: $names"
mkdir "$work/root"
unzip -q "$zip" -d "$work/root"
no_invented_address "$work/root"
files=$(cd "$work/root" && find . ! -type d | sort)
# Documents for Windows: plain text, with no .md among them.
expected="./$top/LICENSE.txt
./$top/README.txt
./$top/THIRD-PARTY.txt
./$top/dice.exe"
[ "$files" = "$expected" ] || fail "the ZIP holds: $files"
cr=$(printf '\r')
for text in LICENSE.txt README.txt THIRD-PARTY.txt; do
    ! grep -n "[^$cr]\$\|^\$" "$work/root/$top/$text" || fail "$text has lines that do not end in CR LF"
    [ "$(tail -c 1 "$work/root/$top/$text")" = "" ] || fail "$text does not end in a line end"
done
notice_names "$work/root/$top/THIRD-PARTY.txt" "$cxx" -print-file-name=crt2.o
notice_names "$work/root/$top/THIRD-PARTY.txt" "$cxx" -print-libgcc-file-name
notice=$work/root/$top/THIRD-PARTY.txt
grep -q "^License: ZPL-2.1$cr\$" "$notice" || fail "THIRD-PARTY.txt does not carry the Zope licence of the runtime's stubs"
grep -q "^Files: .*mingw-w64-crt/crt/crtexe\.c" "$notice" ||
    fail "THIRD-PARTY.txt does not cover the runtime's start-up code, crtexe.c"
# Each paragraph names what dice.exe holds of it; and none is of what it
# does not hold, such as the runtime's GPL tools, or points to files of a
# Debian system.
paragraphs=$(grep -c '^Files: ' "$notice")
covering=$(grep -c "^Comment: dice\\.exe holds these objects of it:$cr\$" "$notice")
if [ "$paragraphs" -eq 0 ] || [ "$paragraphs" != "$covering" ]; then
    fail "THIRD-PARTY.txt has $paragraphs paragraphs of files, $covering of them of what dice.exe holds"
fi
# The objects that they name are the ones that the link map of dice.exe shows.
tr -d '\r' <"$notice" | awk '/^Comment: dice\.exe holds/ { named = 1; next } !/^ / { named = 0 } named' |
    tr ',' '\n' | sed 's/^ *//; /^$/d' >"$work/objects"
[ -s "$work/objects" ] || fail "THIRD-PARTY.txt names no object of dice.exe"
while read -r object; do
    grep -qF "/$object" "$build/dice.map" || fail "THIRD-PARTY.txt covers $object, which the link map of dice.exe does not show"
done <"$work/objects"
! grep -n '^License: .*GPL\|/usr/share/common-licenses' "$notice" ||
    fail "THIRD-PARTY.txt carries terms of what dice.exe does not hold"
"$objdump" -t "$work/root/$top/dice.exe" | grep -qx 'no symbols' || fail "dice.exe is not stripped"
# The headers and imports of the dice.exe that users get, not only of the one built.
sh "$(dirname "$0")/windows_binary.sh" --objdump "$objdump" --binary "$work/root/$top/dice.exe"

prints_as_built "$work/root/$top/dice.exe" "$@"
/usr/bin/python3 "$(dirname "$0")/package_promises.py" zip "$zip" "$build" ${DICE_PACKAGES:+--release "$DICE_PACKAGES"}
echo "$top.zip: $(one_line "$files")"
