# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Cross-compiles with Debian's toolchain for the Debian architecture
# DICE_ARCH, and runs what it builds under QEMU's user mode where installed.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DICE_ARCH)
include("${CMAKE_CURRENT_LIST_DIR}/DiceArchitecture.cmake")
if(NOT DICE_ARCH)
    message(FATAL_ERROR "A cross build takes the Debian architecture to build for in DICE_ARCH")
endif()
dice_architecture("${DICE_ARCH}" dice_target)
execute_process(COMMAND "${DPKG_ARCHITECTURE}" -qDEB_BUILD_ARCH OUTPUT_VARIABLE dice_build_arch
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(dice_target_arch STREQUAL dice_build_arch)
    message(FATAL_ERROR "DICE_ARCH is this machine's own architecture, ${DICE_ARCH}, "
                        "which the presets without a cross toolchain build")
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
set(DICE_EMULATOR_PROGRAM ${dice_target_emulator})
set(DICE_CLI_TEST_STATIC ${dice_target_static_tests})
set(DICE_EMULATOR_PACKAGE qemu-user)
# Looked for again at each configure, as architectures.json may name another.
unset(DICE_QEMU CACHE)
find_program(DICE_QEMU ${dice_target_emulator} NO_CMAKE_FIND_ROOT_PATH)
if(DICE_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${DICE_QEMU}" -L /usr/${dice_target_triplet})
    if(dice_target_emulator_cpu)
        list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu ${dice_target_emulator_cpu})
    endif()
endif()
