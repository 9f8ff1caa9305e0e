# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Run by CPack on its staging tree before it makes each package: shapes the
# tree into what that kind of package holds on its system.
include("${CPACK_DICE_SOURCE_DIR}/cmake/DiceChangelog.cmake")
set(tree "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
# The changelogs' newest entry is signed at the time of the release, or of
# the commit that the packages are made of.
set(newest_time "$ENV{SOURCE_DATE_EPOCH}")
if(newest_time STREQUAL "")
    set(newest_time "${CPACK_DICE_COMMIT_TIME}")
endif()

set(static_tarball FALSE)
if(CPACK_DICE_STATIC_PROGRAM AND CPACK_GENERATOR STREQUAL "TGZ")
    set(static_tarball TRUE)
endif()

if(NOT CPACK_GENERATOR STREQUAL "ZIP")
    file(GLOB_RECURSE programs "${tree}/*")
    list(FILTER programs INCLUDE REGEX "/bin/[^/]+$")
    # The compiler's name and version, which strip leaves in, are of no use to
    # a user. The x86-64 tarball is for any Linux, so it carries the static
    # dice, stripped here; the packages keep the dynamic one, as the
    # distributions ask.
    foreach(program IN LISTS programs)
        set(from "${program}")
        set(strip "")
        if(static_tarball)
            set(from "${CPACK_DICE_STATIC_PROGRAM}")
            set(strip --strip-all)
        endif()
        execute_process(COMMAND "${CPACK_DICE_OBJCOPY}" ${strip} --remove-section=.comment "${from}" "${program}"
                        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()

if(static_tarball)
    # The static dice carries the C library and libgcc, whose terms travel
    # with it, beside dice's own licence.
    if(NOT CPACK_DICE_GLIBC_source OR NOT CPACK_DICE_GCC_source)
        message(FATAL_ERROR "The static dice holds the C library and libgcc, and the build found "
                            "no package of them to name in its notice.")
    endif()
    file(GLOB_RECURSE licence "${tree}/LICENSE")
    if(NOT licence MATCHES "^[^;]+/doc/${CPACK_PACKAGE_NAME}/LICENSE$")
        message(FATAL_ERROR "no single licence in a documents folder of ${tree}: ${licence}")
    endif()
    get_filename_component(docs "${licence}" DIRECTORY)
    foreach(field package version origin source upstream)
        set(glibc_${field} "${CPACK_DICE_GLIBC_${field}}")
        set(gcc_${field} "${CPACK_DICE_GCC_${field}}")
    endforeach()
    # CPACK_DICE_STATIC_NOTICES lists these for the tests, which hold the tarball to it.
    configure_file("${CPACK_DICE_SOURCE_DIR}/notices/THIRD-PARTY.in" "${docs}/THIRD-PARTY" @ONLY)
    configure_file(/usr/share/common-licenses/LGPL-2.1 "${docs}/LGPL-2.1" COPYONLY)
    configure_file("${CPACK_DICE_GLIBC_copyright}" "${docs}/glibc-copyright" COPYONLY)
endif()

if(CPACK_GENERATOR MATCHES "^(DEB|RPM)$")
    # The systems' package managers keep manual pages gzipped; -n leaves out
    # the time stamp.
    file(GLOB_RECURSE pages "${tree}/*/share/man/man[1-9]/*.[1-9]")
    foreach(page IN LISTS pages)
        execute_process(COMMAND gzip -9n "${page}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()

if(CPACK_GENERATOR STREQUAL "DEB")
    # Debian states the licence in the copyright file, in its machine-readable
    # format, and wants the changelog in its own format.
    file(GLOB docs LIST_DIRECTORIES true "${tree}/*/share/doc/${CPACK_PACKAGE_NAME}")
    if(NOT docs MATCHES "^[^;]+$")
        message(FATAL_ERROR "no single documents folder in ${tree}: ${docs}")
    endif()
    file(REMOVE "${docs}/LICENSE")

    file(READ "${CPACK_DICE_SOURCE_DIR}/LICENSE" licence)
    string(REGEX REPLACE "^MIT License\n\n(Copyright \\(c\\) )?" "" licence "${licence}")
    string(REGEX MATCH "^[^\n]*" holders "${licence}")
    string(REGEX REPLACE "^[^\n]*\n\n" "" licence "${licence}")
    # Each line of the text indented by one space, and a blank one as " .".
    string(REGEX REPLACE "\n$" "" licence "${licence}")
    string(REPLACE "\n\n" "\n.\n" licence "${licence}")
    string(REPLACE "\n" "\n " licence "${licence}")
    file(WRITE "${docs}/copyright" "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${CPACK_PACKAGE_NAME}

Files: *
Copyright: ${holders}
License: MIT
 ${licence}
")

    dice_package_changelog("${CPACK_DICE_SOURCE_DIR}/CHANGELOG.md" DEBIAN "${CPACK_PACKAGE_NAME}"
                           "${CPACK_PACKAGE_CONTACT}" "${newest_time}" changelog)
    if(NOT changelog MATCHES "^${CPACK_PACKAGE_NAME} \\(${CPACK_PACKAGE_VERSION}\\) ")
        message(FATAL_ERROR "CHANGELOG.md's newest release is not ${CPACK_PACKAGE_VERSION}")
    endif()
    file(WRITE "${docs}/changelog" "${changelog}")
    execute_process(COMMAND gzip -9n "${docs}/changelog" COMMAND_ERROR_IS_FATAL ANY)

    if(CPACK_DICE_LIBC_DEPENDENCY_FROM_SYMBOLS)
        # Each symbol version GLIBC_X.Y came with glibc X.Y, and Debian's libc6
        # carries glibc's version, so the newest one that the programs need
        # is the least libc6 that serves them, as libc6's symbols file says.
        set(newest 0)
        foreach(program IN LISTS programs)
            execute_process(COMMAND "${CPACK_DICE_READELF}" -VW "${program}"
                            OUTPUT_VARIABLE versions COMMAND_ERROR_IS_FATAL ANY)
            string(REGEX MATCHALL "Name: GLIBC_[0-9.]+" versions "${versions}")
            foreach(version IN LISTS versions)
                string(REPLACE "Name: GLIBC_" "" version "${version}")
                if(version VERSION_GREATER newest)
                    set(newest "${version}")
                endif()
            endforeach()
        endforeach()
        if(newest VERSION_EQUAL 0)
            message(FATAL_ERROR "No GLIBC symbol version found in: ${programs}")
        endif()
        set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
    endif()
endif()

if(CPACK_GENERATOR STREQUAL "RPM")
    # The RPM's %changelog, from the same notes as the Debian package's.
    dice_package_changelog("${CPACK_DICE_SOURCE_DIR}/CHANGELOG.md" RPM "${CPACK_PACKAGE_NAME}"
                           "${CPACK_PACKAGE_CONTACT}" "${newest_time}" changelog)
    set(CPACK_RPM_CHANGELOG_FILE "${CPACK_TOPLEVEL_DIRECTORY}/rpm-changelog")
    file(WRITE "${CPACK_RPM_CHANGELOG_FILE}" "${changelog}")
endif()

# A package holds the same modes whatever the builder's umask: folders and
# programs 0755, every other file 0644.
execute_process(COMMAND find "${tree}" ( -type d -o -type f -perm /111 ) -exec chmod 0755 {} +
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find "${tree}" -type f ! -perm /111 -exec chmod 0644 {} +
                COMMAND_ERROR_IS_FATAL ANY)

# Installed files keep their sources' times, which differ from checkout to
# checkout: a release gives every file the time of its sources instead.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND find "${tree}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
