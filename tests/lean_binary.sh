#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless the binary needs the C library alone, and the program's own
# OBJECTs hold no constructor section, so that nothing of the program's own
# runs before main. The C library is libc.so.6 and the dynamic loader, which
# is where 64-bit ARM keeps the stack protector's guard. The binary's own
# .init_array is not the measure: the toolchain's start-up files put
# frame_dummy there, and a static program holds the C library's and
# libgcc's initialisers too.
# Usage: lean_binary.sh READELF BINARY OBJECT...
set -eu
readelf=$1 binary=$2
shift 2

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
        printf 'needs more than the C library:\n%s\n' "$needed"
        exit 1
    fi
done

[ $# -gt 0 ] || { echo "no object of the program's own to read"; exit 1; }
for object in "$@"; do
    if "$readelf" -SW "$object" | grep -Eq '\] \.(preinit_array|init_array|ctors)'; then
        echo "$object holds a constructor section"
        exit 1
    fi
done
echo "needs: $(printf '%s\n' "$needed" | paste -sd ' '); no constructor section in the program's own objects"
