#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless lintian, down to its pedantic and experimental tags, finds
# nothing in the Debian packages, and rpmlint, under the project's
# configuration, nothing in the RPMs but each one's missing signature. Each
# tool reads all its packages in one run, which is much faster than one
# run each.
# Usage: lint_packages.sh LINTIAN RPMLINT RPMLINT_CONFIG PACKAGE...
# where no PACKAGE's path holds a space; the tools that no PACKAGE needs
# may be given as -.
set -eu
lintian=$1 rpmlint=$2 config=$3
shift 3
[ $# -gt 0 ] || { echo "no package to lint"; exit 1; }

fail() {
    printf '%s\n' "$*"
    exit 1
}

debs='' rpms='' count=0
for package; do
    case $package in
    *.deb) debs="$debs $package" ;;
    *.rpm) rpms="$rpms $package" count=$((count + 1)) ;;
    *) fail "$package is neither a Debian package nor an RPM" ;;
    esac
done

if [ -n "$debs" ]; then
    # lintian's warning about running as root goes to standard error.
    # shellcheck disable=SC2086 # One package a word.
    findings=$("$lintian" --display-info --pedantic --display-experimental $debs 2>/dev/null) ||
        fail "lintian failed: $findings"
    [ -z "$findings" ] || fail "lintian: $findings"
fi
if [ -n "$rpms" ]; then
    # rpmlint exits non-zero for the missing signatures alone, whose reports
    # show that it read each package; what it reports is judged instead.
    # shellcheck disable=SC2086 # One package a word.
    report=$("$rpmlint" -c "$config" $rpms | grep -E '^dice[^ ]*: [EW]: ' || true)
    [ "$(printf '%s\n' "$report" | grep -c '^dice\.[^ ]*: E: no-signature$')" = "$count" ] ||
        fail "rpmlint did not report each RPM's missing signature: $report"
    findings=$(printf '%s\n' "$report" | grep -v ': E: no-signature$' || true)
    [ -z "$findings" ] || fail "rpmlint: $findings"
fi
echo "lintian and rpmlint find nothing in:$debs$rpms"
