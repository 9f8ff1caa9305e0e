# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Makes a release in build/dist: the Debian package, the RPM and the tarball
# for Linux on each released architecture of architectures.json, the ZIP for
# Windows, the source archive, the source of the C library in the static
# x86-64 dice, and SHA256SUMS over them.
# Every file has the same bytes however often, wherever and whenever it is
# made from one commit. Run from the top of a clone: cmake -P cmake/release.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(top "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include("${top}/cmake/DiceChangelog.cmake")
include("${top}/cmake/DiceArchitecture.cmake")
# The native build, the Windows one, and a cross build for every other
# architecture that the release holds.
set(compilers c++ x86_64-w64-mingw32-g++-posix)
set(cross_arches "")
dice_architecture("" host)
dice_architectures(arches)
foreach(arch IN LISTS arches)
    dice_architecture(${arch} target)
    if(target_released AND NOT arch STREQUAL host_arch)
        list(APPEND cross_arches ${arch})
        list(APPEND compilers ${target_triplet}-g++)
    endif()
endforeach()
set(dist "${top}/build/dist")

include("${top}/cmake/DicePackageIdentity.cmake")
dice_maintainer(maintainer)

file(STRINGS "${top}/CMakeLists.txt" project_line REGEX "^project\\(dice VERSION ")
string(REGEX MATCH "VERSION ([0-9.]+)" _ "${project_line}")
set(version "${CMAKE_MATCH_1}")
dice_release_date("${top}/CHANGELOG.md" "${version}" release_date)
# By the clock of the machine that makes it, as the release can be no older.
dice_date(today +%Y-%m-%d)
if(release_date STRGREATER today)
    message(FATAL_ERROR "CHANGELOG.md dates ${version} on ${release_date}, after today, ${today}")
endif()

# The manual page is dated no earlier than the release's notes.
file(STRINGS "${top}/man/dice.1.in" page_date REGEX "^\\.Dd ")
if(NOT page_date MATCHES "^\\.Dd ([A-Z][a-z]+ [0-9]+, [0-9]+)$")
    message(FATAL_ERROR "man/dice.1.in has no date of the form .Dd Month D, YYYY: ${page_date}")
endif()
set(page_date "${CMAKE_MATCH_1}")
dice_date(page_day -d "${page_date}" +%Y-%m-%d)
if(page_day STRLESS release_date)
    message(FATAL_ERROR "man/dice.1.in is dated ${page_date}, before the release of ${version} on "
                        "${release_date}: bring its .Dd up to date")
endif()

set(missing "")
foreach(tool ninja objcopy gzip dpkg-deb dpkg-shlibdeps file rpmbuild ${compilers})
    find_program(tool_path "${tool}" NO_CACHE)
    if(NOT tool_path)
        list(APPEND missing "${tool}")
    endif()
    unset(tool_path)
endforeach()
if(missing)
    list(JOIN missing " " missing)
    message(FATAL_ERROR "A release needs these tools, which are not on the PATH: ${missing}\n"
                        "On Debian 12 or 13 they come with ninja-build, binutils, dpkg-dev, file, "
                        "rpm, g++, g++-mingw-w64-x86-64-posix, and g++-TRIPLET for TRIPLET-g++.")
endif()

find_program(git git NO_CACHE)
if(git)
    execute_process(COMMAND "${git}" -C "${top}" status --porcelain
                    OUTPUT_VARIABLE changes RESULT_VARIABLE not_a_checkout ERROR_QUIET)
endif()
set(checkout FALSE)
if(git AND NOT not_a_checkout)
    set(checkout TRUE)
    if(NOT changes STREQUAL "")
        message(FATAL_ERROR "The work tree has changes that are not committed; a release is "
                            "made of one commit:\n${changes}")
    endif()
endif()

# Every time stamp in the packages, and in the source archive, which git
# gives the commit's time, is the time of the release's commit, which a
# checkout and its source archive both hold, so that both give one release.
dice_commit("${top}" epoch commit)
if(commit STREQUAL "")
    message(FATAL_ERROR "Neither git nor cmake/commit.txt names this commit; make the release "
                        "from a clone or from its source archive.")
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()

# A release made from the source archive, not from a clone, holds that
# archive too, as DICE_SOURCE_ARCHIVE names it, so that it holds every file
# of the release that it makes again.
set(source_archive "$ENV{DICE_SOURCE_ARCHIVE}")
if(checkout AND NOT source_archive STREQUAL "")
    message(FATAL_ERROR "DICE_SOURCE_ARCHIVE names a source archive, and a clone makes its own")
elseif(NOT checkout)
    if(NOT source_archive MATCHES "/dice-${version}\\.tar\\.gz$" OR NOT EXISTS "${source_archive}")
        message(FATAL_ERROR "Not a git clone: set DICE_SOURCE_ARCHIVE to the path of the "
                            "dice-${version}.tar.gz that this folder was unpacked from.")
    endif()
    execute_process(COMMAND tar -xzOf "${source_archive}" "dice-${version}/cmake/commit.txt"
                    OUTPUT_VARIABLE archived OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT archived STREQUAL "${epoch} ${commit}")
        message(FATAL_ERROR "${source_archive} holds commit \"${archived}\", not this folder's, "
                            "\"${epoch} ${commit}\"")
    endif()
