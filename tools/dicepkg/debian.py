# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The Debian packages, which dpkg-buildpackage builds from a copy of the
source whose debian/ names their maintainer, who signs the changelog."""

import os
import re
import shutil
import subprocess

from dicepkg import TOP, Refusal, changelog, dpkg_architecture, run

CHANGELOG = TOP / 'debian/changelog'


def newest(version):
    """debian/changelog's newest entry, which must be of VERSION."""
    return changelog.debian_log(CHANGELOG.read_text(encoding='utf-8'), version)[0]


def revision(version):
    """The Debian revision of VERSION, debian/changelog's newest."""
    return newest(version).version.debian_revision


def source_files(version):
    """The files of the source package of VERSION."""
    return [f'dice_{version}.orig.tar.gz', f'dice_{version}-{revision(version)}.dsc',
            f'dice_{version}-{revision(version)}.debian.tar.xz']


def copy_source(tree):
    """The source folder copied to TREE: in a checkout, the files that git
    tracks or would, as in the work tree; elsewhere all but build/."""
    try:
        listed = run('git', '-C', str(TOP), 'ls-files', '-z', '--cached', '--others',
                     '--exclude-standard').split('\0')
    except (OSError, subprocess.CalledProcessError):
        listed = None
    if listed is None:
        shutil.copytree(TOP, tree, symlinks=True, copy_function=shutil.copy,
                        ignore=lambda folder, names: ['build'] if folder == str(TOP) else [])
        return tree
    for name in filter(None, listed):
        if (TOP / name).exists():
            (tree / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy(TOP / name, tree / name, follow_symlinks=False)
    return tree


def complete(tree, packager, version, newest_time):
    """TREE's debian/ with the maintainer, PACKAGER, who signs its changelog."""
    control = tree / 'debian/control'
    text, found = re.subn(r'^(Source: .*\n)', rf'\1Maintainer: {packager}\n',
                          control.read_text(encoding='utf-8'), count=1, flags=re.MULTILINE)
    if not found:
        raise Refusal(f'{control} has no Source field to add the maintainer to')
    control.write_text(text, encoding='utf-8')
    log = tree / 'debian/changelog'
    log.write_text(changelog.debian(log.read_text(encoding='utf-8'), packager, version,
                                    newest_time), encoding='utf-8')


def build(tree, arch, source=False):
    """The Debian package of TREE for ARCH, or this machine's, and with SOURCE
    its source package, built beside TREE without the tests, which the
    workflows run, nor debugging symbols, which no repository serves; the
    folder of its build."""
    options = ['--build=' + ('source,any' if source else 'any')]
    profiles = ['nocheck']
    if arch:
        options += ['-a', arch]
        profiles.insert(0, 'cross')
    options.append('-P' + ','.join(profiles))
    run('dpkg-buildpackage', '-us', '-uc', '-Jauto', *options, cwd=tree,
        env=dict(os.environ, DEB_BUILD_OPTIONS=' '.join(
            os.environ.get('DEB_BUILD_OPTIONS', '').split() + ['nocheck', 'noautodbgsym'])))
    host = arch or run('dpkg', '--print-architecture')
    return tree / f'obj-{dpkg_architecture(host, "GNU_TYPE")}'
