# Cross-compiles for Linux with Debian's toolchain for the GNU triplet in
# DICE_TRIPLET, a row of DiceLinuxTargets.cmake, against that toolchain's C
# library in /usr/TRIPLET, and runs what it builds under QEMU's user mode,
# with that C library as its root, where QEMU is installed.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DICE_TRIPLET)
include("${CMAKE_CURRENT_LIST_DIR}/DiceLinuxTargets.cmake")
dice_linux_target(triplet "${DICE_TRIPLET}")
if(NOT dice_target_triplet)
    message(FATAL_ERROR "DICE_TRIPLET is \"${DICE_TRIPLET}\", which no row of DiceLinuxTargets.cmake names")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${dice_target_processor})
set(CMAKE_C_COMPILER ${DICE_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${DICE_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${DICE_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(DICE_QEMU ${dice_target_qemu} NO_CMAKE_FIND_ROOT_PATH)
if(DICE_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${DICE_QEMU}" -L /usr/${DICE_TRIPLET})
endif()
