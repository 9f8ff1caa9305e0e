# Sourced by the tests of the install tree and the packages, after they have
# set $build and $dice (and $cpack, for make_package). Gives them:
# - $work, a folder of their own, removed on exit;
# - fail MESSAGE, which says why and fails the test;
# - make_package GENERATOR EXTENSION, which has CPack make that package of
#   $build in $work, under the umask that grants the least, and sets $package
#   to it;
# - standard_modes, which reads lines of a mode and a path and fails unless
#   folders and programs are 0755 and every other file 0644;
# - prints_as_built PROGRAM [EMULATOR...], which fails unless PROGRAM prints
#   what the built $dice prints, both run through the emulator, if any.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    printf '%s\n' "$*"
    exit 1
}

make_package() {
    (umask 0077 && "$cpack" --config "$build/CPackConfig.cmake" -G "$1" -B "$work" >/dev/null)
    package=$(find "$work" -maxdepth 1 -name "*.$2")
    [ -n "$package" ] && [ -f "$package" ] || fail "cpack made no single .$2: $package"
}

standard_modes() {
    awk '{
        expected = $1 ~ /^d/ ? "drwxr-xr-x" : $2 ~ /\/bin\/[^\/]+$/ ? "-rwxr-xr-x" : "-rw-r--r--"
        if ($1 != expected) { print $2 " is " $1 ", not " expected; wrong = 1 }
    } END { exit wrong }' || fail "modes that are not the standard ones"
}

prints_as_built() {
    program=$1
    shift
    "$@" "$dice" >"$work/built.out"
    "$@" "$program" >"$work/packaged.out"
    [ -s "$work/built.out" ] || fail "the built dice printed nothing"
    cmp "$work/built.out" "$work/packaged.out"
}
