#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless the Windows build is a 64-bit console program with no link
# time in its header, that needs no DLL but KERNEL32.dll and msvcrt.dll, and
# takes the generator, the sort, the search, printf and putchar from
# msvcrt.dll, not from code of MinGW's linked in.
# Usage: windows_binary.sh --objdump OBJDUMP --binary dice.exe
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/common.sh
. "$(dirname "$0")/common.sh"
options '--objdump --binary' "$@"
headers=$("$objdump" -p "$binary")

printf '%s\n' "$headers" | grep -q '^Magic.*(PE32+)' || fail "not a PE32+ (64-bit) image"
printf '%s\n' "$headers" | grep -q '^Subsystem.*(Windows CUI)' || fail "not a console program"
# A link time in the header would make every build's bytes differ.
printf '%s\n' "$headers" | grep -q '^Time/Date[[:space:]]*Thu Jan  1 00:00:00 1970$' ||
    fail "the header carries a link time"

dlls=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort | tr '\n' ' ')
[ "$dlls" = "KERNEL32.dll msvcrt.dll " ] || fail "needs the DLLs: $dlls"

# The import table lists each DLL's functions after its "DLL Name" line, under
# a heading whose columns differ between versions of objdump: the name is in
# the column headed Member-Name.
from_msvcrt=$(printf '%s\n' "$headers" | awk '
    /DLL Name:/ { dll = $3; column = 0; next }
    $1 == "vma:" { for (i = 1; i <= NF; i++) if ($i == "Member-Name") column = i; next }
    NF == 0 { dll = "" }
    dll == "msvcrt.dll" && column && NF >= column && $1 ~ /^[0-9a-f]+$/ { print $column }')
[ -n "$from_msvcrt" ] || fail "found no function under a Member-Name column for msvcrt.dll"
for function in srand rand qsort bsearch printf putchar; do
    printf '%s\n' "$from_msvcrt" | grep -qx "$function" || fail "$function is not taken from msvcrt.dll"
done
echo "PE32+ console program without a link time; DLLs: $dlls; srand, rand, qsort, bsearch, printf, putchar from msvcrt.dll"
