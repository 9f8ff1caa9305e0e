#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless the static dice needs no file of the host, keeps the hardening
# of the release build, and prints what the dynamic dice prints: in a root
# that holds nothing but itself, or, built for another processor, under the
# emulator with no sysroot. hardening-check reads the dynamic symbol table,
# which a static program lacks, so each protection is read from the ELF
# headers, and the stack protector and fortification from the symbols that
# dice's own object needs and the program defines.
# Usage: static_binary.sh --packager PACKAGER --build BUILD_DIR --readelf READELF --nm NM --object OBJECT
#     --static DICE_STATIC --pie PIE --dice DICE [-- EMULATOR...]
# where PIE is ON when the program is a static PIE. Exits 77, which CTest
# counts as skipped, where it cannot make the empty root. With DICE_PACKAGES
# naming a release's folder, it checks the dice of BUILD_DIR's tarball
# there, which PACKAGER (tools/package.py) finds, in place of DICE_STATIC;
# stripped, that one has no symbols to read, and its stack protector and
# fortification are the build's, which the check of DICE_STATIC reads.
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/common.sh
. "$(dirname "$0")/common.sh"
options '--packager --build --readelf --nm --object --static --pie --dice -- EMULATOR...' "$@"
shift "$options_end"
work_folder

if [ -n "${DICE_PACKAGES:-}" ]; then
    mkdir "$work/shipped"
    "$packager" --build-dir "$build" --out "$work/shipped" --format tgz --shipped "$DICE_PACKAGES" >/dev/null
    tar -xzf "$work"/shipped/*.tar.gz -C "$work/shipped"
    static=$(echo "$work"/shipped/*/bin/dice)
fi

headers=$("$readelf" -hlW "$static")
dynamic=$("$readelf" -dW "$static")
! printf '%s\n' "$headers" | grep -q 'program interpreter' || fail "it names a program interpreter"
! printf '%s\n' "$dynamic" | grep -q '(NEEDED)' || fail "it needs a shared library"
if [ "$pie" = ON ]; then
    printf '%s\n' "$headers" | grep -q 'Type: *DYN ' || fail "it is not position-independent"
    printf '%s\n' "$dynamic" | grep -Eq '\((FLAGS|FLAGS_1)\) .*\bNOW\b' || fail "no immediate binding"
fi
printf '%s\n' "$headers" | grep -q '^ *GNU_RELRO ' || fail "no read-only relocations"
stack=$(printf '%s\n' "$headers" | grep '^ *GNU_STACK ') || fail "no GNU_STACK header"
! printf '%s\n' "$stack" | grep -q ' RWE ' || fail "an executable stack"
# Position-independent 32-bit x86 code calls the stack protector's
# __stack_chk_fail_local, which calls __stack_chk_fail.
for function in '__stack_chk_fail(_local)?' __printf_chk; do
    "$nm" "$object" | grep -Eq " U $function\$" || fail "dice's code does not call $function"
    [ -n "${DICE_PACKAGES:-}" ] || "$nm" "$static" | grep -Eq " [Tt] $function\$" || fail "$function is not linked in"
done

"$@" "$dice" >"$work/dynamic.out"
[ -s "$work/dynamic.out" ] || fail "the dynamic dice printed nothing"
if [ $# -gt 0 ]; then
    # The emulator alone, without the -L that finds the dynamic loader.
    "$1" "$static" >"$work/static.out"
else
    mkdir "$work/root"
    cp "$static" "$work/root/dice"
    if [ "$(id -u)" = 0 ]; then
        chroot "$work/root" /dice >"$work/static.out"
    elif unshare --map-root-user true 2>"$work/unshare.err"; then
        unshare --map-root-user chroot "$work/root" /dice >"$work/static.out"
    else
        echo "skipped: its headers pass, but running it in an empty root takes root or a user namespace," \
             "and $(cat "$work/unshare.err")"
        exit 77
    fi
fi
cmp "$work/dynamic.out" "$work/static.out" || fail "the static dice prints other bytes"
echo "static$([ "$pie" = ON ] && echo ' PIE'), needs nothing of the host, prints what dice prints"
