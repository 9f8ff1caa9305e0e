# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# The Linux architectures that dice is built and packaged for, one row each:
# the GNU triplet, the processor as uname -m names it, the Debian and the RPM
# architecture, QEMU's user-mode program for it, the hardening flags that
# Debian 13 adds there beyond the ones it adds everywhere, and what the
# compiler has dice's code refer to there beyond the C library's functions:
# the stack protector's guard or local failure routine, the table that
# position-independent code reaches through, 32-bit ARM's memset for the
# rolls' zeroing and its unwinder's routine. A new architecture is a new row
# here, and a line in each of the four lists of CMakePresets.json for its
# test workflow, named after its Debian architecture.
set(dice_linux_targets
    "x86_64-linux-gnu|x86_64|amd64|x86_64|qemu-x86_64|-fstack-clash-protection -fcf-protection|"
    "aarch64-linux-gnu|aarch64|arm64|aarch64|qemu-aarch64|-fstack-clash-protection -mbranch-protection=standard|__stack_chk_guard"
    "arm-linux-gnueabihf|armv7l|armhf|armv7hl|qemu-arm|-fstack-clash-protection|_GLOBAL_OFFSET_TABLE_ __aeabi_unwind_cpp_pr0 __stack_chk_guard memset"
    "i686-linux-gnu|i686|i386|i686|qemu-i386||_GLOBAL_OFFSET_TABLE_ __stack_chk_fail_local"
    "powerpc64le-linux-gnu|ppc64le|ppc64el|ppc64le|qemu-ppc64le||.TOC."
    "riscv64-linux-gnu|riscv64|riscv64|riscv64|qemu-riscv64||__stack_chk_guard"
    "s390x-linux-gnu|s390x|s390x|s390x|qemu-s390x||")

set(dice_linux_target_fields triplet processor debian rpm qemu flags calls)

# Sets dice_target_triplet, _processor, _debian, _rpm, _qemu, _flags and
# _calls (lists) from ROW, one of the rows above.
# Split at each bar by hand, as a list of them would drop empty fields under
# a script's default policies.
macro(dice_linux_row row)
    set(dice_rest "${row}|")
    foreach(dice_field IN LISTS dice_linux_target_fields)
        string(FIND "${dice_rest}" "|" dice_bar)
        string(SUBSTRING "${dice_rest}" 0 ${dice_bar} dice_target_${dice_field})
        math(EXPR dice_bar "${dice_bar} + 1")
        string(SUBSTRING "${dice_rest}" ${dice_bar} -1 dice_rest)
    endforeach()
    separate_arguments(dice_target_flags UNIX_COMMAND "${dice_target_flags}")
    separate_arguments(dice_target_calls UNIX_COMMAND "${dice_target_calls}")
endmacro()

# The same from the row whose COLUMN (a field's name) is VALUE; a value that
# no row has leaves them empty.
macro(dice_linux_target column value)
    set(dice_found "")
    foreach(dice_row IN LISTS dice_linux_targets)
        dice_linux_row("${dice_row}")
        if(dice_target_${column} STREQUAL "${value}")
            set(dice_found "${dice_row}")
        endif()
    endforeach()
    foreach(dice_field IN LISTS dice_linux_target_fields)
        set(dice_target_${dice_field} "")
    endforeach()
    if(dice_found)
        dice_linux_row("${dice_found}")
    endif()
endmacro()
