# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The release: its checks before anything is built, its files, and the
OpenPGP signatures of their checksums and of its source archive."""

import concurrent.futures
import datetime
import hashlib
import json
import os
import shutil
import tarfile
import tempfile
from pathlib import Path

import apt_pkg

from dicepkg import (BUILD, TOP, Refusal, build as builds, buildinfo,
                     changelog, debian, dpkg_architecture, invented_address, keys, notices,
                     packages, rpm, run, sbom)

DIST = BUILD / 'dist'
# The lines of .ci/packages.txt that hold what a release needs.
NEEDS = ('build', 'package', 'windows', 'release')
# The Debian release, as os-release's VERSION_ID, that releases are made
# on, as PUBLISHING.md says: another's tools give other bytes.
DEBIAN = '13'


def check_publisher(publisher):
    """PUBLISHER, written into the packages, names no address where nothing is."""
    found = invented_address(publisher)
    if found:
        raise Refusal(f'The release names its maintainer, {publisher}, in its packages, '
                      f'and {found} is kept for examples: no mail reaches an address '
                      'there, and the package tests refuse it. Set DEBEMAIL to your own '
                      'address.')


def check_debian(system):
    """SYSTEM, os-release's fields, is the Debian that releases are made on."""
    if system.get('ID') != 'debian' or system.get('VERSION_ID') != DEBIAN:
        this = system.get('PRETTY_NAME', 'a system that os-release does not name')
        raise Refusal(f'This is {this}, and releases are made on Debian {DEBIAN}, as '
                      'PUBLISHING.md says: CI proves the release there, and another '
                      f'system\'s tools give other bytes. Make it on Debian {DEBIAN}.')


def architectures():
    """This machine's Debian architecture, and the other released ones, each
    with its GNU triplet."""
    native = run('dpkg', '--print-architecture')
    arches = json.loads((TOP / 'architectures.json').read_text(encoding='utf-8'))
    return native, {arch: dpkg_architecture(arch, 'GNU_TYPE') for arch, facts in arches.items()
                    if facts.get('released', True) and arch != native}


def needed_packages(cross):
    """What .ci/packages.txt lists for a release, and each cross compiler."""
    needs = {}
    for line in (TOP / '.ci/packages.txt').read_text(encoding='utf-8').splitlines():
        need, colon, names = line.partition(':')
        if colon and not line.startswith('#'):
            needs[need] = names.split()
    return [name for need in NEEDS for name in needs[need]] + [
        'g++-' + triplet.replace('_', '-') for triplet in cross.values()]


def check_installed(cache, names):
    missing = [name for name in names if name not in cache or not cache[name].current_ver]
    if missing:
        raise Refusal('A release needs these packages, which are not installed: '
                      + ' '.join(missing)
                      + '\nInstall them with: apt-get install ' + ' '.join(missing))


def check_date(version, today):
    """CHANGELOG.md's newest release is VERSION, dated no later than TODAY."""
    released = changelog.newest(version).date
    if released > today:
        raise Refusal(f'CHANGELOG.md dates {version} on {released}, after today, {today}')


def check_suite(entry):
    """ENTRY, debian/changelog's newest, names the suite that it goes to."""
    if entry.distributions == 'UNRELEASED':
        raise Refusal(f'debian/changelog names no suite for {entry.version}: the release\'s '
                      'source package is uploaded as it is. Run dch --release, and commit it.')


def commit():
    """The commit that the release is made of; a checkout holds no changes."""
    found = builds.commit()
    if found is None:
        raise Refusal('Neither git nor cmake/commit.txt names this commit; make the release '
                      'from a clone or from its source archive.')
    if found.checkout:
        changes = run('git', '-C', str(TOP), 'status', '--porcelain')
        if changes:
            raise Refusal('The work tree has changes that are not committed; a release is made '
                          f'of one commit:\n{changes}')
    return found


