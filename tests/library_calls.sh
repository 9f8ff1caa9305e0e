#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless the program's own OBJECTs refer to nothing outside themselves
# but the C library's generator, sort, search and output, what reporting a
# write error needs, and what the compiler adds of its own; so that dice
# cannot start to read its environment or set its locale, which no test of
# its output could see. The names are glibc's: its headers turn putchar into
# putc, printf and fprintf into their fortified forms, and bsearch into an
# inline function that refers to nothing. CALLS (names, split at spaces) are
# what the compiler adds of its own on this architecture, as
# architectures.json names them.
# Usage: library_calls.sh --nm NM --calls CALLS -- OBJECT...
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/common.sh
. "$(dirname "$0")/common.sh"
options '--nm --calls -- OBJECT...' "$@"
shift "$options_end"
[ $# -gt 0 ] || fail "no object of the program's own to read"

# One name a line.
# shellcheck disable=SC2086 # One name a word.
allowed=$(printf '%s\n' srand rand qsort bsearch printf __printf_chk putchar putc \
    fflush ferror fprintf __fprintf_chk stdout stderr strerror __errno_location __stack_chk_fail $calls)

undefined=$("$nm" -u "$@" | awk 'NF { print $NF }' | sort -u)
for name in srand rand qsort; do
    printf '%s\n' "$undefined" | grep -qxF "$name" || {
        echo "the objects do not call $name, so this reads the wrong objects:"
        printf '%s\n' "$undefined"
        exit 1
    }
done
unexpected=$(printf '%s\n' "$undefined" | grep -vxF "$allowed" || true)
if [ -n "$unexpected" ]; then
    printf 'the program calls what it must not:\n%s\n' "$unexpected"
    exit 1
fi
echo "calls only: $(printf '%s\n' "$undefined" | tr '\n' ' ')"
