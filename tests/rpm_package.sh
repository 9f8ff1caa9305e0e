#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Makes the RPM of the build tree, and fails unless its fields are set, it
# holds the binary, its gzipped manual page and the licence alone, owns none
# of the system's folders, rpmlint under the project's configuration finds
# nothing but the missing signature, and the dice inside it is linked against
# the system's C library, which the package requires a version of, as rpm
# found it, and prints what the built one prints.
# Usage: rpm_package.sh --packager PACKAGER --rpm RPM --rpm2cpio RPM2CPIO --cpio CPIO --rpmlint RPMLINT
#     --rpmlint-config RPMLINT_CONFIG --readelf READELF --build BUILD_DIR --dice DICE [-- EMULATOR...]
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/package_common.sh
. "$(dirname "$0")/package_common.sh"
options '--packager --rpm --rpm2cpio --cpio --rpmlint --rpmlint-config --readelf --build --dice -- EMULATOR...' "$@"
shift "$options_end"

make_package rpm rpm
version=$("$rpm" -qp --queryformat '%{VERSION}' "$package")
arch=$("$rpm" -qp --queryformat '%{ARCH}' "$package")
[ "$(basename "$package")" = "dice-$version-1.$arch.rpm" ] || fail "not named as RPM names it: $package"

fields=$("$rpm" -qp --queryformat 'License=%{LICENSE}\nURL=%{URL}\nPackager=%{PACKAGER}\n' "$package")
"$rpm" -qpi "$package" >"$work/info"
no_invented_address "$work/info"
printf '%s\n' "$fields"
licences=/usr/share/doc/dice/LICENSE
printf '%s\n' "$fields" | grep -qx 'License=MIT' || fail "the licence is not MIT"
# The project has no home yet, and the packager is whoever makes the package.
printf '%s\n' "$fields" | grep -qx 'URL=(none)' || fail "a URL"
printf '%s\n' "$fields" | grep -qxF "Packager=$maintainer" || fail "the packager is not the one who made it"
"$rpm" -qp --queryformat '%{DESCRIPTION}' "$package" | grep -q 'bsearch' || fail "no description of dice"
# What a packaging tool writes where a project says nothing: a group, an
# install prefix to move, a changelog of its own.
"$rpm" -qpi "$package" | no_defaults
[ "$("$rpm" -qp --queryformat '%{PREFIXES}' "$package")" = "(none)" ] || fail "the package is relocatable"
changelog=$("$rpm" -qp --changelog "$package")
printf '%s\n' "$changelog" | no_defaults
printf '%s\n' "$changelog" | head -n 1 | grep -q "^\* .* - $version-1\$" || fail "the changelog does not start with $version"
# rpm expands a macro in its build recipe, and so in a changelog pasted into it: a
# % of the notes, as in %license, must come through as written.
released_notes=$(sed -n '/^## \[[0-9]/,$p' "$(dirname "$0")/../CHANGELOG.md")
[ "$(printf '%s' "$changelog" | tr -cd % | wc -c)" = "$(printf '%s' "$released_notes" | tr -cd % | wc -c)" ] ||
    fail "the changelog does not hold each % of the release notes"
[ "$("$rpm" -qp --licensefiles "$package")" = "$licences" ] || fail "the licences are not marked %license"

files=$("$rpm" -qpl "$package")
expected=$(printf '%s\n' /usr/bin/dice /usr/share/doc/dice "$licences" /usr/share/man/man1/dice.1.gz)
[ "$files" = "$expected" ] || fail "the package holds: $files"
"$rpm" -qplv "$package" | awk '{ print $1, $9 }' | standard_modes

sh "$(dirname "$0")/lint_packages.sh" --rpmlint "$rpmlint" --rpmlint-config "$rpmlint_config" -- "$package"

mkdir "$work/root"
"$rpm2cpio" "$package" >"$work/payload.cpio"
(cd "$work/root" && "$cpio" -idm --quiet <"$work/payload.cpio")
gzip -t "$work/root/usr/share/man/man1/dice.1.gz" || fail "the manual page is not gzipped"
no_invented_address "$work/root"
"$rpm" -qp --changelog "$package" | grep -qF "$maintainer" || fail "the changelog is not signed by the packager"
linked_as dynamic "$work/root/usr/bin/dice"
"$rpm" -qpR "$package" | grep -q '^libc\.so\.6(GLIBC_[0-9.]*)' || fail "it requires no version of libc.so.6"
prints_as_built "$work/root/usr/bin/dice" "$@"
/usr/bin/python3 "$(dirname "$0")/package_promises.py" rpm "$package" "$build" ${DICE_PACKAGES:+--release "$DICE_PACKAGES"}
