# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Where the libraries that a static link takes in come from: the system's
# package that holds each, its version, and the source package and version
# it was built from, as dpkg records them, so that the notices name what the
# build really used.

# The package that holds the file that FILE leads to through its links, as
# dpkg names it (NAME or NAME:ARCH), or "" where dpkg knows none. On a merged
# /usr, dpkg may know a file of /usr by its older path.
function(dice_owning_package file out)
    set(${out} "" PARENT_SCOPE)
    if(NOT IS_ABSOLUTE "${file}" OR NOT EXISTS "${file}")
        return()
    endif()
    file(REAL_PATH "${file}" path)
    string(REGEX REPLACE "^/usr/" "/" unmerged "${path}")
    foreach(candidate IN ITEMS "${path}" "${unmerged}")
        execute_process(COMMAND dpkg-query -S "${candidate}" OUTPUT_VARIABLE owner
                        RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed AND owner MATCHES "^([^ ,]+): ")
            set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# Sets OUT_package (PACKAGE:ARCH), OUT_version, OUT_copyright (its Debian
# copyright file), OUT_origin and OUT_source (the name and the version of the
# source package whose name matches SOURCE_PATTERN) and OUT_upstream (that version without the Debian
# revision) for the file that the compiler names when given FLAG, such as
# -print-file-name=libc.a. A cross package names the source that it was
# built from in Built-Using. Leaves them empty where dpkg knows no such file.
function(dice_library_origin flag source_pattern out)
    foreach(field package version copyright origin source upstream)
        set(${out}_${field} "" PARENT_SCOPE)
    endforeach()
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" ${flag} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    dice_owning_package("${path}" package)
    if(package STREQUAL "")
        return()
    endif()
    execute_process(COMMAND dpkg-query -W "-f=\${Version}\n\${Source}\n\${Built-Using}" "${package}"
                    OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" fields "${fields}")
    list(GET fields 0 version)
    list(GET fields 1 source)
    list(GET fields 2 built_using)
    # The Source field names the version only where it differs from the package's.
    if(NOT source MATCHES " \\(")
        string(APPEND source " (${version})")
    endif()
    string(REPLACE "=" "" built_using "${built_using}")
    string(REPLACE ", " ";" sources "${source};${built_using}")
    set(source_version "")
    foreach(candidate IN LISTS sources)
        if(candidate MATCHES "^(${source_pattern}) \\( *([^ )]+)\\)$")
            set(origin "${CMAKE_MATCH_1}")
            set(source_version "${CMAKE_MATCH_2}")
            break()
        endif()
    endforeach()
    if(source_version STREQUAL "")
        return()
    endif()
    string(REGEX REPLACE "^[0-9]+:" "" upstream "${source_version}")
    string(REGEX REPLACE "-[^-]*$" "" upstream "${upstream}")
    string(REGEX REPLACE ":.*" "" name "${package}")
    set(${out}_package "${package}" PARENT_SCOPE)
    set(${out}_version "${version}" PARENT_SCOPE)
    set(${out}_copyright "/usr/share/doc/${name}/copyright" PARENT_SCOPE)
    set(${out}_origin "${origin}" PARENT_SCOPE)
    set(${out}_source "${source_version}" PARENT_SCOPE)
    set(${out}_upstream "${upstream}" PARENT_SCOPE)
endfunction()

# Writes FILE, as text with CR LF line ends, with the notice of what a MinGW
# build links in of its toolchain (the mingw-w64 runtime's start-up code and
# import stubs, libgcc and GCC's start and end files) and the mingw-w64
# runtime's copyright file, which the Zope licence of its stubs asks for.
# Returns FALSE in OUT, and writes nothing, where dpkg knows no package of
# them.
function(dice_windows_notice file out)
    dice_library_origin(-print-file-name=crt2.o mingw-w64 mingw)
    dice_library_origin(-print-libgcc-file-name "gcc-[0-9]+" gcc)
    if(NOT mingw_source OR NOT gcc_source)
        set(${out} FALSE PARENT_SCOPE)
        return()
    endif()
    file(READ "${mingw_copyright}" mingw_copyright_text)
    # configure_file gives the template's lines CR LF, and leaves what it puts in as it is.
    string(REGEX REPLACE "\n$" "" mingw_copyright_text "${mingw_copyright_text}")
    string(REPLACE "\n" "\r\n" mingw_copyright_text "${mingw_copyright_text}")
    configure_file("${PROJECT_SOURCE_DIR}/notices/THIRD-PARTY.txt.in" "${file}" @ONLY NEWLINE_STYLE CRLF)
    set(${out} TRUE PARENT_SCOPE)
    # For the release's buildinfo, through the CPack configuration.
    foreach(field origin source)
        set(CPACK_DICE_MINGW_${field} "${mingw_${field}}" PARENT_SCOPE)
        set(CPACK_DICE_GCC_${field} "${gcc_${field}}" PARENT_SCOPE)
    endforeach()
endfunction()
