# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# The programs that the checks run, each with the Debian package that has
# it where that is not the program's own name; dice_need_program stops the
# configure unless the package stands on a line of .ci/packages.txt that
# the checks install.
if(NOT CMAKE_CROSSCOMPILING)
    # The checks of the sources, valgrind and the packager's build: a cross
    # build leaves these to the native one.
    dice_need_program(CLANG_TIDY clang-tidy DICE_CHECKS)
    dice_need_program(CLANG_FORMAT clang-format DICE_CHECKS)
    dice_need_program(CPPCHECK cppcheck DICE_CHECKS)
    dice_need_program(VALGRIND valgrind DICE_CHECKS)
    dice_need_program(GROFF groff DICE_CHECKS groff-base)
    dice_need_program(MANDOC mandoc DICE_CHECKS)
    dice_need_program(SHELLCHECK shellcheck DICE_CHECKS)
    dice_need_program(FLAKE8 flake8 DICE_CHECKS)
    dice_need_program(REUSE reuse DICE_CHECKS)
    dice_need_program(NINJA ninja DICE_CHECKS ninja-build)
    dice_need_program(CC cc DICE_CHECKS gcc)
    # The refusals of a signing key, the release's and the repository's, are
    # checked with keys of their own.
    dice_need_program(GPG gpg DICE_CHECKS)
    # The source RPM's check makes it with rpmbuild, as the release does.
    dice_need_program(RPMBUILD rpmbuild DICE_CHECKS rpm)
    dice_need_program(RPM rpm DICE_CHECKS)
    dice_need_program(RPMLINT rpmlint DICE_CHECKS)
endif()
# What Debian builds with on the architecture, which the binary's checks expect.
dice_need_program(DPKG_BUILDFLAGS dpkg-buildflags DICE_CHECKS dpkg-dev)
dice_need_program(DPKG_ARCHITECTURE dpkg-architecture DICE_CHECKS dpkg-dev)
dice_need_program(HARDENING_CHECK hardening-check DICE_CHECKS devscripts)
dice_need_program(DPKG_DEB dpkg-deb DICE_CHECKS dpkg)
dice_need_program(LINTIAN lintian DICE_CHECKS)
# tools/package.py makes the Debian package with dpkg-buildpackage and debhelper.
dice_need_program(DPKG_BUILDPACKAGE dpkg-buildpackage DICE_CHECKS dpkg-dev)
dice_need_program(DH dh DICE_CHECKS debhelper)