endif()
# A ZIP keeps its times as local time.
set(ENV{TZ} UTC)
message(STATUS "Releasing dice ${version}, with SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")

file(REMOVE_RECURSE "${dist}")
file(MAKE_DIRECTORY "${dist}")

# The static dice goes nowhere without the source of the C library inside
# it: Debian's package of the source that its libc.a was built from, as apt
# finds it in the archive and checks it against the archive's signed index.
include("${top}/cmake/DiceThirdParty.cmake")
set(CMAKE_CXX_COMPILER c++)
dice_library_origin(-print-file-name=libc.a glibc glibc)
if(glibc_source STREQUAL "")
    message(FATAL_ERROR "dpkg knows no glibc source of the package that holds c++'s libc.a")
endif()
# apt fetches as its own user where it can change to one, which it cannot in
# a user namespace, as reprotest's; the file is checked all the same.
execute_process(COMMAND apt-get download -q -o APT::Sandbox::User=root "glibc-source=${glibc_source}"
                WORKING_DIRECTORY "${dist}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE apt_log ERROR_VARIABLE apt_log)
if(failed)
    message(FATAL_ERROR "${apt_log}apt could not download glibc-source ${glibc_source}, the source of "
                        "the C library in the static dice, which a release carries beside it. Run "
                        "apt-get update; if the archive no longer has ${glibc_source}, bring libc6-dev "
                        "up to the version that it has: apt-get install --only-upgrade libc6-dev")
endif()
set(builds "")
foreach(build IN ITEMS package windows-package ${cross_arches})
    # One preset makes every cross build, in a folder named after its architecture.
    if(build IN_LIST cross_arches)
        set(preset cross-package)
        set(arch ${build})
        set(build ${build}-package)
    else()
        set(preset ${build})
        set(arch "")
    endif()
    list(APPEND builds ${build})
    file(REMOVE_RECURSE "${top}/build/${build}")
    # CPack gives the members of a .deb the modes that the umask allows.
    execute_process(COMMAND sh -c "umask 022 && exec \"$@\"" sh
                            "${CMAKE_COMMAND}" -E env DICE_ARCH=${arch}
                            "${CMAKE_COMMAND}" --workflow --preset ${preset}
                    WORKING_DIRECTORY "${top}" COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB packages "${top}/build/${build}/*.deb" "${top}/build/${build}/*.rpm"
                       "${top}/build/${build}/*.tar.gz" "${top}/build/${build}/*.zip")
    file(COPY ${packages} DESTINATION "${dist}")
endforeach()

# The static dice is the one of the x86-64 tarball, and its notice names the
# source beside it.
function(dice_linked_glibc config out)
    include("${config}")
    set(${out} "${CPACK_DICE_GLIBC_source}" PARENT_SCOPE)
endfunction()
dice_linked_glibc("${top}/build/package/CPackConfig.cmake" linked)
file(GLOB glibc_sources RELATIVE "${dist}" "${dist}/glibc-source_*")
if(NOT glibc_sources STREQUAL "glibc-source_${linked}_all.deb")
    message(FATAL_ERROR "The static dice holds glibc ${linked}, and the release has the source of: "
                        "${glibc_sources}")
endif()
execute_process(COMMAND dpkg-deb --field "${dist}/${glibc_sources}" Version OUTPUT_VARIABLE packed
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT packed STREQUAL linked)
    message(FATAL_ERROR "${glibc_sources} holds the source of glibc ${packed}, not of ${linked}, "
                        "which the static dice holds")
endif()

if(checkout)
    # Folders and programs 0755, other files 0644, as in every package.
    execute_process(COMMAND "${git}" -C "${top}" -c tar.umask=0022 archive --format=tar.gz
                            --prefix=dice-${version}/ -o "${dist}/dice-${version}.tar.gz" HEAD
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND tar -tvzf "${dist}/dice-${version}.tar.gz" OUTPUT_VARIABLE listing
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "(^|\n)[-d][rwx-]+" modes "${listing}")
    list(TRANSFORM modes STRIP)
    list(REMOVE_DUPLICATES modes)
    list(REMOVE_ITEM modes drwxr-xr-x -rwxr-xr-x -rw-r--r--)
    if(modes)
        message(FATAL_ERROR "The source archive holds modes other than 0755 and 0644: ${modes}")
    endif()
else()
    file(COPY "${source_archive}" DESTINATION "${dist}")
endif()

# What made every file of the release, and their checksums.
include("${top}/cmake/DiceBuildinfo.cmake")
dice_buildinfo("${top}" "${version}" "${commit}" "${builds}" "${compilers}" "${dist}"
               "${dist}/dice-${version}.buildinfo")

file(GLOB files RELATIVE "${dist}" "${dist}/*")
list(SORT files)
set(sums "")
foreach(file IN LISTS files)
    file(SHA256 "${dist}/${file}" sum)
    string(APPEND sums "${sum}  ${file}\n")
endforeach()
file(WRITE "${dist}/SHA256SUMS" "${sums}")
# What the umask gave them would differ from one builder to the next.
file(CHMOD "${dist}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(GLOB files "${dist}/*")
file(CHMOD ${files} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
message(STATUS "Release files in ${dist}:\n${sums}")
