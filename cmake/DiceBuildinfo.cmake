# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Writes a release's buildinfo: what made it, as deb-buildinfo(5) lays it
# out, so that anyone can make the same environment and check the release's
# bytes. It holds no time of building, no path and no host name, so that two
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

# The installed packages that the packages SEEDS (names, as dpkg-query -S
# gives them) need, as Debian's own buildinfo counts them: the seeds, the
# Essential set, and all that those depend on or pre-depend on, through the
# alternative or the provider that is installed; each as "NAME (= VERSION)",
# with ":ARCH" after a NAME of a foreign architecture, in name order, in OUT.
function(dice_dependency_closure seeds out)
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE native
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND dpkg-query -W "-f=\${db:Status-Abbrev}|\${Package}|\${Architecture}|\${Version}|\${Essential}|\${Provides}|\${Pre-Depends}, \${Depends}\n"
                    OUTPUT_VARIABLE database COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE ";" "," database "${database}")
    string(REPLACE "\n" ";" database "${database}")
    set(queue "")
    foreach(line IN LISTS database)
        if(NOT line MATCHES "^ii [^|]*\\|([^|]+)\\|([^|]+)\\|([^|]+)\\|([^|]*)\\|([^|]*)\\|(.*)$")
            continue()
        endif()
        set(name "${CMAKE_MATCH_1}")
        set(arch "${CMAKE_MATCH_2}")
        set(version "${CMAKE_MATCH_3}")
        set(essential "${CMAKE_MATCH_4}")
        set(provides "${CMAKE_MATCH_5}")
        set(depends "${CMAKE_MATCH_6}")
        # Of a package installed for two architectures, the native one counts.
        if(DEFINED installed_${name} AND NOT arch MATCHES "^(${native}|all)$")
            continue()
        endif()
        set(installed_${name} "${version}")
        set(arch_${name} "${arch}")
        set(depends_${name} "${depends}")
        if(essential STREQUAL "yes")
            list(APPEND queue "${name}")
        endif()
        string(REGEX REPLACE "\\([^)]*\\)" "" provides "${provides}")
        string(REPLACE "," ";" provides "${provides}")
        foreach(virtual IN LISTS provides)
            string(STRIP "${virtual}" virtual)
            if(NOT virtual STREQUAL "" AND NOT DEFINED provider_${virtual})
                set(provider_${virtual} "${name}")
            endif()
        endforeach()
    endforeach()
    foreach(seed IN LISTS seeds)
        string(REGEX REPLACE ":.*" "" seed "${seed}")
        list(APPEND queue "${seed}")
    endforeach()

    set(closure "")
    while(queue)
        list(POP_FRONT queue name)
        if(DEFINED seen_${name} OR NOT DEFINED installed_${name})
            continue()
        endif()
        set(seen_${name} TRUE)
        set(entry "${name}")
        if(NOT arch_${name} MATCHES "^(${native}|all)$")
            string(APPEND entry ":${arch_${name}}")
        endif()
        list(APPEND closure "${entry} (= ${installed_${name}})")
        string(REGEX REPLACE "\\([^)]*\\)|\\[[^]]*\\]|:[a-z0-9-]+" "" groups "${depends_${name}}")
        string(REPLACE "," ";" groups "${groups}")
        foreach(group IN LISTS groups)
            string(REPLACE "|" ";" alternatives "${group}")
            foreach(alternative IN LISTS alternatives)
                string(STRIP "${alternative}" alternative)
                if(alternative STREQUAL "")
                    continue()
                elseif(DEFINED installed_${alternative})
                    list(APPEND queue "${alternative}")
                    break()
                elseif(DEFINED provider_${alternative})
                    list(APPEND queue "${provider_${alternative}}")
                    break()
                endif()
            endforeach()
        endforeach()
    endwhile()
    list(SORT closure)
    set(${out} "${closure}" PARENT_SCOPE)
endfunction()

