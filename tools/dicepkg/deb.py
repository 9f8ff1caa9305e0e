# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The Debian package of a Linux build, made by dpkg-deb."""

import hashlib
import os
import re
import shutil

from dicepkg import TOP, Refusal, build as builds, changelog, notices, run


def depends(build, work, program):
    """What the package depends on, as ${shlibs:Depends} in debian/substvars:
    as dpkg-shlibdeps works it out, or, for a cross build, whose C library
    dpkg knows no package of, the least libc6 that serves the program, as
    the newest glibc symbol version that it takes says (Debian's libc6
    carries glibc's version)."""
    if not build.arch:
        run('dpkg-shlibdeps', f'-e{program}', cwd=work)
        return
    versions = re.findall(r'Name: GLIBC_([0-9.]+)', run(build.readelf, '-VW', str(program),
                                                        env=dict(os.environ, LC_ALL='C')))
    if not versions:
        raise Refusal(f'No GLIBC symbol version found in {program}')
    newest = max(versions, key=lambda version: [int(part) for part in version.split('.')])
    (work / 'debian/substvars').write_text(f'shlibs:Depends=libc6 (>= {newest})\n',
                                           encoding='utf-8')


def make(build, work, out, packager, newest_time):
    # dpkg-shlibdeps and dpkg-gencontrol read debian/, as in a source package.
    root = builds.install(build, work / 'debian/dice', '/usr', strip=True).parent
    shutil.copyfile(TOP / 'packaging/control', work / 'debian/control')
    program = root / 'usr/bin/dice'
    builds.shed_comment(build, program)
    # Debian keeps manual pages gzipped, the licence in the copyright file and
    # the changelog in its own format.
    builds.gzip_pages(root)
    docs = root / 'usr/share/doc/dice'
    (docs / 'LICENSE').unlink()
    (docs / 'copyright').write_text(notices.debian_copyright(), encoding='utf-8')
    log = changelog.debian(packager, build.version, newest_time)
    (work / 'debian/changelog').write_text(log, encoding='utf-8')
    (docs / 'changelog').write_text(log, encoding='utf-8')
    run('gzip', '-9n', str(docs / 'changelog'))
    depends(build, work, program)
    sums = ''.join(f'{hashlib.md5(path.read_bytes()).hexdigest()}  {path.relative_to(root)}\n'
                   for path in sorted(root.rglob('*')) if path.is_file())
    # As debhelper does it: the control file first, whose Installed-Size
    # dpkg-gencontrol counts, then the checksums of what the package installs.
    (root / 'DEBIAN').mkdir()
    description = (TOP / 'packaging/description.txt').read_text(encoding='utf-8').rstrip('\n')
    run('dpkg-gencontrol', '-pdice', f'-P{root}', f'-Vdice:Maintainer={packager}',
        f'-Vdice:Summary={build.summary}',
        '-Vdice:Description=' + '${Newline}'.join(line or '.' for line in description.split('\n')),
        cwd=work, env=dict(os.environ, DEB_HOST_ARCH=build.debian))
    (root / 'DEBIAN/md5sums').write_text(sums, encoding='utf-8')
    builds.settle(root)
    made = out / build.file_name('deb')
    run('dpkg-deb', '--root-owner-group', '--build', str(root), str(made))
    return made
