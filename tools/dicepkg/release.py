# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The release: its checks before anything is built, its files, and the
signature of their checksums."""

import base64
import concurrent.futures
import datetime
import hashlib
import json
import os
import re
import shutil
import subprocess
import tarfile
import tempfile
from pathlib import Path

import apt_pkg

from dicepkg import (BUILD, TOP, Refusal, build as builds, buildinfo, changelog, debian,
                     dpkg_architecture, notices, packages, rpm, run, sbom)

DIST = BUILD / 'dist'
# The public half of the one key that signs the project's releases, which
# users take from the repository, never from a release.
PROJECT_KEY = TOP / 'keys/dice.pub'
# The lines of .ci/packages.txt that hold what a release needs.
NEEDS = ('build', 'package', 'windows', 'release')
# What the package tests refuse in a package: an address in the domains
# kept for examples, one extended regular expression a line.
INVENTED_ADDRESSES = TOP / 'tools/dicepkg/invented-addresses.txt'
# The Debian release, as os-release's VERSION_ID, that releases are made
# on, as CONTRIBUTING.md says: another's tools give other bytes.
DEBIAN = '13'


def check_publisher(publisher):
    """PUBLISHER, who makes the release, names no address where nothing is,
    which the release would write into its packages."""
    for pattern in INVENTED_ADDRESSES.read_text(encoding='utf-8').splitlines():
        found = re.search(pattern, publisher)
        if found:
            raise Refusal(f'The release names its maintainer, {publisher}, in its packages, '
                          f'and {found[0]} is kept for examples: no mail reaches an address '
                          'there, and the package tests refuse it. Set DEBEMAIL to your own '
                          'address.')


def check_debian(system):
    """SYSTEM, os-release's fields, is the Debian that releases are made on."""
    if system.get('ID') != 'debian' or system.get('VERSION_ID') != DEBIAN:
        this = system.get('PRETTY_NAME', 'a system that os-release does not name')
        raise Refusal(f'This is {this}, and releases are made on Debian {DEBIAN}, as '
                      'CONTRIBUTING.md says: CI proves the release there, and another '
                      f'system\'s tools give other bytes. Make it on Debian {DEBIAN}.')