# Writes FILE for the release VERSION of the source folder TOP, made of the
# commit COMMIT by the builds in TOP/build named in BUILDS with the C++
# compilers in COMPILERS, whose every file is in DIST.
function(dice_buildinfo top version commit builds compilers dist file)
    file(STRINGS /etc/os-release os REGEX "^(ID|VERSION_ID|VERSION_CODENAME)=")
    string(REGEX REPLACE "\"" "" os "${os}")
    string(REGEX MATCH "(^|;)ID=([^;]*)" _ "${os}")
    set(os_id "${CMAKE_MATCH_2}")
    string(REGEX MATCH "VERSION_ID=([^;]*)" _ "${os}")
    set(os_version "${CMAKE_MATCH_1}")
    string(REGEX MATCH "VERSION_CODENAME=([^;]*)" _ "${os}")
    set(os_codename "${CMAKE_MATCH_1}")
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE build_architecture
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

    # Every program that the release runs, and every file that the compilers read.
    set(files "")
    foreach(cxx IN LISTS compilers)
        dice_compiler_files("${cxx}" compiler_files)
        list(APPEND files ${compiler_files})
    endforeach()
    foreach(program cmake ninja gzip tar dpkg-deb dpkg-shlibdeps rpmbuild file objcopy readelf
                    apt-get git sh env date find touch chmod)
        unset(path)
        find_program(path "${program}" NO_CACHE)
        list(APPEND files "${path}")
    endforeach()
    # The packages that hold each file and each link on the way to it, such
    # as g++'s /usr/bin/g++, through which c++ leads to the compiler.
    set(seeds "")
    foreach(shaping IN LISTS files)
        set(hops 0)
        while(IS_SYMLINK "${shaping}" AND hops LESS 40)
            math(EXPR hops "${hops} + 1")
            dice_owning_package("${shaping}" package LINK)
            list(APPEND seeds ${package})
            file(READ_SYMLINK "${shaping}" target)
            if(NOT IS_ABSOLUTE "${target}")
                get_filename_component(folder "${shaping}" DIRECTORY)
                set(target "${folder}/${target}")
            endif()
            set(shaping "${target}")
        endwhile()
        dice_owning_package("${shaping}" package)
        list(APPEND seeds ${package})
    endforeach()
    dice_dependency_closure("${seeds}" packages)
    list(JOIN packages ",\n " packages)

    file(GLOB made RELATIVE "${dist}" "${dist}/*")
    list(SORT made)
    foreach(algorithm MD5 SHA1 SHA256)
        set(sums_${algorithm} "")
        foreach(name IN LISTS made)
            file(${algorithm} "${dist}/${name}" sum)
            file(SIZE "${dist}/${name}" size)
            string(APPEND sums_${algorithm} "\n ${sum} ${size} ${name}")
        endforeach()
    endforeach()

    # The Debian architectures of the packages, and the sources of what each
    # program holds of others' code, as Built-Using names them.
    set(architectures "")
    set(built_using "")
    foreach(build IN LISTS builds)
        dice_built_using("${top}/build/${build}/CPackConfig.cmake" architecture using)
        if(NOT architecture STREQUAL "win64")
            list(APPEND architectures "${architecture}")
        endif()
        if(using)
            string(APPEND built_using "\n ${architecture}: ${using}")
        endif()
    endforeach()
    list(SORT architectures)
    list(JOIN architectures " " architectures)

    # The variables that the release reads, which change its bytes.
    set(environment "")
    foreach(variable DEBEMAIL DEBFULLNAME SOURCE_DATE_EPOCH)
        string(APPEND environment "\n ${variable}=\"$ENV{${variable}}\"")
    endforeach()

    file(WRITE "${file}" "\
Format: 1.0
Source: dice
Binary: dice
Architecture: ${architectures}
Version: ${version}
Checksums-Md5:${sums_MD5}
Checksums-Sha1:${sums_SHA1}
Checksums-Sha256:${sums_SHA256}
Build-Origin: ${os_id}
Build-Architecture: ${build_architecture}
Installed-Build-Depends:
 ${packages}
Environment:${environment}
X-Dice-Debian-Release: ${os_version} (${os_codename})
X-Dice-Commit: ${commit}
X-Dice-Built-Using:${built_using}
")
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
