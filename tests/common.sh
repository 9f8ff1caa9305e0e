# shellcheck shell=sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Sourced by the shell tests, and by the scripts of .ci/, for what most of
# them need. Gives them:
# - fail MESSAGE, which writes MESSAGE to standard error, after "$fail_as: "
#   where the script has set fail_as to its name, and exits 1;
# - one_line LINES, which prints LINES as one line of words;
# - work_folder, which sets $work to a folder of the script's own, removed
#   on exit;
# - block_after MARK PAGE, which prints the first fenced block of the
#   Markdown PAGE after the line that begins with MARK;
# - no_skips LOG, which fails, naming them, where CTest's LOG reports tests
#   skipped: CTest counts a test that cannot run as skipped, with its
#   reason, and CI runs every test;
# - options TAKEN ARG..., which reads a test's named options, below.

fail() {
    printf '%s\n' "${fail_as:+$fail_as: }$*" >&2
    exit 1
}

one_line() {
    printf '%s\n' "$1" | paste -sd ' '
}

no_skips() {
    skipped=$(grep -E '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$1" || true)
    if [ -n "$skipped" ]; then
        printf '%s\n' "${fail_as:+$fail_as: }CTest skipped these tests, and CI must run every one:" "$skipped" >&2
        return 1
    fi
}

block_after() {
    awk -v mark="$1" '
        index($0, mark) == 1 { after = 1; next }
        after && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "$2"
}

work_folder() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

# The tests take each of their inputs as an option, --NAME VALUE, rather
# than by its place in a long list. TAKEN names the options, split at
# spaces: --NAME is one that must be given, --NAME= one that may be left
# out, and a last -- lets operands follow a lone -- on the command line
# (the words after it in TAKEN name them for the message). Each option
# sets the variable NAME, with _ for each -; one left out is empty.
# Fails, saying what the script takes, on an unknown option, one given
# twice or without a value, an option that must be given and is not, or an
# operand where the script takes none. Then `shift "$options_end"` leaves
# the operands.
options() {
    options_taken=$1
    shift
    options_end=0 options_given=' ' options_operands=no
    options_usage="${0##*/} takes: $options_taken"
    for options_word in $options_taken; do
        case $options_word in
        --) options_operands=yes && break ;;
        --*=) eval "$(options_variable "${options_word%=}")="'' ;;
        --*) eval "$(options_variable "$options_word")="'' ;;
        *) fail "options: $options_word is no option that a script can take" ;;
        esac
    done
    while [ $# -gt 0 ]; do
        case $1 in
        --)
            [ "$options_operands" = yes ] || fail "${0##*/}: no operands are taken after --; $options_usage"
            options_end=$((options_end + 1))
            break
            ;;
        --*)
            case " $options_taken " in
            *" $1 "* | *" $1= "*) ;;
            *) fail "${0##*/}: unknown option $1; $options_usage" ;;
            esac
            case $options_given in
            *" $1 "*) fail "${0##*/}: $1 is given twice" ;;
            esac
            [ $# -ge 2 ] || fail "${0##*/}: $1 has no value; $options_usage"
            eval "$(options_variable "$1")=\$2"
            options_given="$options_given$1 "
            options_end=$((options_end + 2))
            shift 2
            ;;
        *) fail "${0##*/}: $1 is no option; $options_usage" ;;
        esac
    done
    options_missing=''
    for options_word in $options_taken; do
        case $options_word in
        --) break ;;
        --*=) ;;
        *)
            case $options_given in
            *" $options_word "*) ;;
            *) options_missing="$options_missing $options_word" ;;
            esac
            ;;
        esac
    done
    [ -z "$options_missing" ] || fail "${0##*/}: these options are missing:$options_missing; $options_usage"
}

# The variable of the option --NAME.
options_variable() {
    printf '%s\n' "${1#--}" | tr - _
}
