#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless DICE prints, byte for byte, the block of output that the page
# shows first after the line that begins with MARK, once the CR of each CR LF
# line end that it prints is taken off: what a user reads is what dice prints.
# Usage: readme_output.sh PAGE MARK DICE [EMULATOR...]
set -eu
readme=$1 mark=$2 dice=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v mark="$mark" '
    index($0, mark) == 1 { after = 1; next }
    after && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$readme" >"$work/readme"
if [ ! -s "$work/readme" ]; then
    echo "$readme shows no block of output after a line that begins with: $mark"
    exit 1
fi
"$@" "$dice" | tr -d '\r' >"$work/printed"
if ! cmp -s "$work/readme" "$work/printed"; then
    echo "$readme (<) and what dice prints (>) differ:"
    diff "$work/readme" "$work/printed" || true
    exit 1
fi
echo "dice prints the block after \"$mark\" in $readme"
