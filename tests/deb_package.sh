#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Has dpkg-buildpackage build the Debian package for the build tree's
# architecture, and fails unless it holds the binary, its gzipped manual
# page, the copyright file and the changelogs, Debian's and the project's,
# alone, its control fields and documents are what
# Debian expects, lintian finds nothing, and the dice inside it is hardened
# as Debian builds and prints what the built one prints.
# Usage: deb_package.sh --packager PACKAGER --dpkg-deb DPKG_DEB --lintian LINTIAN --readelf READELF
#     --hardening-check HARDENING_CHECK --flags FLAGS --build BUILD_DIR --dice DICE [-- EMULATOR...]
# where FLAGS (split at spaces) are those that Debian builds with on the
# architecture, which hardening_check.sh holds the packaged dice to.
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/package_common.sh
. "$(dirname "$0")/package_common.sh"
options '--packager --dpkg-deb --lintian --readelf --hardening-check --flags --build --dice -- EMULATOR...' "$@"
shift "$options_end"

make_package deb deb
deb=$package

"$dpkg_deb" -c "$deb"
files=$("$dpkg_deb" -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
expected='./usr/bin/dice
./usr/share/doc/dice/changelog.Debian.gz
./usr/share/doc/dice/changelog.gz
./usr/share/doc/dice/copyright
./usr/share/man/man1/dice.1.gz'
[ "$files" = "$expected" ] || fail "the package holds: $files"
"$dpkg_deb" -c "$deb" | awk '{ print $1, $6 }' | standard_modes

"$dpkg_deb" -f "$deb" | no_defaults
[ "$("$dpkg_deb" -f "$deb" Section)" = utils ] || fail "section is not utils"
[ "$("$dpkg_deb" -f "$deb" Maintainer)" = "$maintainer" ] || fail "the maintainer is not the one who made it"
! "$dpkg_deb" -f "$deb" Homepage | grep . || fail "a home page, where the project has none"
version=$("$dpkg_deb" -f "$deb" Version)

"$dpkg_deb" -x "$deb" "$work/root"
# Debian's policy: linked dynamically against the system's C library.
linked_as dynamic "$work/root/usr/bin/dice"
report=$(sh "$(dirname "$0")/hardening_check.sh" --hardening-check "$hardening_check" \
    --binary "$work/root/usr/bin/dice" --flags "$flags") ||
    fail "the packaged dice is not hardened as Debian builds it: $report"
# libc6 is needed from the version that brought the newest symbol version
# that dice takes from it: as dpkg-shlibdeps works it out, and, for a cross
# build, as debian/rules does.
glibc=$("$readelf" -VW "$work/root/usr/bin/dice" | sed -n 's/.*Name: GLIBC_\([0-9.]*\) .*/\1/p' | sort -V | tail -n 1)
depends=$("$dpkg_deb" -f "$deb" Depends)
[ "$depends" = "libc6 (>= $glibc)" ] || fail "depends on \"$depends\", not libc6 (>= $glibc)"
mkdir "$work/control"
"$dpkg_deb" -e "$deb" "$work/control"
no_invented_address "$work/control"
no_invented_address "$work/root"
docs=$work/root/usr/share/doc/dice
gzip -t "$work/root/usr/share/man/man1/dice.1.gz" || fail "the manual page is not gzipped"
head -n 1 "$docs/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'License: Expat' "$docs/copyright" || fail "the copyright file does not name the licence Expat, as DEP-5 names MIT's"
# The licence's terms, as LICENSE gives them, set in as the format sets them.
sed -n '/^Permission/,$s/^$/./;/^Permission/,$s/^/ /p' "$(dirname "$0")/../LICENSE" >"$work/terms"
holds_whole "$docs/copyright" "$work/terms" || fail "the copyright file does not hold LICENSE's terms"
gzip -dc "$docs/changelog.Debian.gz" | no_defaults
gzip -dc "$docs/changelog.Debian.gz" | grep -qF -- "-- $maintainer  " || fail "the changelog is not signed by the maintainer"
gzip -dc "$docs/changelog.Debian.gz" | head -n 1 | grep -q "^dice ($version) " ||
    fail "the changelog does not start with version $version"
gzip -dc "$docs/changelog.gz" | cmp - "$(dirname "$0")/../CHANGELOG.md" || fail "changelog.gz is not CHANGELOG.md"

sh "$(dirname "$0")/lint_packages.sh" --lintian "$lintian" -- "$deb"

prints_as_built "$work/root/usr/bin/dice" "$@"
/usr/bin/python3 "$(dirname "$0")/package_promises.py" deb "$deb" "$build" ${DICE_PACKAGES:+--release "$DICE_PACKAGES"}
