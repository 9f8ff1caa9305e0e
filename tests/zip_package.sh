#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Makes the Windows ZIP of the build tree, and fails unless it holds dice.exe,
# stripped and passing windows_binary.sh, the licence, the README and the
# notice of what dice.exe holds of the toolchain alone, as text with CR LF
# line ends, in one folder and in name order; the notice names the packages
# that the compiler CXX took the start-up code and libgcc from, and carries
# the copyright file of the runtime's package whole; and the dice.exe inside
# it prints what the built one prints.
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
# The copyright file of the runtime's package, whole: Debian's record of
# every notice of the runtime.
runtime=$(owner_of "$cxx" -print-file-name=crt2.o)
holds_whole "$notice" "/usr/share/doc/${runtime%%:*}/copyright" ||
    fail "THIRD-PARTY.txt does not hold the copyright file of $runtime whole"
"$objdump" -t "$work/root/$top/dice.exe" | grep -qx 'no symbols' || fail "dice.exe is not stripped"
# The headers and imports of the dice.exe that users get, not only of the one built.
sh "$(dirname "$0")/windows_binary.sh" --objdump "$objdump" --binary "$work/root/$top/dice.exe"

prints_as_built "$work/root/$top/dice.exe" "$@"
/usr/bin/python3 "$(dirname "$0")/package_promises.py" zip "$zip" "$build" ${DICE_PACKAGES:+--release "$DICE_PACKAGES"}
echo "$top.zip: $(one_line "$files")"
