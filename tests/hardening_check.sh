#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Runs hardening-check on a binary and fails unless each of
# the protections that every target gets says yes, and no line says no but the
# ones that cannot apply to this target, each passed over below with its reason.
# "unknown" passes: hardening-check says it of stack clash protection when no
# frame is large enough to need probes, as dice's are not, and of any binary
# that the host's objdump cannot disassemble.
# Usage: hardening_check.sh --hardening-check HARDENING_CHECK --binary BINARY --flags FLAGS
# where FLAGS (split at spaces) are those that Debian builds with on its architecture.
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/common.sh
. "$(dirname "$0")/common.sh"
options '--hardening-check --binary --flags' "$@"

# Control flow integrity is x86's CET, and Debian's C start-up files carry no
# CET mark, which counts only when every object carries it. Branch
# protection is judged where Debian builds with it, as on AArch64.
not_applicable='Control flow integrity|Branch Protection'
case " $flags " in
*" -mbranch-protection="*) not_applicable='Control flow integrity' ;;
esac

# Its exit status counts every "no", applicable or not; the report is judged instead.
report=$("$hardening_check" "$binary") || true
printf '%s\n' "$report"

for protection in 'Position Independent Executable' 'Stack protected' 'Fortify Source functions' \
    'Read-only relocations' 'Immediate binding'; do
    printf '%s\n' "$report" | grep -q "^ $protection: yes" || {
        echo "FAIL: $protection is not a yes"
        exit 1
    }
done
findings=$(printf '%s\n' "$report" | grep -E '^ [^:]+: no' | grep -Ev "^ ($not_applicable): " || true)
[ -z "$findings" ] || {
    printf 'FAIL:\n%s\n' "$findings"
    exit 1
}
