# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The repositories of dice's releases, signed with the project's OpenPGP
keys: apt's, of their Debian packages and source packages, and of the
keyring package of those keys, in pool/, indexed by apt-ftparchive in
dists/; and dnf's, of their RPMs and source RPMs, each signed by rpmsign,
in rpm/, indexed by createrepo_c."""

import datetime
import email.utils
import filecmp
import lzma
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from debian import changelog

from dicepkg import TOP, Refusal, run

# The public halves of the project's current keys, each of which signs the
# index, which users take from the project's repository, never from the
# place that serves it, and then from the keyring package.
ARCHIVE_KEY = TOP / 'keys/dice-archive.asc'
KEYRING = 'dice-archive-keyring'
SUITE = 'stable'
COMPONENT = 'main'
POOL = Path('pool', COMPONENT, 'd', 'dice')
KEYRING_POOL = Path('pool', COMPONENT, 'd', KEYRING)
RPMS = Path('rpm')
# A key is refused this many days before it expires, and named from WARN_DAYS
# on: users must have had time to take the keyring package that extends it.
REFUSE_DAYS = 30
WARN_DAYS = 90


def listing(*arguments):
    """gpg's colon listing with ARGUMENTS: for each primary key, its key and
    subkeys, each as (its fields, its fingerprint)."""
    keys = []
    for record in (line.split(':') for line in run(
            'gpg', '--batch', '--with-colons', *arguments, stderr=subprocess.DEVNULL).splitlines()):
        if record[0] in ('pub', 'sec'):
            keys.append([])
        if record[0] in ('pub', 'sub', 'sec', 'ssb'):
            keys[-1].append((record, None))
        elif record[0] == 'fpr' and keys and keys[-1][-1][1] is None:
            keys[-1][-1] = (keys[-1][-1][0], record[9])
    return keys


def signers(now=None):
    """The fingerprints of the signing keys, and subkeys, of the project's
    current keys, those of keys/dice-archive.asc, each of which signs, so
    that a client that knows any of them goes on: gpg must hold the secret
    half of each, and each key must go on signing for REFUSE_DAYS days at
    least; checked before anything is written."""
    name = ARCHIVE_KEY.relative_to(TOP)
    if not ARCHIVE_KEY.is_file():
        raise Refusal(f'{name} is missing: users check the repository with its keys, which '
                      'the project publishes in its repository')
    now = now or datetime.datetime.now(datetime.timezone.utc).timestamp()
    found = []
    for key in listing('--show-keys', str(ARCHIVE_KEY)):
        primary = key[0][1]
        signing = [(int(fields[6]) if fields[6] else None, fingerprint)
                   for fields, fingerprint in key
                   if 's' in fields[11] and fields[1] not in ('e', 'r')]
        ends = [end for end, _ in signing]
        # It signs until the last of its signing keys expires, or itself.
        own = int(key[0][0][6]) if key[0][0][6] else None
        last = None if None in ends else max(ends, default=0)
        if own is None and last is None:
            raise Refusal(f'{name}: key {primary} never expires: give its signing key an '
                          'expiry, as CONTRIBUTING says')
        days = (min(end for end in (own, last) if end is not None) - now) // 86400
        if days < REFUSE_DAYS:
            raise Refusal(f'{name}: key {primary} signs no more in {max(days, 0):.0f} days, '
                          f'less than {REFUSE_DAYS}: extend its expiry, or rotate it, and '
                          'publish the new keyring package first, as CONTRIBUTING says')
        if days < WARN_DAYS:
            print(f'{sys.argv[0]}: {name}: key {primary} signs no more in {days:.0f} days, '
                  f'and is refused from {REFUSE_DAYS}: extend its expiry, or rotate it',
                  file=sys.stderr)
        try:
            held = {fingerprint for secret in listing('--list-secret-keys', primary)
                    for fields, fingerprint in secret if fields[14] == '+'}
        except subprocess.CalledProcessError:
            held = set()
        for _, fingerprint in signing:
            if fingerprint not in held:
                raise Refusal(f'gpg holds no secret half of the signing key {fingerprint} of '
                              f'{primary}, a key of {name}: each of them signs')
            found.append(f'{fingerprint}!')
    if not found:
        raise Refusal(f'{name} holds no key')
    return found


def header_digest(rpm):
    """The SHA-256 of RPM's header, which signing leaves as it is."""
    return run('rpm', '-qp', '--qf', '%{SHA256HEADER}', str(rpm))


