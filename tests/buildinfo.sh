#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless the release's buildinfo is one deb822 paragraph with the
# fields that deb-buildinfo(5) requires; names this machine's release and
# architecture, the commit and the variables that the release reads; holds
# the checksums of every file beside it but SHA256SUMS, the bill and the
# signatures, and only those;
# names, with its installed version, each package that a release needs, the
# Essential set, and all that the packages named depend on, so that the list
# is closed; names the sources built into dice.exe, and none for the other
# programs; and holds no path or host name, which would
# differ from one builder to the next.
# Usage: buildinfo.sh --buildinfo BUILDINFO -- ARCH...
# where ARCH is each Debian architecture, and win64, that the release builds for.
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/common.sh
. "$(dirname "$0")/common.sh"
options '--buildinfo -- ARCH...' "$@"
shift "$options_end"
folder=$(dirname "$buildinfo")

[ "$(awk 'BEGIN { RS = "" } END { print NR }' "$buildinfo")" = 1 ] || fail "$buildinfo is not one deb822 paragraph"
grep-dctrl -q -F Source -X dice "$buildinfo" || fail "$buildinfo is no deb822 paragraph of dice's source"
field() {
    grep-dctrl -n -s "$1" -F Source -X dice "$buildinfo"
}
for required in Format Source Binary Architecture Version Checksums-Md5 Checksums-Sha1 Checksums-Sha256 \
    Build-Origin Build-Architecture Installed-Build-Depends Environment; do
    grep -q "^$required:" "$buildinfo" || fail "no $required field"
done
# shellcheck disable=SC1091 # The machine's own.
. /etc/os-release
[ "$(field X-Dice-Debian-Release)" = "$VERSION_ID ($VERSION_CODENAME)" ] || fail "the Debian release is not $VERSION_ID"
[ "$(field Build-Architecture)" = "$(dpkg --print-architecture)" ] || fail "Build-Architecture is not this one"
field X-Dice-Commit | grep -qx '[0-9a-f]\{40\}' || fail "no commit"
for variable in DEBEMAIL DEBFULLNAME SOURCE_DATE_EPOCH; do
    field Environment | grep -q "^ $variable=\".\+\"\$" || fail "the Environment does not name $variable"
done

# Every file of the release, with its size and checksums, but the three that
# list them, and the signatures, which are made last.
present=$(cd "$folder" && find . -maxdepth 1 -type f ! -name 'SHA256SUMS*' ! -name '*.cdx.json' ! -name '*.asc' \
    ! -name "$(basename "$buildinfo")" |
    sed 's|^\./||' | LC_ALL=C sort)
for sum in md5 sha1 sha256; do
    list=Checksums-$(printf '%s' "$sum" | sed 's/^./\U&/')
    listed=$(field "$list" | awk 'NF { print $3 }')
    [ "$listed" = "$present" ] || fail "$list lists: $listed
where the folder holds: $present"
    field "$list" | awk 'NF { print $1 "  " $3 }' | (cd "$folder" && "${sum}sum" --quiet -c -) ||
        fail "a checksum of $list that is not its file's"
done

names=$(field Installed-Build-Depends | tr ',' '\n' | sed 's/^ *//; s/ (= .*//' | grep .)
named=$(field Installed-Build-Depends | tr ',' '\n' | sed 's/^ *//' | grep .)
compiler=$(dpkg-query -S "$(realpath "$(command -v c++)")" | sed 's/: .*//')
needed="$compiler cmake cmake-data ninja-build dpkg dpkg-dev rpm gzip tar libc6-dev mingw-w64-x86-64-dev"
needed="$needed $(dpkg-query -W -f='${Package} ${Essential}\n' | awk '$2 == "yes" { print $1 }')"
for arch in "$@"; do
    case $arch in "$(dpkg --print-architecture)" | win64) ;; *) needed="$needed libc6-dev-$arch-cross" ;; esac
done
for package in $needed; do
    version=$(dpkg-query -W -f='${Version}' "$package")
    printf '%s\n' "$named" | grep -qxF "$package (= $version)" || fail "does not name $package (= $version)"
done
# apt finds every dependency of the named packages met where they alone are
# installed, as dpkg records them here.
apt=$(mktemp -d)
trap 'rm -rf "$apt"' EXIT
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
# shellcheck disable=SC2086 # One package a word.
dpkg-query --status $names >"$apt/status"
apt-get -q -o Dir::State::status="$apt/status" -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" \
    -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=/dev/null check ||
    fail "the list of packages is not closed under their dependencies"

built_using=$(field X-Dice-Built-Using)
for arch in "$@"; do
    sources=$(printf '%s\n' "$built_using" | sed -n "s/^ $arch: //p")
    # The Linux programs are linked against the system's C library, and hold none of it.
    if [ "$arch" = win64 ]; then
        printf '%s\n' "$sources" | grep -q "mingw-w64 (= " || fail "no mingw-w64 in what $arch's program is built from"
    else
        [ -z "$sources" ] || fail "$arch's dynamic program is said to be built from $sources"
    fi
done

! grep -n "/\|$(hostname)" "$buildinfo" || fail "a path or the host's name"
echo "$buildinfo names the environment, its closed list of packages, every file and what each program holds"
