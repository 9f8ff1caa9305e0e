# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# A Linux architecture is its Debian name. dpkg-architecture says what
# Debian knows of it; architectures.json holds what only this project knows,
# for each architecture that dice is built for.
file(READ "${CMAKE_CURRENT_LIST_DIR}/../architectures.json" dice_architecture_json)
# What the build takes from it is read again when it changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/../architectures.json")

# For the Debian architecture ARCH, or the host's where ARCH is empty, sets
# OUT_arch, OUT_triplet (the GNU type), OUT_processor (as uname -m names it),
# OUT_emulator (QEMU's user-mode program), OUT_emulator_cpu (the CPU that it
# emulates where QEMU's default, the newest, is too new), OUT_calls (what the
# compiler has dice call beyond the C library) and OUT_static_tests (whether
# the black-box tests must be linked statically to run under that emulator).
# The file gives each only where it differs from the GNU processor's.
function(dice_architecture arch out)
    find_program(DPKG_ARCHITECTURE dpkg-architecture)
    if(NOT DPKG_ARCHITECTURE)
        message(FATAL_ERROR "dpkg-architecture, from the package dpkg-dev, names the Linux architectures' particulars; install it.")
    endif()
    if(arch STREQUAL "")
        execute_process(COMMAND "${DPKG_ARCHITECTURE}" -qDEB_HOST_ARCH
                        COMMAND_ERROR_IS_FATAL ANY OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    string(JSON entry ERROR_VARIABLE unknown GET "${dice_architecture_json}" "${arch}")
    if(unknown)
        message(FATAL_ERROR "architectures.json has no architecture ${arch}")
    endif()
    foreach(variable GNU_TYPE GNU_CPU)
        execute_process(COMMAND "${DPKG_ARCHITECTURE}" -a "${arch}" -qDEB_HOST_${variable}
                        RESULT_VARIABLE failed OUTPUT_VARIABLE ${variable} OUTPUT_STRIP_TRAILING_WHITESPACE
                        ERROR_VARIABLE said ERROR_STRIP_TRAILING_WHITESPACE)
        if(failed)
            # It warns where the host's compiler is not the architecture's, which matters not here.
            string(REGEX REPLACE "[^\n]*: warning: [^\n]*\n?" "" said "${said}")
            message(FATAL_ERROR "dpkg-architecture refuses ${arch}, an architecture of architectures.json:\n${said}")
        endif()
    endforeach()
    set(triplet "${GNU_TYPE}")
    set(processor "${GNU_CPU}")
    set(emulator "qemu-${GNU_CPU}")
    set(emulator_cpu "")
    set(static_tests OFF)
    foreach(field processor emulator emulator_cpu static_tests)
        string(JSON value ERROR_VARIABLE absent GET "${entry}" ${field})
        if(NOT absent)
            set(${field} "${value}")
        endif()
    endforeach()
    set(calls "")
    string(JSON count ERROR_VARIABLE absent LENGTH "${entry}" calls)
    if(NOT absent AND count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(index RANGE ${last})
            string(JSON call GET "${entry}" calls ${index})
            list(APPEND calls "${call}")
        endforeach()
    endif()
    foreach(field arch triplet processor emulator emulator_cpu calls static_tests)
        set(${out}_${field} "${${field}}" PARENT_SCOPE)
    endforeach()
endfunction()