def add(repository, release, key):
    """Copies the Debian packages and the source package of dice in RELEASE
    into REPOSITORY's pool, and its RPMs into rpm/, signed with KEY; a package that stands there
    already must be the same, as what was published never changes. All are
    checked before any goes in."""
    debs = sorted(path for path in Path(release).glob('dice_*')
                  if path.name.endswith(('.deb', '.dsc', '.debian.tar.xz', '.orig.tar.gz')))
    rpms = sorted(Path(release).glob('dice-*.rpm'))
    if not debs:
        raise Refusal(f'{release} holds no Debian package or source package of dice (dice_*)')
    new = []
    for package, folder in [(deb, POOL) for deb in debs] + [(rpm, RPMS) for rpm in rpms]:
        kept = repository / folder / package.name
        if not kept.exists():
            new.append((package, kept))
        elif (header_digest(kept) != header_digest(package) if folder == RPMS
              else not filecmp.cmp(package, kept, shallow=False)):
            raise Refusal(f'{kept} stands in the repository, and {package} is another: a '
                          'published package never changes; release it as a new version')
    for package, kept in new:
        kept.parent.mkdir(parents=True, exist_ok=True)
        # Signed, then moved in, so that no RPM stands there unsigned.
        aside = kept.with_name(f'.{kept.name}.new')
        shutil.copyfile(package, aside)
        if kept.suffix == '.rpm':
            # Debian 12's rpm calls a gpg2 that Debian does not have.
            run('rpmsign', '--addsign', '--define', '__gpg /usr/bin/gpg', '--define',
                f'_gpg_name {key}', str(aside))
        os.replace(aside, kept)


def keyring(repository):
    """The keyring package of keys/dice-archive.asc in REPOSITORY's pool,
    built by dpkg-buildpackage where its version is new: version N for the
    Nth commit that changed the file, whose subjects are its changelog,
    signed by their authors. A version that stands there already must hold
    the same keys."""
    name = str(ARCHIVE_KEY.relative_to(TOP))
    try:
        changed = run('git', '-C', str(TOP), 'status', '--porcelain', '--', name)
        history = run('git', '-C', str(TOP), 'log', '--format=%an <%ae>%x00%at%x00%s', '--',
                      name).splitlines()
    except (OSError, subprocess.CalledProcessError) as failure:
        raise Refusal(f'the keyring package is made from the history of {name}, which only a '
                      f'git clone of the project holds: {failure}') from failure
    if changed or not history:
        raise Refusal(f'{name} is not committed as it is: the keyring package is made of its '
                      'commits, one version each')
    deb = repository / KEYRING_POOL / f'{KEYRING}_{len(history)}_all.deb'
    with tempfile.TemporaryDirectory() as work:
        tree = Path(work, f'{KEYRING}-{len(history)}')
        if deb.exists():
            run('dpkg-deb', '--extract', str(deb), str(tree))
            if not filecmp.cmp(ARCHIVE_KEY, tree / f'usr/share/keyrings/{KEYRING}.asc',
                               shallow=False):
                raise Refusal(f'{deb} stands in the repository with other keys than {name}: '
                              'a published package never changes')
            return
        shutil.copytree(TOP / 'keyring', tree)
        shutil.copyfile(ARCHIVE_KEY, tree / f'{KEYRING}.asc')
        log = changelog.Changelog()
        for version, entry in enumerate(reversed(history), 1):
            author, time, subject = entry.split('\0')
            signed = datetime.datetime.fromtimestamp(int(time), datetime.timezone.utc)
            log.new_block(package=KEYRING, version=str(version), distributions='unstable',
                          urgency='medium', author=author,
                          date=email.utils.format_datetime(signed),
                          changes=['', f'  * {subject}', ''])
        (tree / 'debian/changelog').write_text(str(log), encoding='utf-8')
        control = tree / 'debian/control'
        newest = history[0].split('\0')[0]
        control.write_text(control.read_text(encoding='utf-8').replace(
            '\nSection:', f'\nMaintainer: {newest}\nSection:', 1), encoding='utf-8')
        run('dpkg-buildpackage', '-b', '-us', '-uc', cwd=tree)
        deb.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(Path(work, deb.name), deb)


