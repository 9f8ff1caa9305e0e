# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The repositories of dice's releases, signed with the project's OpenPGP
key: apt's, of their Debian packages in pool/, indexed by apt-ftparchive in
dists/; and dnf's, of their RPMs, each signed by rpmsign, in rpm/, indexed
by createrepo_c."""

import filecmp
import lzma
import os
import shutil
import subprocess
import tempfile
from pathlib import Path

from dicepkg import TOP, Refusal, run

# The public half of the key that signs the repository, which users take
# from the project's repository, never from the place that serves it.
ARCHIVE_KEY = TOP / 'keys/dice-archive.asc'
SUITE = 'stable'
COMPONENT = 'main'
POOL = Path('pool', COMPONENT, 'd', 'dice')
RPMS = Path('rpm')


def fingerprints(*arguments):
    """The fingerprints of the primary keys that gpg lists with ARGUMENTS."""
    listed = run('gpg', '--batch', '--with-colons', *arguments, stderr=subprocess.DEVNULL)
    lines = listed.splitlines()
    return [line.split(':')[9] for previous, line in zip([''] + lines, lines)
            if line.startswith('fpr:') and previous.startswith(('pub:', 'sec:'))]


def signer():
    """The fingerprint of the secret key that DICE_REPOSITORY_KEY names,
    which must be the project's, keys/dice-archive.asc; checked before
    anything is written."""
    name = os.environ.get('DICE_REPOSITORY_KEY')
    if not name:
        raise Refusal('DICE_REPOSITORY_KEY names no key: the repository is signed with the '
                      'secret half of keys/dice-archive.asc, which gpg must hold')
    if not ARCHIVE_KEY.is_file():
        raise Refusal(f'{ARCHIVE_KEY.relative_to(TOP)} is missing: users check the repository '
                      'with that key, which the project publishes in its repository')
    project = fingerprints('--show-keys', str(ARCHIVE_KEY))
    try:
        secret = fingerprints('--list-secret-keys', name)
    except subprocess.CalledProcessError:
        secret = []
    if len(secret) != 1 or secret[0] not in project:
        raise Refusal(f'DICE_REPOSITORY_KEY names {name}, which is no one secret key of gpg\'s '
                      f'of {ARCHIVE_KEY.relative_to(TOP)}, whose key is {" ".join(project)}')
    return secret[0]


def header_digest(rpm):
    """The SHA-256 of RPM's header, which signing leaves as it is."""
    return run('rpm', '-qp', '--qf', '%{SHA256HEADER}', str(rpm))


def add(repository, release, key):
    """Copies the Debian packages of dice in RELEASE into REPOSITORY's pool,
    and its RPMs into rpm/, signed with KEY; a package that stands there
    already must be the same, as what was published never changes."""
    debs = sorted(Path(release).glob('dice_*.deb'))
    if not debs:
        raise Refusal(f'{release} holds no Debian package of dice (dice_*.deb)')
    for folder in (POOL, RPMS):
        (repository / folder).mkdir(parents=True, exist_ok=True)
    for deb in debs:
        kept = repository / POOL / deb.name
        if kept.exists() and not filecmp.cmp(deb, kept, shallow=False):
            raise Refusal(f'{kept} stands in the repository with other bytes than {deb}: '
                          'a published package never changes; release it as a new version')
        shutil.copyfile(deb, kept)
    for rpm in sorted(Path(release).glob('dice-*.rpm')):
        kept = repository / RPMS / rpm.name
        if kept.exists():
            if header_digest(kept) != header_digest(rpm):
                raise Refusal(f'{kept} stands in the repository with another header than '
                              f'{rpm}: a published package never changes; release it as a '
                              'new version')
            continue
        shutil.copyfile(rpm, kept)
        # Debian 12's rpm calls a gpg2 that Debian does not have.
        run('rpmsign', '--addsign', '--define', '__gpg /usr/bin/gpg', '--define',
            f'_gpg_name {key}', str(kept))


def index(repository, key, days):
    """Indexes REPOSITORY's pool anew for each architecture in it, and signs
    the index with KEY, valid for DAYS from now."""
    arches = sorted({run('dpkg-deb', '--field', str(deb), 'Architecture')
                     for deb in (repository / POOL).glob('*.deb')})
    dists = repository / 'dists' / SUITE
    # Made aside, then moved in place whole, so that no client reads half an index.
    work = Path(tempfile.mkdtemp(dir=repository, prefix='.dists-'))
    try:
        for arch in arches:
            folder = work / COMPONENT / f'binary-{arch}'
            folder.mkdir(parents=True)
            packages = run('apt-ftparchive', '--arch', arch, 'packages', str(POOL),
                           cwd=repository) + '\n'
            (folder / 'Packages').write_text(packages, encoding='utf-8')
            (folder / 'Packages.xz').write_bytes(lzma.compress(packages.encode()))
        # apt-ftparchive dates it now, and Valid-Until that many seconds on.
        fields = {'Origin': 'dice', 'Label': 'dice', 'Suite': SUITE, 'Codename': SUITE,
                  'Architectures': ' '.join(arches), 'Components': COMPONENT,
                  'ValidTime': days * 24 * 60 * 60}
        options = [f'-oAPT::FTPArchive::Release::{field}={value}'
                   for field, value in fields.items()]
        release = run('apt-ftparchive', *options, 'release', str(work)) + '\n'
        (work / 'Release').write_text(release, encoding='utf-8')
        sign = ['gpg', '--batch', '--yes', '--local-user', key, '--digest-algo', 'SHA512']
        run(*sign, '--clearsign', '--output', str(work / 'InRelease'), str(work / 'Release'))
        run(*sign, '--armor', '--detach-sign', '--output', str(work / 'Release.gpg'),
            str(work / 'Release'))
        dists.parent.mkdir(parents=True, exist_ok=True)
        old = None
        if dists.exists():
            old = dists.with_name('.' + SUITE + '-old')
            shutil.rmtree(old, ignore_errors=True)
            dists.rename(old)
        work.rename(dists)
        if old:
            shutil.rmtree(old)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    rpms = repository / RPMS
    run('createrepo_c', '--quiet', str(rpms))
    run('gpg', '--batch', '--yes', '--local-user', key, '--armor', '--detach-sign', '--output',
        str(rpms / 'repodata/repomd.xml.asc'), str(rpms / 'repodata/repomd.xml'))
    return dists / 'InRelease'


def update(repository, releases, days):
    """Adds the RELEASES' packages to REPOSITORY, and indexes and signs it anew."""
    key = signer()
    repository = Path(repository)
    for release in releases:
        add(repository, release, key)
    if not (repository / POOL).is_dir():
        raise Refusal(f'{repository} holds no packages yet: name a release to add')
    return index(repository, key, days)
