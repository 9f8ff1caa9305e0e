# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# The Linux architectures that dice is built and packaged for, one row each:
# the GNU triplet, the processor as uname -m names it, the Debian and the RPM
# architecture, QEMU's user-mode program for it, and the hardening flags that
# Debian 13 adds there beyond the ones it adds everywhere. A new architecture
# is a new row here, and a line in each of the four lists of
# CMakePresets.json for its test workflow, named after its Debian architecture.
set(dice_linux_targets
    "x86_64-linux-gnu|x86_64|amd64|x86_64|qemu-x86_64|-fstack-clash-protection -fcf-protection"
    "aarch64-linux-gnu|aarch64|arm64|aarch64|qemu-aarch64|-fstack-clash-protection -mbranch-protection=standard"
    "arm-linux-gnueabihf|armv7l|armhf|armv7hl|qemu-arm|-fstack-clash-protection"
    "i686-linux-gnu|i686|i386|i686|qemu-i386|"
    "powerpc64le-linux-gnu|ppc64le|ppc64el|ppc64le|qemu-ppc64le|"
    "riscv64-linux-gnu|riscv64|riscv64|riscv64|qemu-riscv64|"
    "s390x-linux-gnu|s390x|s390x|s390x|qemu-s390x|")

set(dice_linux_target_fields triplet processor debian rpm qemu flags)

# Sets dice_target_triplet, _processor, _debian, _rpm, _qemu and _flags (a
# list) from ROW, one of the rows above.
macro(dice_linux_row row)
    string(REPLACE "|" ";" dice_row_fields "${row}")
    foreach(dice_field IN LISTS dice_linux_target_fields)
        list(POP_FRONT dice_row_fields dice_target_${dice_field})
    endforeach()
    separate_arguments(dice_target_flags UNIX_COMMAND "${dice_target_flags}")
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