def source_archive(version, found):
    """The source archive that a release made from one names in
    DICE_SOURCE_ARCHIVE, which holds the commit FOUND; None from a checkout."""
    archive = os.environ.get('DICE_SOURCE_ARCHIVE', '')
    if found.checkout:
        if archive:
            raise Refusal('DICE_SOURCE_ARCHIVE names a source archive, and a clone makes its own')
        return None
    archive = Path(archive)
    if archive.name != f'dice-{version}.tar.gz' or not archive.is_file():
        raise Refusal('Not a git clone: set DICE_SOURCE_ARCHIVE to the path of the '
                      f'dice-{version}.tar.gz that this folder was unpacked from.')
    with tarfile.open(archive) as tar:
        try:
            archived = tar.extractfile(f'dice-{version}/cmake/commit.txt').read().decode().strip()
        except KeyError:
            raise Refusal(f'{archive} holds no dice-{version}/cmake/commit.txt: it is no '
                          'source archive of a release') from None
    if archived != f'{found.time} {found.hash}':
        raise Refusal(f'{archive} holds commit "{archived}", not this folder\'s, '
                      f'"{found.time} {found.hash}"')
    return archive


def signing_key():
    """The primary fingerprint of the project's key that DICE_SIGNING_KEY
    names, and its signing key's; or None."""
    key = os.environ.get('DICE_SIGNING_KEY', '').upper()
    if not key:
        return None
    signing = keys.signing()
    if key not in signing:
        raise Refusal(f'DICE_SIGNING_KEY names {key}, and the project\'s keys, '
                      f'{keys.ARCHIVE_KEY.relative_to(keys.TOP)}, are {" ".join(signing)}: a '
                      'release is signed with the project\'s key alone; name it by the '
                      'fingerprint of its primary key')
    return key, signing[key][0]


def ask_password(signer):
    """Has gpg ask for the key's password now, not after the build, by when
    gpg-agent may have forgotten it."""
    run('gpg', '--quiet', '--local-user', f'{signer[1]}!', '--detach-sign',
        '--output', os.devnull, input='', stderr=None)


def sign(path, signer):
    """PATH.asc, PATH's signature by SIGNER, dated as the release's files
    are, so that it has the same bytes when made again (an EdDSA signature
    has no random part), unless gpg would not yet take the key then."""
    at = max(int(os.environ['SOURCE_DATE_EPOCH']), keys.last_signed())
    run('gpg', '--quiet', '--yes', '--faked-system-time', f'{at}!', '--digest-algo', 'SHA512',
        '--local-user', f'{signer[1]}!', '--armor', '--detach-sign',
        '--output', f'{path}.asc', str(path))
    return Path(f'{path}.asc')


def seal(dist, bill, signer, version):
    """The bill of materials BILL in DIST, SHA256SUMS over every file there,
    and, by SIGNER, its and the source archive's signatures, which gpgv
    checks with the project's keys, as users do; SHA256SUMS's text. No
    public key goes with them: whoever changed the files could change that
    too."""
    (dist / f'dice-{version}.cdx.json').write_text(bill, encoding='utf-8')
    sums = ''.join(f'{hashlib.sha256(path.read_bytes()).hexdigest()}  {path.name}\n'
                   for path in sorted(dist.iterdir()))
    (dist / 'SHA256SUMS').write_text(sums, encoding='utf-8')
    if signer:
        with tempfile.TemporaryDirectory() as work:
            # gpgv reads the keys unarmored.
            keyring = Path(work, 'keyring.gpg')
            run('gpg', '--dearmor', '--output', str(keyring), str(keys.ARCHIVE_KEY))
            # The source archive's for uscan and %gpgverify, beside it.
            for path in (dist / 'SHA256SUMS', dist / f'dice-{version}.tar.gz'):
                run('gpgv', '--keyring', str(keyring), str(sign(path, signer)), str(path))
    # What the umask gave them would differ from one builder to the next.
    dist.chmod(0o755)
    for path in dist.iterdir():
        path.chmod(0o644)
    return sums


