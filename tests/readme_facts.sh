#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless the README states a fact as the file that holds it does, the
# fact of the one option of these that is given:
# - --version VERSION: every release file that it names is of VERSION,
#   project()'s version, and it names one at least;
# - --packages PACKAGES: the packages that its quick start installs are
#   the build and test lines of PACKAGES (.ci/packages.txt), in their order;
# - --architectures ARCHITECTURES: it names the Debian package of each
#   of the Debian ARCHITECTURES (a ;-list), those that the release holds,
#   and of no other.
# Usage: readme_facts.sh --readme README --version VERSION|--packages PACKAGES|--architectures ARCHITECTURES
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/common.sh
. "$(dirname "$0")/common.sh"
options '--readme --version= --packages= --architectures=' "$@"
case ${version:+v}${packages:+p}${architectures:+a} in
v) fact=version source=$version ;;
p) fact=packages source=$packages ;;
a) fact=architectures source=$architectures ;;
*) fail "give one of --version, --packages and --architectures, with a value" ;;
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
architectures)
    named=$(grep -o 'dice_[0-9.]*_[a-z0-9]*\.deb' "$readme" | sed 's/^dice_[0-9.]*_//; s/\.deb$//' | sort -u)
    wanted=$(printf '%s\n' "$source" | tr ';' '\n' | sort -u)
    lacks=$(printf '%s\n' "$wanted" | grep -vxF "$named" || true)
    extra=$(printf '%s\n' "$named" | grep -vxF "$wanted" || true)
    [ -z "$lacks" ] || fail "$readme names no Debian package of these released architectures: $(one_line "$lacks")"
    [ -z "$extra" ] || fail "$readme names the Debian packages of these architectures, which the release does not hold: $(one_line "$extra")"
    echo "$readme names the Debian package of each released architecture, and of no other"
    ;;
esac
