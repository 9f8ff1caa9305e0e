#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless the release's buildinfo parses as deb822, names this
# machine's release and architecture, names with its installed version each
# package that a release needs, gives a paragraph of the sources built into
# the static dice and dice.exe, and none for the other programs, and holds no path or host name, which would differ
# from one builder to the next.
# Usage: buildinfo.sh BUILDINFO ARCH...
# where ARCH is each Debian architecture, and win64, that the release builds for.
set -eu
buildinfo=$1
shift

fail() {
    printf '%s\n' "$*"
    exit 1
}

grep-dctrl -q -F Source -X dice "$buildinfo" || fail "no deb822 paragraph of dice's source in $buildinfo"
field() {
    grep-dctrl -n -s "$1" -F Source -X dice "$buildinfo"
}
# shellcheck disable=SC1091 # The machine's own.
. /etc/os-release
[ "$(field Build-Release)" = "$VERSION_ID ($VERSION_CODENAME)" ] || fail "Build-Release is not $VERSION_ID"
[ "$(field Build-Architecture)" = "$(dpkg --print-architecture)" ] || fail "Build-Architecture is not this one"
field Source-Date-Epoch | grep -qx '[0-9][0-9]*' || fail "no Source-Date-Epoch"

named=$(field Installed-Build-Depends | tr ',' '\n' | sed 's/^ *//' | grep .)
compiler=$(dpkg-query -S "$(realpath "$(command -v c++)")" | sed 's/: .*//')
needed="$compiler cmake ninja-build dpkg dpkg-dev rpm gzip tar libc6-dev mingw-w64-x86-64-dev"
for arch in "$@"; do
    case $arch in amd64 | win64) ;; *) needed="$needed libc6-dev-$arch-cross" ;; esac
done
for package in $needed; do
    version=$(dpkg-query -W -f='${Version}' "$package")
    printf '%s\n' "$named" | grep -qxF "$package (= $version)" || fail "does not name $package (= $version)"
done

# The native build alone makes a static dice; the cross builds' programs
# are linked against the system's C library, and hold none of it.
native=$(dpkg --print-architecture)
for arch in "$@"; do
    built_using=$(grep-dctrl -n -s Built-Using -F Architecture -X "$arch" "$buildinfo" || true)
    case $arch in
    win64) source=mingw-w64 ;;
    "$native") source=glibc ;;
    *)
        [ -z "$built_using" ] || fail "$arch's dynamic program is said to be built from $built_using"
        continue
        ;;
    esac
    printf '%s\n' "$built_using" | grep -q "$source (= " || fail "no $source in what $arch's program is built from"
done

! grep -n "/\|$(hostname)" "$buildinfo" || fail "a path or the host's name"
echo "$buildinfo names the environment, its packages and what each program holds"