def architectures():
    """The released Debian architectures but this machine's, each with its GNU triplet."""
    native = run('dpkg-architecture', '-qDEB_BUILD_ARCH')
    arches = json.loads((TOP / 'architectures.json').read_text(encoding='utf-8'))
    return {arch: dpkg_architecture(arch, 'GNU_TYPE') for arch, facts in arches.items()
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
    """ENTRY, debian/changelog's newest, names the suite that its source
    package is uploaded to as it is released."""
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


def key_id(path):
    """The key ID of the minisign public key in PATH, as minisign prints it:
    the eight bytes after the algorithm on its second line, read as a
    little-endian number, in hexadecimal capitals without leading zeros."""
    lines = path.read_text(encoding='utf-8').splitlines()
    try:
        raw = base64.b64decode(lines[1], validate=True)
    except (IndexError, ValueError):
        raw = b''
    if len(raw) < 10:
        raise Refusal(f'{path} is no minisign public key')
    return f'{int.from_bytes(raw[2:10], "little"):X}'


def signing_key():
    """The minisign secret key file that DICE_SIGNING_KEY names, which must be
    the secret half of the project's key, PROJECT_KEY, with that key's ID; or None."""
    key = os.environ.get('DICE_SIGNING_KEY')
    if not key:
        return None
    if not Path(key).is_file():
        raise Refusal(f'DICE_SIGNING_KEY names {key}, which is no file: it names the '
                      'minisign secret key that signs SHA256SUMS, or is unset for a release '
                      'without a signature')
    if not PROJECT_KEY.is_file():
        raise Refusal(f'The project has no public key, {PROJECT_KEY.relative_to(TOP)}, to sign '
                      'with: commit the public half of your minisign key there first, as '
                      'CONTRIBUTING.md shows, or unset DICE_SIGNING_KEY for a release without '
                      'a signature')
    project = key_id(PROJECT_KEY)
    # Its public half, which minisign makes again from it, asking for its password.
    with tempfile.TemporaryDirectory() as work:
        public = Path(work) / 'public'
        subprocess.run(['minisign', '-R', '-s', key, '-p', str(public)], check=True)
        if public.read_text(encoding='utf-8').splitlines()[1:2] != \
                PROJECT_KEY.read_text(encoding='utf-8').splitlines()[1:2]:
            raise Refusal(f'DICE_SIGNING_KEY names {key}, the secret key of key ID '
                          f'{key_id(public)}, and the project\'s key, '
                          f'{PROJECT_KEY.relative_to(TOP)}, is key ID {project}: a release is '
                          'signed with the project\'s key alone')
    return Path(key).resolve(), project


def seal(dist, bill, signer, version):
    """The bill of materials of the release in DIST, then SHA256SUMS over
    every file of it, the bill among them, signed with SIGNER's key and
    checked with the project's, where there is a SIGNER; their text. No
    release carries a public key: whoever changed its files could change
    that too."""
    (dist / f'dice-{version}.cdx.json').write_text(bill, encoding='utf-8')
    sums = ''.join(f'{hashlib.sha256(path.read_bytes()).hexdigest()}  {path.name}\n'
                   for path in sorted(dist.iterdir()))
    (dist / 'SHA256SUMS').write_text(sums, encoding='utf-8')
    if signer:
        # minisign asks for the password of a key that has one; the signed
        # comment, which it shows as it verifies, names the release.
        subprocess.run(['minisign', '-S', '-s', str(signer[0]), '-m', str(dist / 'SHA256SUMS'),
                        '-t', f'dice {version} SHA256SUMS'], check=True)
        subprocess.run(['minisign', '-V', '-q', '-p', str(PROJECT_KEY),
                        '-m', str(dist / 'SHA256SUMS')], check=True)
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
    native_arch = run('dpkg', '--print-architecture')
    cross = architectures()
    apt_pkg.init()
    cache = apt_pkg.Cache(None)
    needed = needed_packages(cross)
    check_installed(cache, needed)
    found = commit()
    version = builds.version()
    # By the clock of the machine that makes it, as the release can be no older.
    check_date(version, datetime.datetime.now(datetime.timezone.utc).date())
    check_suite(debian.newest(version))
    # Every time stamp in the packages, and in the source archive, which git
    # gives the commit's time, is the time of the release's commit, which a
    # checkout and its source archive both hold, so that both give one release.
    os.environ.setdefault('SOURCE_DATE_EPOCH', found.time)
    newest_time = os.environ['SOURCE_DATE_EPOCH']
    archive = source_archive(version, found)
    print(f'Releasing dice {version}, with SOURCE_DATE_EPOCH={newest_time}', flush=True)

    shutil.rmtree(DIST, ignore_errors=True)
    DIST.mkdir(parents=True)
    source = DIST / f'dice-{version}.tar.gz'
    if archive:
        shutil.copy(archive, source)
    else:
        # Folders and programs 0755, other files 0644, as in every package.
        run('git', '-C', str(TOP), '-c', 'tar.umask=0022', 'archive', '--format=tar.gz',
            f'--prefix=dice-{version}/', '-o', str(source), 'HEAD')
    # Each architecture's Debian package is built from the source archive,
    # unpacked, with debian/ completed; this machine's with the source
    # package, whose original source is that archive under Debian's name.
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
    native = builds.read(folders[0])
    # The other builds, side by side, which keeps the cores busy: each
    # other architecture's Debian package and the Windows build.
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        folders += pool.map(lambda arch: builds.make(builds.configure('windows-package'))
                            if arch == 'win64' else debian.build(trees[arch], arch),
                            ['win64'] + list(cross))
    windows = builds.read(folders[1])
    # What each file holds, as the bill of materials gives it: what the
    # build's program holds.
    files = {}
    for folder in folders:
        build = builds.read(folder)
        held = notices.contents(build)
        made = packages.make(folder, DIST, ['zip'] if build.system == 'Windows' else ['tgz'])
        if build.system == 'Linux':
            made.append(Path(shutil.copy(folder.parent.parent / build.file_name('deb'), DIST)))
        for path in made:
            files[path.name] = held
    # The source: the archive, the Debian source package made of it, and the source RPM.
    for name in debian.source_files(version):
        shutil.copy(BUILD / 'debian' / native_arch / name, DIST)
        files[name] = 'dice'
    files[source.name] = 'dice'
    with tempfile.TemporaryDirectory() as work:
        made = rpm.make_source(native, source, Path(work), DIST, publisher, newest_time)
        files[made.name] = 'dice'
    # What dice.exe holds of others' code.
    built_using = {'win64': files[windows.file_name('zip')]}
    info = DIST / f'dice-{version}.buildinfo'
    buildinfo.write(DIST, cache, version, found, sorted([native.debian] + list(cross)), needed,
                    built_using, system, info)
    files[info.name] = None
    bill = sbom.bill(DIST, version, found.hash, os.environ['SOURCE_DATE_EPOCH'],
                     notices.dice_licence()[0], files, system, publisher, info.name)
    sums = seal(DIST, bill, signer, version)
    print(f'Release files in {DIST}:\n{sums}', end='')
    if signer:
        print(f'SHA256SUMS is signed with {signer[0]}, the secret half of '
              f'{PROJECT_KEY.relative_to(TOP)}, key ID {signer[1]}: SHA256SUMS.minisig')
    else:
        print('This release is unsigned: SHA256SUMS has no signature, as DICE_SIGNING_KEY '
              'names no minisign secret key.')
