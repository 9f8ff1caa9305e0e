#!/bin/sh
# Makes the RPM of the build tree, and fails unless its fields are set, it
# holds the binary, its gzipped manual page and the licence alone, owns none
# of the system's folders, rpmlint under the project's configuration finds
# nothing but the missing signature, and the dice inside it is linked as
# LINKING (static or dynamic) says, requiring no C library when static, and
# prints what the built one prints.
# Usage: rpm_package.sh CPACK RPM RPM2CPIO RPMLINT RPMLINT_CONFIG READELF LINKING BUILD_DIR DICE [EMULATOR...]
set -eu
cpack=$1 rpm=$2 rpm2cpio=$3 rpmlint=$4 config=$5 readelf=$6 linking=$7 build=$8 dice=$9
shift 9
# shellcheck source=tests/package_common.sh
. "$(dirname "$0")/package_common.sh"

make_package RPM rpm
version=$("$rpm" -qp --queryformat '%{VERSION}' "$package")
arch=$("$rpm" -qp --queryformat '%{ARCH}' "$package")
[ "$(basename "$package")" = "dice-$version-1.$arch.rpm" ] || fail "not named as RPM names it: $package"

fields=$("$rpm" -qp --queryformat 'License=%{LICENSE}\nURL=%{URL}\nPackager=%{PACKAGER}\n' "$package")
printf '%s\n' "$fields"
printf '%s\n' "$fields" | grep -qx 'License=MIT' || fail "the licence is not MIT"
printf '%s\n' "$fields" | grep -qx 'URL=https://.*' || fail "no URL"
printf '%s\n' "$fields" | grep -qx 'Packager=.*<.*@.*>' || fail "no packager contact"
"$rpm" -qp --queryformat '%{DESCRIPTION}' "$package" | grep -q 'bsearch' || fail "no description of dice"
# What CPack writes where a project says nothing: a group, an install prefix
# to move, a changelog of its own.
"$rpm" -qpi "$package" | no_defaults
[ "$("$rpm" -qp --queryformat '%{PREFIXES}' "$package")" = "(none)" ] || fail "the package is relocatable"
changelog=$("$rpm" -qp --changelog "$package")
printf '%s\n' "$changelog" | no_defaults
printf '%s\n' "$changelog" | head -n 1 | grep -q "^\* .* - $version-1\$" || fail "the changelog does not start with $version"
[ "$("$rpm" -qp --licensefiles "$package")" = /usr/share/doc/dice/LICENSE ] || fail "the licence is not marked %license"

files=$("$rpm" -qpl "$package")
expected='/usr/bin/dice
/usr/share/doc/dice
/usr/share/doc/dice/LICENSE
/usr/share/man/man1/dice.1.gz'
[ "$files" = "$expected" ] || fail "the package holds: $files"
"$rpm" -qplv "$package" | awk '{ print $1, $9 }' | standard_modes

# rpmlint exits non-zero for the missing signature alone; what it reports is judged instead.
findings=$("$rpmlint" -c "$config" "$package" | grep -E '^dice[^ ]*: [EW]: ' || true)
[ "$findings" = "dice.$arch: E: no-signature" ] || fail "rpmlint: $findings"

mkdir "$work/root"
"$rpm2cpio" "$package" >"$work/payload.cpio"
(cd "$work/root" && cpio -idm --quiet <"$work/payload.cpio")
gzip -t "$work/root/usr/share/man/man1/dice.1.gz" || fail "the manual page is not gzipped"
linked_as "$linking" "$work/root/usr/bin/dice"
if [ "$linking" = static ]; then
    ! "$rpm" -qpR "$package" | grep -Ei 'libc|glibc' || fail "a static dice that requires a C library"
fi
prints_as_built "$work/root/usr/bin/dice" "$@"
