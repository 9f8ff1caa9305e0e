#!/bin/sh
# Fails unless the binary needs the C library alone and runs no static
# constructor of its own: the only entry of .init_array may be the
# toolchain's frame_dummy. The C library is libc.so.6 and the dynamic loader,
# which is where 64-bit ARM keeps the stack protector's guard.
# A static binary holds the initialisers of the C library and of libgcc as
# well, so for one the check reads the program's own OBJECTs instead, which
# must hold no constructor section at all.
# Usage: lean_binary.sh READELF NM BINARY [OBJECT...]
set -eu
readelf=$1 nm=$2 binary=$3
shift 3

if [ $# -gt 0 ]; then
    for object in "$@"; do
        if "$readelf" -SW "$object" | grep -Eq '\] \.(preinit_array|init_array|ctors)'; then
            echo "$object holds a constructor section"
            exit 1
        fi
    done
    echo "no constructor section in $(echo "$@")"
    exit 0
fi

loader=$("$readelf" -lW "$binary" | sed -n 's/.*\[Requesting program interpreter: .*\/\(.*\)\]/\1/p')
needed=$("$readelf" -dW "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for library in $needed; do
    if [ "$library" != libc.so.6 ] && [ "$library" != "$loader" ]; then
        printf 'needs more than the C library:\n%s\n' "$needed"
        exit 1
    fi
done

# In a position-independent binary each entry of .init_array is filled in at
# load time by a relative relocation whose addend is the function's address.
set -- $("$readelf" -SW "$binary" | sed -n 's/.*\] \.init_array  *INIT_ARRAY  *\([0-9a-f]*\) [0-9a-f]* \([0-9a-f]*\).*/\1 \2/p')
[ $# -eq 2 ] || { echo "no .init_array found"; exit 1; }
start=$((0x$1)) size=$((0x$2))
constructors=$("$readelf" -rW "$binary" | while read -r offset _ type addend _; do
    case $type in *_RELATIVE) ;; *) continue ;; esac
    at=$((0x$offset))
    [ "$at" -ge "$start" ] && [ "$at" -lt $((start + size)) ] || continue
    "$nm" "$binary" | awk -v a="$addend" '$1 ~ "^0*" a "$" && $2 ~ /[tT]/ { print $3 }'
done)
entries=$((size / 8))
if [ "$entries" -ne 1 ] || [ "$constructors" != "frame_dummy" ]; then
    printf '.init_array holds %d entries: %s\n' "$entries" "$constructors"
    exit 1
fi
echo "needs: $(echo $needed); .init_array: $constructors"
