# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# The programs that the checks run, each with the Debian package that has it.
if(NOT CMAKE_CROSSCOMPILING)
    # The checks of the sources, valgrind and the packager's build: a cross
    # build leaves these to the native one.
    dice_need_program(CLANG_TIDY clang-tidy clang-tidy DICE_CHECKS)
    dice_need_program(CLANG_FORMAT clang-format clang-format DICE_CHECKS)
    dice_need_program(CPPCHECK cppcheck cppcheck DICE_CHECKS)
    dice_need_program(VALGRIND valgrind valgrind DICE_CHECKS)
    dice_need_program(GROFF groff groff-base DICE_CHECKS)
    dice_need_program(MANDOC mandoc mandoc DICE_CHECKS)
    dice_need_program(SHELLCHECK shellcheck shellcheck DICE_CHECKS)
    dice_need_program(FLAKE8 flake8 flake8 DICE_CHECKS)
    dice_need_program(REUSE reuse reuse DICE_CHECKS)
    dice_need_program(NINJA ninja ninja-build DICE_CHECKS)
    dice_need_program(CC cc gcc DICE_CHECKS)
    # The release's refusals of a signing key are checked with keys of their own.
    dice_need_program(MINISIGN minisign minisign DICE_CHECKS)
endif()
# What Debian builds with on the architecture, which the binary's checks expect.
dice_need_program(DPKG_BUILDFLAGS dpkg-buildflags dpkg-dev DICE_CHECKS)
dice_need_program(DPKG_ARCHITECTURE dpkg-architecture dpkg-dev DICE_CHECKS)
dice_need_program(HARDENING_CHECK hardening-check devscripts DICE_CHECKS)
dice_need_program(DPKG_DEB dpkg-deb dpkg DICE_CHECKS)
dice_need_program(LINTIAN lintian lintian DICE_CHECKS)
# tools/package.py makes the packages with dpkg-deb, dpkg-shlibdeps and
# rpmbuild; the RPM's check unpacks it with rpm2cpio and cpio.
dice_need_program(DPKG_SHLIBDEPS dpkg-shlibdeps dpkg-dev DICE_CHECKS)
dice_need_program(RPMBUILD rpmbuild rpm DICE_CHECKS)
dice_need_program(RPM rpm rpm DICE_CHECKS)
dice_need_program(RPM2CPIO rpm2cpio rpm DICE_CHECKS)
dice_need_program(CPIO cpio cpio DICE_CHECKS)
dice_need_program(RPMLINT rpmlint rpmlint DICE_CHECKS)
