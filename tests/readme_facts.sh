#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless the README states a fact as the file that holds it does, the
# fact of the one option of these that is given:
# - --version VERSION: every release file that it names is of VERSION,
#   project()'s version, and it names one at least;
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
    named=$(grep -no 'dice[-_][0-9][0-9.]*[0-9]' "$readme" || true)
    [ -n "$named" ] || fail "$readme names no release file"
    others=$(printf '%s\n' "$named" | grep -v "[-_]$source\$" || true)
    [ -z "$others" ] || fail "$readme names release files of another version than $source:
$others"
    echo "$readme names release files of $source alone"
    ;;
packages)
    wanted=$(sed -n 's/^\(build\|test\): *//p' "$source" | tr '\n' ' ' | tr -s ' ' | sed 's/ $//')
    # The first command of the quick start that installs packages.
    shown=$(sed -n '/^## Quick start/,/^## /s/^sudo apt-get install //p' "$readme" | head -n 1 | tr -s ' ')
    [ "$shown" = "$wanted" ] || fail "$readme's quick start installs: $shown
the build and test lines of $source: $wanted"
    echo "$readme's quick start installs the packages of $source"
    ;;
esac
