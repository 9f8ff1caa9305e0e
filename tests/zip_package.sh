#!/bin/sh
# Makes the Windows ZIP of the build tree, and fails unless it holds dice.exe,
# stripped, the licence and the README alone, in one folder, and the dice.exe
# inside it prints what the built one prints.
# Usage: zip_package.sh CPACK OBJDUMP BUILD_DIR DICE_EXE [EMULATOR...]
set -eu
cpack=$1 objdump=$2 build=$3 dice=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { printf '%s\n' "$*"; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -G ZIP -B "$work" >/dev/null
zip=$(find "$work" -maxdepth 1 -name '*.zip')
[ -n "$zip" ] && [ -f "$zip" ] || fail "cpack made no single .zip: $zip"
top=$(basename "$zip" .zip)
case $top in dice-*-win64) ;; *) fail "not named as a 64-bit Windows package: $top" ;; esac

mkdir "$work/root"
unzip -q "$zip" -d "$work/root"
files=$(cd "$work/root" && find . ! -type d | sort)
expected="./$top/LICENSE
./$top/README.md
./$top/dice.exe"
[ "$files" = "$expected" ] || fail "the ZIP holds: $files"
"$objdump" -t "$work/root/$top/dice.exe" | grep -qx 'no symbols' || fail "dice.exe is not stripped"

# The emulator, where there is one, runs both; tr drops the CR of CR LF alike.
"$@" "$dice" | tr -d '\r' >"$work/built.out"
"$@" "$work/root/$top/dice.exe" | tr -d '\r' >"$work/packaged.out"
[ -s "$work/built.out" ] || fail "the built dice.exe printed nothing"
cmp "$work/built.out" "$work/packaged.out"
echo "$top.zip: $(echo $files)"
