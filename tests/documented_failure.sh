#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless dice ends as the README and the manual page say: each shows
# the message that dice writes to standard error when standard output is a
# full device, and the exit status that follows; the manual page also gives
# the status of a run whose output was written. What a user reads of a
# failure is what dice does.
# Usage: documented_failure.sh --readme README --page MANPAGE --dice DICE [-- EMULATOR...]
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/common.sh
. "$(dirname "$0")/common.sh"
options '--readme --page --dice -- EMULATOR...' "$@"
shift "$options_end"
work_folder

status=0
"$@" "$dice" >/dev/full 2>"$work/full.err" || status=$?
written=0
"$@" "$dice" >/dev/null 2>/dev/null || written=$?
message=$(cat "$work/full.err")

# The README shows a session: the line after the command is what dice
# wrote, and the line after "$ echo $?" its status.
readme_message=$(awk '$0 == "$ dice > /dev/full" { getline; print; exit }' "$readme")
readme_status=$(awk 'seen && $0 == "$ echo $?" { getline; print; exit } $0 == "$ dice > /dev/full" { seen = 1 }' \
    "$readme")
# The page's EXIT STATUS shows the message in a .Dl line, where \& keeps
# roff from reading a word as a request, then says what status follows it.
section=$(sed -n '/^\.Sh EXIT STATUS/,/^\.Sh [^E]/p' "$page")
page_message=$(printf '%s\n' "$section" | sed -n 's/^\.Dl \(dice: .*\)/\1/p' | sed 's/\\&//g')
page_status=$(printf '%s\n' "$section" | sed -n '/^\.Dl dice: /,$p' | grep -o 'exits [0-9]*' | head -n 1 | cut -d' ' -f2)
page_written=$(printf '%s\n' "$section" | sed -n 's/.*exits \([0-9]*\) when all its output was written.*/\1/p')

# Each promise: where it stands, what it is of, what it says, what dice does.
check() {
    [ -n "$3" ] || fail "$1 does not state $2"
    [ "$3" = "$4" ] || fail "$1 states $2 as \"$3\", and dice gives \"$4\""
}
check README "the message for a full device" "$readme_message" "$message"
check README "the exit status for a full device" "$readme_status" "$status"
check "the manual page" "the message for a full device" "$page_message" "$message"
check "the manual page" "the exit status for a full device" "$page_status" "$status"
check "the manual page" "the exit status of a run whose output was written" "$page_written" "$written"
echo "dice ends as the README and the manual page say, on a full device and otherwise"
