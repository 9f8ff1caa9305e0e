#!/bin/sh
# Installs the build tree into an empty folder, and fails unless that gives
# the binary, its manual page and the licence alone, and the installed dice
# prints what the built one prints.
# Usage: install_tree.sh CMAKE BUILD_DIR DICE [EMULATOR...]
set -eu
cmake=$1 build=$2 dice=$3
shift 3
. "$(dirname "$0")/package_common.sh"

"$cmake" --install "$build" --prefix "$work/root" >/dev/null
files=$(cd "$work/root" && find . ! -type d | sort)
expected='./bin/dice
./share/doc/dice/LICENSE
./share/man/man1/dice.1'
[ "$files" = "$expected" ] || fail "installed: $files"

prints_as_built "$work/root/bin/dice" "$@"
echo "installed: $(echo $files)"
