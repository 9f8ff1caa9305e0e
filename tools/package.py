#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Makes dice's packages: the Debian package and the tarball of a Linux
build, the ZIP of a Windows one.

With no option, dpkg-buildpackage builds the Debian package of this
machine's Debian architecture ARCH, and the tarball is made of its build,
into build/ARCH-package/; with --arch ARCH, cross-built for ARCH. With
--windows, the windows-package preset builds into build/windows-package/.
With --build-dir, it packages a build already made into --out, the Debian
package built anew for its architecture. DEBFULLNAME and DEBEMAIL name
the Debian package's maintainer. With SOURCE_DATE_EPOCH set, the same
build gives the same bytes.
"""

import argparse
import shutil
import sys
from pathlib import Path

# A checkout must stay as committed, which a __pycache__ folder would change.
sys.dont_write_bytecode = True
from dicepkg import BUILD, build, changelog, debian, packages, report_failures, run  # noqa: E402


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
    elif arguments.windows:
        folder = out = build.make(build.configure('windows-package'))
    else:
        packager = changelog.maintainer()
        arch = arguments.arch or run('dpkg', '--print-architecture')
        out = BUILD / f'{arch}-package'
        shutil.rmtree(out, ignore_errors=True)
        tree = debian.copy_source(out / 'dice')
        debian.complete(tree, packager, build.version(), packages.newest_time())
        folder = debian.build(tree, arguments.arch or '')
        arguments.format = ['tgz']
    made = packages.make(folder, out, arguments.format,
                         arguments.shipped and arguments.shipped.resolve())
    if not (arguments.build_dir or arguments.windows):
        made.insert(0, out / build.read(folder).file_name('deb'))
    for path in made:
        print(path)


if __name__ == '__main__':
    report_failures(main)
