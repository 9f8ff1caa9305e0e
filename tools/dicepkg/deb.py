# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The Debian package of a Linux build, made by dpkg-deb."""

import hashlib
import os
import re

from debian.deb822 import Deb822

from dicepkg import TOP, Refusal, build as builds, changelog, notices, run


def depends(build, work, program):
    """What the package depends on: as dpkg-shlibdeps works it out, or, for
    a cross build, whose C library dpkg knows no package of, the least
    libc6 that serves the program, as the newest glibc symbol version that
    it takes says (Debian's libc6 carries glibc's version)."""
    if build.arch:
        versions = re.findall(r'Name: GLIBC_([0-9.]+)', run(build.readelf, '-VW', str(program),
                                                            env=dict(os.environ, LC_ALL='C')))
        if not versions:
            raise Refusal(f'No GLIBC symbol version found in {program}')
        newest = max(versions, key=lambda version: [int(part) for part in version.split('.')])
        return f'libc6 (>= {newest})'
    found = run('dpkg-shlibdeps', '-O', f'-e{program}', cwd=work)
    return re.fullmatch(r'shlibs:Depends=(.*)', found.splitlines()[0])[1]


def installed_size(tree):
    """The Installed-Size of TREE, in KiB, as dpkg counts it: each file's
    size rounded up, and one for every other entry."""
    return sum(-(-path.stat().st_size // 1024) if path.is_file() and not path.is_symlink() else 1
               for path in tree.rglob('*'))


def make(build, work, out, packager, newest_time):
    # dpkg-shlibdeps reads debian/control, and a package's tree in debian/.
    (work / 'debian').mkdir()
    (work / 'debian/control').write_text('Source: dice\n\nPackage: dice\nArchitecture: any\n',
                                         encoding='utf-8')
    root = builds.install(build, work / 'debian/dice', '/usr', strip=True).parent
    program = root / 'usr/bin/dice'
    builds.shed_comment(build, program)
    # Debian keeps manual pages gzipped, the licence in the copyright file and
    # the changelog in its own format.
    builds.gzip_pages(root)
    docs = root / 'usr/share/doc/dice'
    (docs / 'LICENSE').unlink()
    (docs / 'copyright').write_text(notices.debian_copyright(), encoding='utf-8')
    (docs / 'changelog').write_text(changelog.debian(packager, build.version, newest_time),
                                    encoding='utf-8')
    run('gzip', '-9n', str(docs / 'changelog'))
    control = Deb822()
    control['Package'] = 'dice'
    control['Version'] = build.version
    control['Architecture'] = build.debian
    control['Maintainer'] = packager
    control['Installed-Size'] = str(installed_size(root))
    control['Depends'] = depends(build, work, program)
    control['Section'] = 'utils'
    control['Priority'] = 'optional'
    description = (TOP / 'packaging/description.txt').read_text(encoding='utf-8').rstrip('\n')
    control['Description'] = build.summary + ''.join(
        f'\n {line}' if line else '\n .' for line in description.split('\n'))
    sums = ''.join(f'{hashlib.md5(path.read_bytes()).hexdigest()}  {path.relative_to(root)}\n'
                   for path in sorted(root.rglob('*')) if path.is_file())
    (root / 'DEBIAN').mkdir()
    (root / 'DEBIAN/control').write_text(control.dump(), encoding='utf-8')
    (root / 'DEBIAN/md5sums').write_text(sums, encoding='utf-8')
    builds.settle(root)
    made = out / build.file_name('deb')
    run('dpkg-deb', '--root-owner-group', '--build', str(root), str(made))
    return made
