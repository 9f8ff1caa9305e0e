# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Writes a release's buildinfo: what made it, in Debian's deb822 form, so
# that anyone can make the same environment and check the release's bytes.
# It holds no time of building, no path and no host name, so that two
# releases made in one environment give the same file.

include("${CMAKE_CURRENT_LIST_DIR}/DiceThirdParty.cmake")

# The files that shaped the bytes of a build with the C++ compiler CXX: the
# compiler, its own compiler proper, its linker and its libraries.
function(dice_compiler_files cxx out)
    find_program(compiler "${cxx}" NO_CACHE REQUIRED)
    set(files "${compiler}")
    foreach(query -print-prog-name=cc1plus -print-file-name=libstdc++.a -print-libgcc-file-name
                  -print-file-name=libc.a -print-file-name=crt2.o)
        execute_process(COMMAND "${compiler}" ${query} OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
        list(APPEND files "${file}")
    endforeach()
    set(linker ld)
    if(cxx MATCHES "^(.+-)g\\+\\+(-posix)?$")
        set(linker "${CMAKE_MATCH_1}ld")
    endif()
    find_program(linker_path "${linker}" NO_CACHE)
    list(APPEND files "${linker_path}")
    set(${out} "${files}" PARENT_SCOPE)
endfunction()

# Writes FILE for the release VERSION of the source folder TOP, whose
# packages were made by the builds in TOP/build named in BUILDS with the C++
# compilers in COMPILERS, and are in DIST.
function(dice_buildinfo top version builds compilers dist file)
    file(STRINGS /etc/os-release os REGEX "^(ID|VERSION_ID|VERSION_CODENAME)=")
    string(REGEX REPLACE "\"" "" os "${os}")
    string(REGEX MATCH "(^|;)ID=([^;]*)" _ "${os}")
    set(os_id "${CMAKE_MATCH_2}")
    string(REGEX MATCH "VERSION_ID=([^;]*)" _ "${os}")
    set(os_version "${CMAKE_MATCH_1}")
    string(REGEX MATCH "VERSION_CODENAME=([^;]*)" _ "${os}")
    set(os_codename "${CMAKE_MATCH_1}")
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

    set(files "")
    foreach(cxx IN LISTS compilers)
        dice_compiler_files("${cxx}" compiler_files)
        list(APPEND files ${compiler_files})
    endforeach()
    foreach(program cmake ninja gzip tar dpkg-deb dpkg-shlibdeps rpmbuild file objcopy)
        unset(path)
        find_program(path "${program}" NO_CACHE)
        list(APPEND files "${path}")
    endforeach()
    # CMake writes the tarballs and the ZIP with the libarchive that it links.
    execute_process(COMMAND ldd "${CMAKE_COMMAND}" OUTPUT_VARIABLE linked ERROR_QUIET)
    if(linked MATCHES "libarchive[^ ]* => ([^ ]+)")
        list(APPEND files "${CMAKE_MATCH_1}")
    endif()
    set(packages "")
    foreach(shaping IN LISTS files)
        dice_owning_package("${shaping}" package)
        if(package)
            execute_process(COMMAND dpkg-query -W "-f=\${Package} (= \${Version})" "${package}"
                            OUTPUT_VARIABLE package COMMAND_ERROR_IS_FATAL ANY)
            list(APPEND packages "${package}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES packages)
    list(SORT packages)
    list(JOIN packages ",\n " packages)

    file(GLOB made RELATIVE "${dist}" "${dist}/*")
    list(SORT made)
    set(sums "")
    foreach(name IN LISTS made)
        file(SHA256 "${dist}/${name}" sum)
        file(SIZE "${dist}/${name}" size)
        string(APPEND sums "\n ${sum} ${size} ${name}")
    endforeach()

    set(text "\
Format: 1.0
Source: dice
Version: ${version}
Build-Origin: ${os_id}
Build-Release: ${os_version} (${os_codename})
Build-Architecture: ${architecture}
Source-Date-Epoch: $ENV{SOURCE_DATE_EPOCH}
Installed-Build-Depends:
 ${packages}
Checksums-Sha256:${sums}
")
    # A paragraph for each build whose program holds other people's code:
    # the sources of what it holds, as Built-Using names them.
    foreach(build IN LISTS builds)
        dice_built_using("${top}/build/${build}/CPackConfig.cmake" architecture built_using)
        if(built_using)
            string(APPEND text "\nBuild: ${build}\nArchitecture: ${architecture}\nBuilt-Using: ${built_using}\n")
        endif()
    endforeach()
    file(WRITE "${file}" "${text}")
endfunction()

# What the CPack configuration CONFIG says of the sources that its static
# program holds: the architecture and "SOURCE (= VERSION), ..." in OUT.
function(dice_built_using config architecture out)
    include("${config}")
    set(using "")
    foreach(part GCC GLIBC MINGW)
        if(CPACK_DICE_${part}_source)
            list(APPEND using "${CPACK_DICE_${part}_origin} (= ${CPACK_DICE_${part}_source})")
        endif()
    endforeach()
    list(SORT using)
    list(JOIN using ", " using)
    set(arch "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
    if(CPACK_GENERATOR STREQUAL "ZIP")
        set(arch win64)
    elseif(arch STREQUAL "")
        execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    set(${architecture} "${arch}" PARENT_SCOPE)
    set(${out} "${using}" PARENT_SCOPE)
endfunction()
