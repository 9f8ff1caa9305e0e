#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Makes dice's packages: the Debian package, the RPM and the tarball of a
Linux build, the ZIP of a Windows one.

With no option, it builds with the package preset and leaves the packages
in build/package/; with --arch ARCH, it cross-builds for that Debian
architecture into build/ARCH-package/; with --windows, into
build/windows-package/. With --build-dir, it packages a build that is
already made instead, into --out. DEBFULLNAME and DEBEMAIL name whoever
makes the packages, whom the Linux packages name: the Debian package and
the RPM as their maintainer, the static tarball's notice as who offers its
source.

dpkg-deb makes the Debian package, rpmbuild the RPM from
packaging/dice.rpmbuild, and this the tarball and the ZIP, all from what
`cmake --install` stages: in name order, owned by root, with fixed modes.
With SOURCE_DATE_EPOCH set, every time stamp is that time, so that the
same build gives the same bytes. The x86-64 tarball carries the static
dice, with the notices of what it holds of the C library, read off its
link map and the C library's source, which apt fetches.
"""

import argparse
import sys
from pathlib import Path

# A checkout must stay as committed, which a __pycache__ folder would change.
sys.dont_write_bytecode = True
from dicepkg import build, changelog, packages, report_failures  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0],
                                     epilog=__doc__.split('\n\n', 1)[1],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    which = parser.add_mutually_exclusive_group()
    which.add_argument('--arch', help='cross-build for this Debian architecture')
    which.add_argument('--windows', action='store_true', help='build for 64-bit Windows')
    which.add_argument('--build-dir', type=Path, help='package this build, made already')
    parser.add_argument('--out', type=Path, help='with --build-dir, where the packages go')
    parser.add_argument('--format', action='append',
                        choices=sorted({form for forms in packages.FORMATS.values()
                                        for form in forms}),
                        help='with --build-dir, make only this kind of package')
    parser.add_argument('--shipped', type=Path,
                        help="with --build-dir, copy the build's packages from this release's "
                        'folder rather than make them, for their checks')
    arguments = parser.parse_args()
    if bool(arguments.build_dir) != bool(arguments.out) or (
            arguments.format or arguments.shipped) and not arguments.out:
        parser.error('--build-dir and --out go together, and --format and --shipped with them')
    if arguments.build_dir:
        folder, out = arguments.build_dir.resolve(), arguments.out.resolve()
        out.mkdir(parents=True, exist_ok=True)
    else:
        if not arguments.windows:
            # Refused before the build rather than after it.
            changelog.maintainer()
        preset = 'windows-package' if arguments.windows else (
            'cross-package' if arguments.arch else 'package')
        folder = out = build.make(build.configure(preset, arguments.arch or ''))
    if arguments.shipped:
        made = packages.shipped(folder, out, arguments.format, arguments.shipped.resolve())
    else:
        made = packages.make(folder, out, arguments.format)
    for path in made:
        print(path)


if __name__ == '__main__':
    report_failures(main)
