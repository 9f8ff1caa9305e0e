#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Fails unless the EMULATOR that the tests run under traps PROGRAM, an ARMv6
# instruction, with SIGILL, as the ARMv5 processor of the architecture
# would; and unless the same emulator runs it under QEMU's default CPU, the
# last -cpu being the one that QEMU takes, so that the trap is the CPU
# model's and not the program's.
# Usage: emulated_processor.sh --program PROGRAM -- EMULATOR...
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/common.sh
. "$(dirname "$0")/common.sh"
options '--program -- EMULATOR...' "$@"
shift "$options_end"
[ $# -gt 0 ] || fail "no emulator: the processor is this machine's own"
# QEMU writes the core of a trapped program into the working folder.
work_folder
cd "$work"

status=0
"$@" "$program" 2>/dev/null || status=$?
# 128 and SIGILL's number, 4: QEMU ends itself by the signal that ended the program.
[ "$status" -eq 132 ] ||
    fail "$* ran an ARMv6 instruction, exiting $status and not by SIGILL: it emulates no ARMv5 processor"
"$@" -cpu any "$program" || fail "$* -cpu any did not run the ARMv6 instruction either, so its trap proves nothing"
echo "$* traps an ARMv6 instruction, which QEMU's default CPU runs"
