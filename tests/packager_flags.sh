#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Configures dice as Debian's packaging does, with no build type and the
# flags of dpkg-buildflags (every hardening feature on, and fortification at
# level 3), and fails unless each of those flags reaches the compile and link
# lines of dice as given, and no flag of the project's own of the kinds that
# they name joins them; then configures it with no flags and no build type,
# and fails unless the project's own hardening is there; and with an -O in
# CXXFLAGS and no build type, and fails unless that -O is the only one.
# Usage: packager_flags.sh --cmake CMAKE --ninja NINJA --dpkg-buildflags DPKG_BUILDFLAGS --source SOURCE_DIR
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/common.sh
. "$(dirname "$0")/common.sh"
options '--cmake --ninja --dpkg-buildflags --source' "$@"
work_folder

# The compile line of main.cpp and the link line of dice, one flag a line.
lines_of_dice() {
    "$ninja" -C "$1" -t commands dice >"$1/commands"
    grep -- ' -c .*main\.cpp' "$1/commands" | tr ' ' '\n' >"$1/compile"
    grep -- ' -o dice ' "$1/commands" | tr ' ' '\n' >"$1/link"
    if [ ! -s "$1/compile" ] || [ ! -s "$1/link" ]; then
        fail "no compile or link line of dice in: $(cat "$1/commands")"
    fi
}

# Fails unless, for each KIND (a pattern) that FLAGS name, the flags of that
# kind on the line in LINE_FILE are those of FLAGS, in their order.
kinds_as_given() {
    file=$1 flags=$2
    shift 2
    for kind in "$@"; do
        given=$(printf '%s\n' "$flags" | tr ' ' '\n' | grep -E -- "$kind" || true)
        [ -n "$given" ] || continue
        used=$(grep -E -- "$kind" "$file" || true)
        [ "$used" = "$given" ] || fail "given $(one_line "$given"), the line has $(one_line "$used")"
    done
}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$("$dpkg_buildflags" --get CXXFLAGS) $("$dpkg_buildflags" --get CPPFLAGS | sed 's/_FORTIFY_SOURCE=2/_FORTIFY_SOURCE=3/')"
ldflags=$("$dpkg_buildflags" --get LDFLAGS)
printf 'CXXFLAGS=%s\nLDFLAGS=%s\n' "$cxxflags" "$ldflags"
case $cxxflags in *-D_FORTIFY_SOURCE=3*) ;; *) fail "no fortification to raise in: $cxxflags" ;; esac
CXXFLAGS=$cxxflags LDFLAGS=$ldflags "$cmake" -S "$source" -B "$work/packager" -G Ninja \
    -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF >/dev/null
lines_of_dice "$work/packager"
for flag in $cxxflags; do
    grep -qxF -- "$flag" "$work/packager/compile" || fail "$flag is not on the compile line"
done
for flag in $ldflags; do
    grep -qxF -- "$flag" "$work/packager/link" || fail "$flag is not on the link line"
done
kinds_as_given "$work/packager/compile" "$cxxflags" '^-O' '_FORTIFY_SOURCE' 'stack-protector' \
    'stack-clash-protection' 'cf-protection' 'branch-protection'
kinds_as_given "$work/packager/link" "$ldflags" '^-Wl,.*(relro|now|lazy)' 'execstack' 'as-needed'

env -u CXXFLAGS -u LDFLAGS "$cmake" -S "$source" -B "$work/plain" -G Ninja -DBUILD_TESTING=OFF >/dev/null
lines_of_dice "$work/plain"
for flag in -O2 -D_FORTIFY_SOURCE=2 -fstack-protector-strong; do
    grep -qxF -- "$flag" "$work/plain/compile" || fail "a plain build lacks $flag"
done
grep -qx -- '-Wl,-z,relro,-z,now' "$work/plain/link" || fail "a plain build lacks full RELRO"
CXXFLAGS="-O1 -g" env -u LDFLAGS "$cmake" -S "$source" -B "$work/optimized" -G Ninja -DBUILD_TESTING=OFF >/dev/null
lines_of_dice "$work/optimized"
kinds_as_given "$work/optimized/compile" "-O1 -g" '^-O' '^-g'
grep -qxF -- -D_FORTIFY_SOURCE=2 "$work/optimized/compile" || fail "a build with CXXFLAGS=-O1 lacks fortification"
echo "the packager's flags stand as given; a plain build is hardened; CXXFLAGS' -O wins without a build type"
