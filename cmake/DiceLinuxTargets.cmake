# The Linux architectures that dice is built and packaged for, one row each:
# the GNU triplet, the processor as uname -m names it, the Debian and the RPM
# architecture, QEMU's user-mode program for it, and the hardening flags that
# Debian 13 adds there beyond the ones it adds everywhere. A new architecture
# is a new row here and a few lines of presets.
set(dice_linux_targets
    "x86_64-linux-gnu|x86_64|amd64|x86_64|qemu-x86_64|-fstack-clash-protection -fcf-protection"
    "aarch64-linux-gnu|aarch64|arm64|aarch64|qemu-aarch64|-fstack-clash-protection -mbranch-protection=standard"
    "arm-linux-gnueabihf|armv7l|armhf|armv7hl|qemu-arm|-fstack-clash-protection"
    "i686-linux-gnu|i686|i386|i686|qemu-i386|"
    "powerpc64le-linux-gnu|ppc64le|ppc64el|ppc64le|qemu-ppc64le|"
    "riscv64-linux-gnu|riscv64|riscv64|riscv64|qemu-riscv64|"
    "s390x-linux-gnu|s390x|s390x|s390x|qemu-s390x|")

# Sets dice_target_triplet, _processor, _debian, _rpm, _qemu and _flags (a
# list) from the row whose COLUMN (triplet or processor) is VALUE; a value
# that no row has leaves them empty.
macro(dice_linux_target column value)
    foreach(field triplet processor debian rpm qemu flags)
        set(dice_target_${field} "")
    endforeach()
    foreach(row IN LISTS dice_linux_targets)
        string(REPLACE "|" ";" fields "${row}")
        list(GET fields 0 dice_row_triplet)
        list(GET fields 1 dice_row_processor)
        if(dice_row_${column} STREQUAL "${value}")
            list(GET fields 0 dice_target_triplet)
            list(GET fields 1 dice_target_processor)
            list(GET fields 2 dice_target_debian)
            list(GET fields 3 dice_target_rpm)
            list(GET fields 4 dice_target_qemu)
            list(GET fields 5 dice_target_flags)
            separate_arguments(dice_target_flags UNIX_COMMAND "${dice_target_flags}")
        endif()
    endforeach()
endmacro()
