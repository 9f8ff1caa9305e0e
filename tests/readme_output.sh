#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless DICE prints, byte for byte, the block of output that the page
# shows first after the line that begins with MARK, once the CR of each CR LF
# line end that it prints is taken off: what a user reads is what dice prints.
# Usage: readme_output.sh --page PAGE --mark MARK --dice DICE [-- EMULATOR...]
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/common.sh
. "$(dirname "$0")/common.sh"
options '--page --mark --dice -- EMULATOR...' "$@"
shift "$options_end"
work_folder

block_after "$mark" "$page" >"$work/readme"
[ -s "$work/readme" ] || fail "$page shows no block of output after a line that begins with: $mark"
"$@" "$dice" | tr -d '\r' >"$work/printed"
if ! cmp -s "$work/readme" "$work/printed"; then
    echo "$page (<) and what dice prints (>) differ:"
    diff "$work/readme" "$work/printed" || true
    exit 1
fi
echo "dice prints the block after \"$mark\" in $page"
