# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The apt repository of dice's releases and of the keyring package, indexed
by apt-ftparchive and signed with the project's OpenPGP keys."""

import filecmp
import itertools
import lzma
import os
import shutil
import tempfile
from pathlib import Path

from dicepkg import Refusal, keys, run

SUITE = 'stable'
COMPONENT = 'main'
POOL = Path('pool', COMPONENT, 'd', 'dice')
KEYRING_POOL = Path('pool', COMPONENT, 'd', keys.KEYRING)


def put(source, target):
    """Copies SOURCE to TARGET aside, then moves it in, so that none stands
    there half written."""
    aside = target.with_name(f'.{target.name}.new')
    shutil.copyfile(source, aside)
    aside.chmod(0o644)
    os.replace(aside, target)


def add(repository, release):
    """Copies the Debian packages and the source package of dice in RELEASE
    into REPOSITORY's pool, all checked first: what was published never
    changes."""
    debs = sorted(path for path in Path(release).glob('dice_*')
                  if path.name.endswith(('.deb', '.dsc', '.debian.tar.xz', '.orig.tar.gz')))
    if not debs:
        raise Refusal(f'{release} holds no Debian package or source package of dice (dice_*)')
    new = []
    for package in debs:
        kept = repository / POOL / package.name
        if not kept.exists():
            new.append((package, kept))
        elif not filecmp.cmp(package, kept, shallow=False):
            raise Refusal(f'{kept} stands in the repository, and {package} is another: a '
                          'published package never changes; release it as a new version')
    for package, kept in new:
        kept.parent.mkdir(parents=True, exist_ok=True)
        put(package, kept)


def index(repository, signing, days):
    """Indexes REPOSITORY's pool anew, signed with each key of SIGNING,
    keys.signing()'s, valid for DAYS; beside it, the keys themselves, for a
    user's first install."""
    arches = sorted({run('dpkg-deb', '--field', str(deb), 'Architecture')
                     for deb in (repository / POOL).glob('*.deb')})
    sign = ['gpg', '--batch', '--yes', '--digest-algo', 'SHA512']
    for fingerprint in itertools.chain(*signing.values()):
        sign += ['--local-user', f'{fingerprint}!']
    pool = str(Path('pool', COMPONENT))
    # Made aside, and put in place whole, so that an index and its
    # signatures go in together.
    work = Path(tempfile.mkdtemp(dir=repository, prefix='.new-'))
    try:
        work.chmod(0o755)
        indexes = [(f'binary-{arch}', 'Packages', ['--arch', arch, 'packages'])
                   for arch in arches] + [('source', 'Sources', ['sources'])]
        for folder, listing, command in indexes:
            folder = work / COMPONENT / folder
            folder.mkdir(parents=True)
            text = run('apt-ftparchive', *command, pool, cwd=repository) + '\n'
            (folder / listing).write_text(text, encoding='utf-8')
            (folder / f'{listing}.xz').write_bytes(lzma.compress(text.encode()))
        # apt-ftparchive dates it now, and Valid-Until that many seconds on.
        fields = {'Origin': 'dice', 'Label': 'dice', 'Suite': SUITE, 'Codename': SUITE,
                  'Architectures': ' '.join(arches), 'Components': COMPONENT,
                  'ValidTime': days * 24 * 60 * 60}
        options = [f'-oAPT::FTPArchive::Release::{field}={value}'
                   for field, value in fields.items()]
        release = run('apt-ftparchive', *options, 'release', str(work)) + '\n'
        (work / 'Release').write_text(release, encoding='utf-8')
        run(*sign, '--clearsign', '--output', str(work / 'InRelease'), str(work / 'Release'))
        run(*sign, '--armor', '--detach-sign', '--output', str(work / 'Release.gpg'),
            str(work / 'Release'))
        place = repository / 'dists' / SUITE
        place.parent.mkdir(parents=True, exist_ok=True)
        old = place.with_name(f'.{place.name}-old')
        shutil.rmtree(old, ignore_errors=True)
        if place.exists():
            place.rename(old)
        work.rename(place)
        shutil.rmtree(old, ignore_errors=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    put(keys.ARCHIVE_KEY, repository / f'{keys.KEYRING}.asc')
    return place / 'InRelease'


def update(repository, releases, days):
    """Adds the RELEASES' packages, and the keyring's, to REPOSITORY, and
    indexes and signs it anew."""
    if days < 1:
        raise Refusal(f'An index valid for {days} days has expired as it is made: give 1 or more')
    signing = keys.signing()
    repository = Path(repository)
    for release in releases:
        add(repository, release)
    if not (repository / POOL).is_dir():
        raise Refusal(f'{repository} holds no packages yet: name a release to add')
    keys.keyring(repository / KEYRING_POOL)
    return index(repository, signing, days)