def release():
    # Whatever the caller's, folders and programs 0755 and other files 0644,
    # as every package holds them.
    os.umask(0o022)
    publisher = changelog.maintainer()
    check_publisher(publisher)
    system = buildinfo.os_release()
    check_debian(system)
    signer = signing_key()
    native_arch, cross = architectures()
    apt_pkg.init()
    cache = apt_pkg.Cache(None)
    needed = needed_packages(cross)
    check_installed(cache, needed)
    found = commit()
    version = builds.version()
    # By the clock of the machine that makes it, as the release can be no older.
    check_date(version, datetime.datetime.now(datetime.timezone.utc).date())
    check_suite(debian.newest(version))
    # Every time stamp is the commit's, which a checkout and its source
    # archive both hold, so that both give one release.
    os.environ.setdefault('SOURCE_DATE_EPOCH', found.time)
    newest_time = os.environ['SOURCE_DATE_EPOCH']
    archive = source_archive(version, found)
    if signer:
        ask_password(signer)
    print(f'Releasing dice {version}, with SOURCE_DATE_EPOCH={newest_time}', flush=True)

    shutil.rmtree(DIST, ignore_errors=True)
    DIST.mkdir(parents=True)
    source = DIST / f'dice-{version}.tar.gz'
    if archive:
        shutil.copy(archive, source)
    else:
        # git archive's umask is its own, not the process's.
        run('git', '-C', str(TOP), '-c', 'tar.umask=0022', 'archive', '--format=tar.gz',
            f'--prefix=dice-{version}/', '-o', str(source), 'HEAD')
    # Each architecture's Debian package is built from the source archive,
    # this machine's with the source package, whose original source it is.
    trees = {}
    for arch in [native_arch] + list(cross):
        folder = BUILD / 'debian' / arch
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        run('tar', '-xzf', str(source), '-C', str(folder))
        trees[arch] = folder / f'dice-{version}'
        debian.complete(trees[arch], publisher, version, newest_time)
    shutil.copy(source, BUILD / 'debian' / native_arch / f'dice_{version}.orig.tar.gz')
    folders = [debian.build(trees[native_arch], '', source=True)]
    # The other builds, side by side, which keeps the cores busy: each
    # other architecture's Debian package and the Windows build.
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        folders += pool.map(lambda arch: builds.make(builds.configure('windows-package'))
                            if arch == 'win64' else debian.build(trees[arch], arch),
                            ['win64'] + list(cross))
    native, windows, *_ = built = [builds.read(folder) for folder in folders]
    # What each file holds, for the bill of materials: what its program holds.
    files = {}
    for build in built:
        linux = build.system == 'Linux'
        made = packages.make(build.dir, DIST, ['tgz' if linux else 'zip'])
        if linux:
            made.append(shutil.copy(build.dir.parent.parent / build.file_name('deb'), DIST))
        files.update(dict.fromkeys((Path(path).name for path in made), notices.contents(build)))
    # The source: the archive, the Debian source package made of it, and the source RPM.
    for name in debian.source_files(version):
        shutil.copy(BUILD / 'debian' / native_arch / name, DIST)
        files[name] = 'dice'
    files[source.name] = 'dice'
    with tempfile.TemporaryDirectory() as work:
        made = rpm.make_source(native, source, Path(work), DIST, publisher, newest_time)
        files[made.name] = 'dice'
    info = DIST / f'dice-{version}.buildinfo'
    # What dice.exe holds of others' code.
    buildinfo.write(DIST, cache, version, found, sorted([native_arch, *cross]), needed,
                    {'win64': files[windows.file_name('zip')]}, system, info)
    files[info.name] = None
    bill = sbom.bill(DIST, version, found.hash, newest_time,
                     notices.dice_licence()[0], files, system, publisher, info.name)
    sums = seal(DIST, bill, signer, version)
    print(f'Release files in {DIST}:\n{sums}', end='')
    print(f'SHA256SUMS and dice-{version}.tar.gz are signed by {signer[1]}, of {signer[0]}'
          if signer else 'This release is unsigned, as DICE_SIGNING_KEY names no key.')
