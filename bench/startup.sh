#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Measures what one run of dice costs, side by side with /bin/true (the floor
# of any process here), and with the same steps written as plain C.
# Needs hyperfine, valgrind and GNU time.
# Usage: bench/startup.sh [path/to/dice]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dice=${1:-$here/../build/release/dice}
[ -x "$dice" ] ||
    { echo "no $dice: run 'cmake --preset release && cmake --build build/release' first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# All under names of one length in one folder: the loader's work depends on the path.
cp "$dice" "$work/dice"
dice=$work/dice

cc -std=c11 -O2 -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection \
    -fcf-protection -fPIE -pie -Wl,-z,relro,-z,now,-z,noexecstack,--as-needed \
    "$here/reference.c" -o "$work/cref"
"$dice" > "$work/dice.out"
"$work/cref" > "$work/other.out"
cmp -s "$work/dice.out" "$work/other.out" ||
    { echo "$work/cref does not print what dice prints" >&2; exit 1; }

echo "== wall time, 2000 runs each, output to /dev/null"
hyperfine --shell=none --warmup 200 --runs 2000 --style basic \
    -n true /bin/true -n "plain C" "$work/cref" -n dice "$dice"

echo "== instructions executed (callgrind): whole process, and main with all it calls"
for program in /bin/true "$work/cref" "$dice"; do
    # Into the work folder, as /bin is not the benchmark's to write in.
    profile=$work/$(basename "$program").callgrind
    valgrind --tool=callgrind --callgrind-out-file="$profile" "$program" >/dev/null 2>&1
    total=$(callgrind_annotate "$profile" | sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p')
    in_main=$(callgrind_annotate --inclusive=yes "$profile" | sed -n 's/^ *\([0-9,]*\) .*:main .*/\1/p')
    printf '%-5s total %9s   main %9s\n' "$(basename "$program")" "$total" "${in_main:--}"
done

echo "== where dice spends them (inclusive, top entries)"
callgrind_annotate --inclusive=yes "$work/dice.callgrind" | sed -n '/^Ir  *file:function/,$p' | head -n 25

echo "== peak resident memory (KiB)"
for program in /bin/true "$work/cref" "$dice"; do
    /usr/bin/time -f '%M' -o "$work/peak" "$program" >/dev/null
    printf '%s: %s\n' "$(basename "$program")" "$(cat "$work/peak")"
done