def made(repository, place, make):
    """Has MAKE make the files of the folder PLACE in a new folder of
    REPOSITORY, readable by the web server, and puts it in place whole,
    where the one before was, so that an index and its signatures go in
    together."""
    work = Path(tempfile.mkdtemp(dir=repository, prefix='.new-'))
    try:
        work.chmod(0o755)
        make(work)
        place.parent.mkdir(parents=True, exist_ok=True)
        old = place.with_name(f'.{place.name}-old')
        shutil.rmtree(old, ignore_errors=True)
        if place.exists():
            place.rename(old)
        work.rename(place)
        shutil.rmtree(old, ignore_errors=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def index(repository, keys, days):
    """Indexes REPOSITORY's pool anew for each architecture in it, and its
    RPMs, and signs both indexes with each of KEYS, apt's valid for DAYS
    from now; beside them, the keys themselves, for a user's first install."""
    arches = sorted({run('dpkg-deb', '--field', str(deb), 'Architecture')
                     for deb in (repository / POOL).glob('*.deb')})
    sign = ['gpg', '--batch', '--yes', '--digest-algo', 'SHA512']
    for key in keys:
        sign += ['--local-user', key]
    pool = str(Path('pool', COMPONENT))

    def apt(work):
        for arch in arches + ['source']:
            listing, command = (('Sources', ['sources']) if arch == 'source' else
                                ('Packages', ['--arch', arch, 'packages']))
            folder = work / COMPONENT / ('source' if arch == 'source' else f'binary-{arch}')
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

    def dnf(work):
        # createrepo_c makes repodata/ in the folder that it is given.
        run('createrepo_c', '--quiet', '--outputdir', str(work), str(repository / RPMS))
        for file in (work / 'repodata').iterdir():
            file.rename(work / file.name)
        (work / 'repodata').rmdir()
        run(*sign, '--armor', '--detach-sign', '--output', str(work / 'repomd.xml.asc'),
            str(work / 'repomd.xml'))

    made(repository, repository / 'dists' / SUITE, apt)
    (repository / RPMS).mkdir(exist_ok=True)
    made(repository, repository / RPMS / 'repodata', dnf)
    aside = repository / f'.{KEYRING}.asc.new'
    shutil.copyfile(ARCHIVE_KEY, aside)
    aside.chmod(0o644)
    os.replace(aside, repository / f'{KEYRING}.asc')
    return repository / 'dists' / SUITE / 'InRelease'


def update(repository, releases, days):
    """Adds the RELEASES' packages, and the keyring package, to REPOSITORY,
    and indexes and signs it anew; its RPMs are signed with the first key."""
    if days < 1:
        raise Refusal(f'An index valid for {days} days has expired as it is made: give 1 or more')
    keys = signers()
    repository = Path(repository)
    for release in releases:
        add(repository, release, keys[0])
    if not (repository / POOL).is_dir():
        raise Refusal(f'{repository} holds no packages yet: name a release to add')
    keyring(repository)
    return index(repository, keys, days)
