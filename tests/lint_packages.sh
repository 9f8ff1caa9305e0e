#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless lintian, down to its pedantic and experimental tags, finds
# nothing in the Debian packages and source packages (.dsc), and rpmlint, under the project's
# configuration, nothing in the RPMs but each one's missing signature. Each
# tool reads all its packages in one run, which is much faster than one
# run each.
# Usage: lint_packages.sh [--lintian LINTIAN] [--rpmlint RPMLINT --rpmlint-config RPMLINT_CONFIG] -- PACKAGE...
# where no PACKAGE's path holds a space; the tools that no PACKAGE needs
# may be left out.
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/common.sh
. "$(dirname "$0")/common.sh"
options '--lintian= --rpmlint= --rpmlint-config= -- PACKAGE...' "$@"
shift "$options_end"
[ $# -gt 0 ] || fail "no package to lint"

debs='' rpms='' count=0
for package; do
    case $package in
    *.deb | *.dsc) debs="$debs $package" ;;
    *.rpm) rpms="$rpms $package" count=$((count + 1)) ;;
    *) fail "$package is neither a Debian package, a source package nor an RPM" ;;
    esac
done

if [ -n "$debs" ]; then
    [ -n "$lintian" ] || fail "Debian packages to lint, and no --lintian"
    # lintian's warning about running as root goes to standard error. A
    # lintian older than the Standards-Version of debian/control, as Debian
    # 12's is, says so, which is no fault of the package. No bug asks for
    # dice in Debian yet, so debian/changelog's only entry closes none:
    # whoever files one closes it there, and an override in the package
    # would go unused, and be reported, from the next revision on.
    # shellcheck disable=SC2086 # One package a word.
    findings=$("$lintian" --display-info --pedantic --display-experimental \
        --suppress-tags newer-standards-version,initial-upload-closes-no-bugs $debs 2>/dev/null) ||
        fail "lintian failed: $findings"
    [ -z "$findings" ] || fail "lintian: $findings"
fi
if [ -n "$rpms" ]; then
    [ -n "$rpmlint" ] || fail "RPMs to lint, and no --rpmlint"
    [ -n "$rpmlint_config" ] || fail "RPMs to lint, and no --rpmlint-config"
    # rpmlint exits non-zero for the missing signatures alone, whose reports
    # show that it read each package; what it reports is judged instead.
    # shellcheck disable=SC2086 # One package a word.
    report=$("$rpmlint" -c "$rpmlint_config" $rpms | grep -E '^dice[^ ]*: [EW]: ' || true)
    [ "$(printf '%s\n' "$report" | grep -c '^dice\.[^ ]*: E: no-signature$')" = "$count" ] ||
        fail "rpmlint did not report each RPM's missing signature: $report"
    findings=$(printf '%s\n' "$report" | grep -v ': E: no-signature$' || true)
    [ -z "$findings" ] || fail "rpmlint: $findings"
fi
echo "lintian and rpmlint find nothing in:$debs$rpms"
