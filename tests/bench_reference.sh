#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless bench/reference.c, the plain C that the benchmark holds dice
# to, prints what DICE prints, and ends as DICE does when its output is a
# full device: with the same message and the same status.
# Usage: bench_reference.sh --cc CC --reference REFERENCE --dice DICE
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/common.sh
. "$(dirname "$0")/common.sh"
options '--cc --reference --dice' "$@"
work_folder

"$cc" -std=c11 -O2 "$reference" -o "$work/reference"
for program in "$dice" "$work/reference"; do
    name=$(basename "$program")
    "$program" >"$work/$name.out"
    status=0
    "$program" >/dev/full 2>"$work/$name.err" || status=$?
    echo "exit status $status" >>"$work/$name.err"
done
for kind in out err; do
    if ! cmp -s "$work/dice.$kind" "$work/reference.$kind"; then
        echo "dice (<) and $reference (>) differ:"
        diff "$work/dice.$kind" "$work/reference.$kind" || true
        exit 1
    fi
done
echo "$reference prints and fails as dice does"
