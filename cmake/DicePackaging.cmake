# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# The packages of what the install rules install: a Debian package, an RPM and
# a tarball on Linux, a ZIP on Windows.
set(CPACK_PACKAGE_NAME dice)
set(CPACK_PACKAGE_VENDOR "The dice developers")
# The packages name no home until the project has one: with no
# HOMEPAGE_URL, they leave the fields out. Their maintainer is whoever makes
# them, whom DicePackageIdentity.cmake names when CPack runs.
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/DicePackageIdentity.cmake")
option(DICE_PACKAGER_NAMED "Stop at configure unless DEBFULLNAME and DEBEMAIL name the packages' maintainer" OFF)
if(DICE_PACKAGER_NAMED)
    include(DicePackageIdentity)
    dice_maintainer(maintainer)
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "\
dice shows a sort and a binary search at work. It runs five trials: each
seeds the C library's pseudo-random generator with the trial number, draws
20 rolls of a six-sided die and prints them as drawn, sorted with qsort,
and the index at which bsearch finds a six in the sorted rolls.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
if(WIN32)
    # dice.exe is stripped as it links.
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_STRIP_FILES ON)
    set(CPACK_GENERATOR DEB RPM TGZ)
    set(CPACK_SYSTEM_NAME "Linux-${CMAKE_SYSTEM_PROCESSOR}")
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
if(CMAKE_CROSSCOMPILING AND NOT WIN32)
    # CPack names the host's architecture unless told the target's.
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${dice_target_arch}")
    set(CPACK_RPM_PACKAGE_ARCHITECTURE "${dice_target_rpm}")
    # dpkg-shlibdeps knows no package of a cross C library, so the staging
    # script works the dependency out from the binary's symbol versions.
    set(CPACK_DICE_LIBC_DEPENDENCY_FROM_SYMBOLS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
# The RPM, like the Debian package, holds dice linked against the system's
# C library: the start files linked into every program carry exceptions that
# leave it under its own licence.
set(CPACK_RPM_PACKAGE_LICENSE MIT)
if(TARGET dice_static)
    # The tarball carries dice linked statically with the C library and
    # libgcc; the staging script puts beside the licence the notice of what
    # it holds and the texts that glibc's terms ask to travel with it.
    include(DiceThirdParty)
    dice_library_origin(-print-file-name=libc.a glibc glibc)
    dice_library_origin(-print-libgcc-file-name "gcc-[0-9]+" gcc)
    if(glibc_source AND gcc_source)
        foreach(field package version copyright origin source upstream)
            set(CPACK_DICE_GLIBC_${field} "${glibc_${field}}")
            set(CPACK_DICE_GCC_${field} "${gcc_${field}}")
        endforeach()
    else()
        message(WARNING "dpkg knows no package that holds this toolchain's libc.a or libgcc.a, so "
                        "the tarball, which carries them, cannot say what it carries.")
    endif()
    # Beside LICENSE: what the program holds, the LGPL that glibc is under,
    # and glibc's copyright file, with the BSD notices of its parts under
    # those terms. libgcc's exception asks for no text.
    set(CPACK_DICE_STATIC_NOTICES THIRD-PARTY LGPL-2.1 glibc-copyright)
endif()
set(CPACK_RPM_PACKAGE_GROUP "Applications/Text")
# Installed where the system's programs are, like any other package's.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
# The licence stays where the documents are, marked as a licence, so that an
# install without documents keeps it.
set(CPACK_RPM_USER_FILELIST "%license /usr/${CMAKE_INSTALL_DOCDIR}/LICENSE")
# The folders that the system owns are not the package's.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1)
# The build host and the build time would make every build's bytes differ,
# and links by build ID would make the package own folders of /usr/lib.
# rpmbuild's own pass over the installed files would strip dice again and
# give it the time of packing, which clamping to SOURCE_DATE_EPOCH undoes
# only when that time lies in the past; dice is stripped and its manual page
# gzipped already.
set(CPACK_RPM_SPEC_MORE_DEFINE "\
%define __os_install_post %{nil}
%define _build_id_links none
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1")

# What the staging script needs of the build.
set(CPACK_DICE_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
include(DiceChangelog)
dice_commit("${PROJECT_SOURCE_DIR}" CPACK_DICE_COMMIT_TIME commit_hash)
if(TARGET dice_static)
    set(CPACK_DICE_STATIC_PROGRAM "${PROJECT_BINARY_DIR}/dice-static")
endif()
set(CPACK_DICE_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_DICE_READELF "${CMAKE_READELF}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/DiceStagePackage.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/DiceSortArchives.cmake")
include(CPack)
