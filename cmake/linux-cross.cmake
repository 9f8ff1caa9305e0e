# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Cross-compiles for Linux with Debian's toolchain for the Debian architecture
# in DICE_ARCH, a row of DiceLinuxTargets.cmake, against that toolchain's C
# library in /usr/TRIPLET, and runs what it builds under QEMU's user mode,
# with that C library as its root, where QEMU is installed.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DICE_ARCH)
include("${CMAKE_CURRENT_LIST_DIR}/DiceLinuxTargets.cmake")
dice_linux_target(debian "${DICE_ARCH}")
if(NOT dice_target_triplet OR DICE_ARCH STREQUAL "amd64")
    set(known "")
    foreach(row IN LISTS dice_linux_targets)
        dice_linux_row("${row}")
        if(NOT dice_target_debian STREQUAL "amd64")
            string(APPEND known " ${dice_target_debian}")
        endif()
    endforeach()
    message(FATAL_ERROR "DICE_ARCH is \"${DICE_ARCH}\"; a cross build takes one of:${known}")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${dice_target_processor})
set(CMAKE_C_COMPILER ${dice_target_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${dice_target_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${dice_target_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# For the tests, which stop without it.
set(DICE_EMULATOR_PROGRAM ${dice_target_qemu})
set(DICE_EMULATOR_PACKAGE qemu-user)
find_program(DICE_QEMU ${dice_target_qemu} NO_CMAKE_FIND_ROOT_PATH)
if(DICE_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${DICE_QEMU}" -L /usr/${dice_target_triplet})
endif()
