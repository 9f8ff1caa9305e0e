# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Interface libraries that carry the build's options to the targets that link them.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

# The C++ standard, which build_facts holds the documents to and cppcheck
# reads, and the warnings that every target builds clean under.
set(DICE_CXX_STANDARD 17)
add_library(dice_cxx INTERFACE)
target_compile_features(dice_cxx INTERFACE cxx_std_${DICE_CXX_STANDARD})
target_compile_options(dice_cxx INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow>
    $<$<CXX_COMPILER_ID:MSVC>:/W4 /permissive->)
# strerror and its kin are standard C; MSVC's warning against them is its own.
target_compile_definitions(dice_cxx INTERFACE $<$<CXX_COMPILER_ID:MSVC>:_CRT_SECURE_NO_WARNINGS>)
if(MINGW)
    # The GCC and C++ runtimes linked in, so that a program needs no DLL but
    # the system's; no link time, so that one source gives the same bytes.
    target_link_options(dice_cxx INTERFACE -static LINKER:--no-insert-timestamp)
endif()

# What a distribution puts into its binaries, each flag where this toolchain
# takes it and the packager's CXXFLAGS or LDFLAGS say nothing of its kind
# (the pattern KIND_OF), so that theirs stand.
check_pie_supported()
add_library(dice_hardening INTERFACE)
function(dice_harden_if_supported kind flag kind_of)
    if(kind STREQUAL "compile" AND CMAKE_CXX_FLAGS MATCHES "${kind_of}"
       OR kind STREQUAL "link" AND CMAKE_EXE_LINKER_FLAGS MATCHES "${kind_of}")
        return()
    endif()
    string(MAKE_C_IDENTIFIER "dice_has_${kind}${flag}" supported)
    if(kind STREQUAL "compile")
        # clang takes a flag of another processor with no more than a warning.
        if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
            set(CMAKE_REQUIRED_FLAGS -Werror)
        endif()
        check_cxx_compiler_flag("${flag}" ${supported})
        if(${supported})
            target_compile_options(dice_hardening INTERFACE "${flag}")
        endif()
    else()
        check_linker_flag(CXX "${flag}" ${supported})
        if(${supported})
            target_link_options(dice_hardening INTERFACE "${flag}")
        endif()
    endif()
endfunction()

# The code generation flags, such as x86's control flow protection, that
# dpkg-buildflags gives for this architecture (a cross build's DICE_ARCH);
# where it is missing, the build goes without them.
set(dice_debian_flags "")
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(host "")
    if(CMAKE_CROSSCOMPILING)
        set(host DEB_HOST_ARCH=${DICE_ARCH})
    endif()
    # Not COMMAND_ERROR_IS_FATAL, which needs CMake 3.19: the plain build takes 3.18.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${host} "${DPKG_BUILDFLAGS}" --get CXXFLAGS
                    OUTPUT_VARIABLE debian_flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${DPKG_BUILDFLAGS} --get CXXFLAGS failed: ${failed}")
    endif()
    separate_arguments(debian_flags UNIX_COMMAND "${debian_flags}")
    # Not the paths that it maps, which are the builder's.
    list(FILTER debian_flags INCLUDE REGEX "^-[fm]")
    list(FILTER debian_flags EXCLUDE REGEX "^-f[a-z]+-prefix-map=")
    foreach(flag IN LISTS debian_flags)
        string(REGEX REPLACE "^-[fm]|=.*$" "" kind_of "${flag}")
        dice_harden_if_supported(compile "${flag}" "${kind_of}")
    endforeach()
    set(dice_debian_flags "${debian_flags}")
endif()
dice_harden_if_supported(link "LINKER:-z,relro,-z,now" "relro|now|lazy")
dice_harden_if_supported(link "LINKER:-z,noexecstack" "execstack")
# Keeps the C++ runtime libraries out of the binary's needs when nothing uses them.
dice_harden_if_supported(link "LINKER:--as-needed" "as-needed")
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT CMAKE_CXX_FLAGS MATCHES "(^| )-O")
    # Distributions build at -O2, not CMake's -O3.
    target_compile_options(dice_hardening INTERFACE $<$<CONFIG:Release>:-O2>)
endif()
# MinGW's stack protector and fortified functions come from libssp, a DLL of
# its own (or ADVAPI32, linked statically), so a Windows build goes without.
if(NOT MINGW)
    dice_harden_if_supported(compile -fstack-protector-strong "stack-protector")
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
        # Fortification needs an optimizer; a compiler may define it already.
        target_compile_options(dice_hardening INTERFACE
            $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
    endif()
endif()
