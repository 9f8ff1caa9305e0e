# Sourced by the tests of the install tree and the packages, after they have
# set $build and $dice (and $cpack, for make_package). Gives them:
# - $work, a folder of their own, removed on exit;
# - fail MESSAGE, which says why and fails the test;
# - make_package GENERATOR EXTENSION, which has CPack make that package of
#   $build in $work and sets $package to it;
# - prints_as_built PROGRAM [EMULATOR...], which fails unless PROGRAM prints
#   what the built $dice prints, both run through the emulator, if any.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    printf '%s\n' "$*"
    exit 1
}

make_package() {
    "$cpack" --config "$build/CPackConfig.cmake" -G "$1" -B "$work" >/dev/null
    package=$(find "$work" -maxdepth 1 -name "*.$2")
    [ -n "$package" ] && [ -f "$package" ] || fail "cpack made no single .$2: $package"
}

prints_as_built() {
    program=$1
    shift
    "$@" "$dice" >"$work/built.out"
    "$@" "$program" >"$work/packaged.out"
    [ -s "$work/built.out" ] || fail "the built dice printed nothing"
    cmp "$work/built.out" "$work/packaged.out"
}
