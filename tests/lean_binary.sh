#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless the binary needs the C library alone, and the program's own
# OBJECTs hold no constructor section, so that nothing of the program's own
# runs before main. The C library is libc.so.6 and the dynamic loader, which
# is where 64-bit ARM keeps the stack protector's guard. The binary's own
# .init_array is not the measure: the toolchain's start-up files put
# frame_dummy there.
# Usage: lean_binary.sh --readelf READELF --binary BINARY -- OBJECT...
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/common.sh
. "$(dirname "$0")/common.sh"
options '--readelf --binary -- OBJECT...' "$@"
shift "$options_end"

loader=$("$readelf" -lW "$binary" | sed -n 's/.*\[Requesting program interpreter: .*\/\(.*\)\]/\1/p')
needed=$("$readelf" -dW "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
# 32-bit ARM's exception-handling ABI names its unwinder's personality
# routine in the unwind table of every C++ function, and libgcc_s provides
# it: there libgcc_s may be needed, for that routine and nothing else.
arm_unwinder=no
if "$readelf" -hW "$binary" | grep -q 'Machine: *ARM$' &&
    ! "$readelf" --dyn-syms -W "$binary" |
        awk '$7 == "UND" && $8 ~ /@GCC_/ && $8 !~ /^__aeabi_unwind_cpp_pr[0-2]@/' | grep -q .; then
    arm_unwinder=yes
fi
for library in $needed; do
    [ "$library" = libgcc_s.so.1 ] && [ "$arm_unwinder" = yes ] && continue
    if [ "$library" != libc.so.6 ] && [ "$library" != "$loader" ]; then
        fail "needs more than the C library:
$needed"
    fi
done

[ $# -gt 0 ] || fail "no object of the program's own to read"
for object in "$@"; do
    if "$readelf" -SW "$object" | grep -Eq '\] \.(preinit_array|init_array|ctors)'; then
        fail "$object holds a constructor section"
    fi
done
echo "needs: $(one_line "$needed"); no constructor section in the program's own objects"
