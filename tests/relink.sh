#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Follows the notice's commands for relinking the static dice with another C
# library, in a copy of the source, with copies of the system's libc.a and
# start files in a folder of their own as that library; and fails unless the
# link map shows those copies linked in, and no other libc.a or start file
# of a C library, and the relinked dice prints what the built one prints.
# Usage: relink.sh --packager PACKAGER --build BUILD_DIR --cmake CMAKE --cxx CXX --source SOURCE_DIR --dice DICE
# With DICE_PACKAGES naming a release's folder, it follows the notice of
# BUILD_DIR's tarball there, which PACKAGER (tools/package.py) finds, in the
# source archive that the notice names, there too.
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/package_common.sh
. "$(dirname "$0")/package_common.sh"
options '--packager --build --cmake --cxx --source --dice' "$@"

mkdir "$work/dice" "$work/libc"
if [ -n "${DICE_PACKAGES:-}" ]; then
    make_package tgz tar.gz
    tar -xzf "$package" -C "$work"
    notice=$(echo "$work"/dice-*-Linux-*/share/doc/dice/THIRD-PARTY)
    archive=$(tr -s ' \n' '  ' <"$notice" | grep -o 'The source of dice itself is dice-[0-9.]*\.tar\.gz' | sed 's/.* //' || true)
    [ -f "$DICE_PACKAGES/$archive" ] || fail "the notice names the source archive \"$archive\", which the release lacks"
    tar -xzf "$DICE_PACKAGES/$archive" -C "$work/dice" --strip-components=1
else
    notice=$source/notices/THIRD-PARTY.in
    tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/dice" -xf -
fi
commands=$(sed -n '/^RELINKING/,/^[A-Z][A-Z ]*$/ s/^    //p' "$notice")
[ -n "$commands" ] || fail "the notice gives no relinking commands"
printf 'the notice says:\n%s\n' "$commands"
for file in libc.a crt1.o rcrt1.o Scrt1.o crti.o crtn.o; do
    cp "$("$cxx" -print-file-name=$file)" "$work/libc/$file"
done
# The notice's cmake and c++ are the ones of this build.
(cd "$work/dice" && LIBC_DIR=$work/libc CXX=$cxx PATH=$(dirname "$cmake"):$PATH sh -eu -c "$commands") \
    >"$work/log" 2>&1 || fail "the commands failed: $(cat "$work/log")"

map=$work/dice/relink/dice-static.map
[ -s "$map" ] || fail "no link map at $map"
grep -qF "$work/libc/libc.a(" "$map" || fail "the link map shows no object of $work/libc/libc.a"
others=$(grep -o '[^ ]*/libc\.a(' "$map" | grep -vF "$work/libc/libc.a(" | sort -u || true)
[ -z "$others" ] || fail "objects of another libc.a went in too: $others"
start=$(sed -n 's/^LOAD \(.*\/[rS]\{0,1\}crt[1in]\.o\)$/\1/p' "$map")
[ -n "$start" ] || fail "the link map shows no start file of a C library"
others=$(echo "$start" | grep -vF "$work/libc/" || true)
[ -z "$others" ] || fail "start files of another C library went in: $others"

"$dice" >"$work/built.out"
"$work/dice/relink/dice-static" >"$work/relinked.out"
cmp "$work/built.out" "$work/relinked.out" || fail "the relinked dice prints other bytes"
echo "relinked with $work/libc/libc.a and $(one_line "$(echo "$start" | xargs -n1 basename)"), as the notice says, and prints what dice prints"
