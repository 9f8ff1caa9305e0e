#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless the README states a fact as the file that holds it does, the
# fact of the one option of these that is given:
# - --version VERSION: every version of dice that it shows, in a release
#   file's name, after the word dice or as v=, is VERSION, project()'s
#   version, and it shows one at least;
# - --packages PACKAGES: the packages that its quick start installs are
#   the build and test lines of PACKAGES (.ci/packages.txt), in their order.
# Usage: readme_facts.sh --readme README --version VERSION|--packages PACKAGES
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/common.sh
. "$(dirname "$0")/common.sh"
options '--readme --version= --packages=' "$@"
case ${version:+v}${packages:+p} in
v) fact=version source=$version ;;
p) fact=packages source=$packages ;;
*) fail "give one of --version and --packages, with a value" ;;
esac

case $fact in
version)
    # Each version of dice that it shows, a line to each: its line number,
    # the version, and the words that show it. Those are a release file's
    # name, dice-VERSION or dice_VERSION, or dice, or `dice`, and a space
    # before the version, as in the signed comment "dice VERSION SHA256SUMS",
    # even where a line ends between the two; or v=VERSION, the version that
    # the check of one file means. Other programs' versions, such as
    # glibc's, stand after their own names.
    shown=$(awk '
        {
            text = carried " " $0
            carried = ""
            if (match(" " $0, /[^A-Za-z0-9]dice`?$/))
                carried = substr(" " $0, RSTART)
            while (match(text, /[^A-Za-z0-9](dice`?[-_ ]|v=)[0-9]+\.[0-9]+(\.[0-9]+)*/)) {
                words = substr(text, RSTART + 1, RLENGTH - 1)
                version = words
                sub(/^(dice`?[-_ ]|v=)/, "", version)
                print NR "\t" version "\t" words
                text = substr(text, RSTART + RLENGTH)
            }
        }' "$readme")
    [ -n "$shown" ] || fail "$readme shows no version of dice"
    stale=$(printf '%s\n' "$shown" | awk -F '\t' -v file="$readme" -v version="$source" '
        $2 "" != version "" { print file ":" $1 ": " $3 " shows " $2 ", where project() gives " version }')
    [ -z "$stale" ] || fail "$readme shows versions of dice other than $source, project()'s in CMakeLists.txt:
$stale"
    echo "$readme shows dice $source alone"
    ;;
packages)
    wanted=$(sed -n 's/^\(build\|test\): *//p' "$source" | tr '\n' ' ' | tr -s ' ' | sed 's/ $//')
    # The first command of the quick start that installs packages.
    shown=$(sed -n '/^## Quick start/,/^## /s/^.*apt-get install //p' "$readme" | head -n 1 | tr -s ' ')
    [ "$shown" = "$wanted" ] || fail "$readme's quick start installs: $shown
the build and test lines of $source: $wanted"
    echo "$readme's quick start installs the packages of $source"
    ;;
esac
