#!/bin/sh
# Installs the build tree into an empty folder, and fails unless that gives
# the binary, its manual page and the licence alone, and the installed dice prints what the
# built one prints. Usage: install_tree.sh CMAKE BUILD_DIR DICE [EMULATOR...]
set -eu
cmake=$1 build=$2 dice=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cmake" --install "$build" --prefix "$work/root" >/dev/null
files=$(cd "$work/root" && find . ! -type d | sort)
expected='./bin/dice
./share/doc/dice/LICENSE
./share/man/man1/dice.1'
[ "$files" = "$expected" ] || { printf 'installed:\n%s\n' "$files"; exit 1; }

"$@" "$dice" >"$work/built.out"
"$@" "$work/root/bin/dice" >"$work/installed.out"
cmp "$work/built.out" "$work/installed.out"
echo "installed: $(echo $files)"
