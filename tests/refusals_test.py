#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""A table of what tools/package.py, tools/release.py and
tools/repository.py refuse, each refusal provoked alone, in seconds, with
the words that say what to mend; and the checksums of the release and of
its buildinfo, which cover every file, the C library's source among
them."""

import datetime
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import types
import unittest
from pathlib import Path
from unittest import mock

from debian.deb822 import Deb822

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'tools'))
from dicepkg import (Refusal, build, buildinfo, changelog, debian, keys,  # noqa: E402
                     linked, notices, packages, release, repository)

TOP = Path(__file__).resolve().parent.parent
# A Linux build of dice as its package.json describes it.
FACTS = {'version': '1.0.0', 'system': 'Linux', 'processor': 'x86_64',
         'arch': '', 'objcopy': 'objcopy'}


def linux_build(folder, **facts):
    return build.Build(dir=Path(folder), **dict(FACTS, **facts))


def environment(**variables):
    """The environment with VARIABLES set, and those given as None unset."""
    for name, value in variables.items():
        if value is None:
            os.environ.pop(name, None)
        else:
            os.environ[name] = value


def patched(module, name, value):
    mock.patch.object(module, name, value).start()


def at_top(folder):
    """The tools, reading the project's files in FOLDER."""
    for module in (build, changelog, debian, notices, release):
        patched(module, 'TOP', Path(folder))


def git(folder, *arguments):
    subprocess.run(['git', '-C', str(folder), '-c', 'user.name=dice', '-c',
                    'user.email=dice@dice.test', *arguments], check=True, capture_output=True)


def unexpanded(work):
    """A folder whose commit.txt git archive did not fill in."""
    (work / 'cmake').mkdir()
    (work / 'cmake/commit.txt').write_text('$Format:%ct %H$\n')
    at_top(work)


def checkout_with_changes(work):
    """A clone of one commit whose work tree has a change."""
    unexpanded(work)
    git(work, 'init', '-q')
    git(work, 'add', '.')
    git(work, 'commit', '-qm', 'one')
    (work / 'changed').write_text('a change\n')


def source_archive(work, commit_txt, name='dice-1.0.0.tar.gz'):
    """DICE_SOURCE_ARCHIVE naming NAME, a source archive of 1.0.0 that holds
    COMMIT_TXT as its cmake/commit.txt, or none."""
    archive = work / name
    with tarfile.open(archive, 'w:gz') as tar:
        if commit_txt is not None:
            info = tarfile.TarInfo('dice-1.0.0/cmake/commit.txt')
            info.size = len(commit_txt.encode())
            tar.addfile(info, io.BytesIO(commit_txt.encode()))
    environment(DICE_SOURCE_ARCHIVE=str(archive))


def from_archive(work):
    return release.source_archive('1.0.0', build.Commit('1', 'a', checkout=False))


def archive_keys(work, expires='1y', without=None, made=None, uid='project <project@dice.test>'):
    """The project's key, keys/dice-archive.asc, of the user ID UID, in a
    gpg of its own: a primary key and a signing key that expires after EXPIRES, as gpg's
    --quick-add-key takes it, and the secret halves of both but the one
    WITHOUT names, 'primary' or 'signing'; made at the time MADE, as gpg's
    --faked-system-time takes it, where given, with a primary key that
    expires a year later. The signing key's fingerprint."""
    environment(GNUPGHOME=str(work / 'gnupg'))
    (work / 'gnupg').mkdir(mode=0o700)
    patched(keys, 'ARCHIVE_KEY', work / 'keys/dice-archive.asc')
    patched(keys, 'TOP', work)
    gpg = ['gpg', '--batch', '--passphrase', '']
    subprocess.run(gpg + (['--faked-system-time', made] if made else []) + [
        '--quick-gen-key', uid, 'ed25519', 'cert',
        '1y' if made else 'never'], check=True, capture_output=True)

    def fingerprints():
        listed = subprocess.run(gpg + ['--with-colons', '--list-keys'], check=True,
                                capture_output=True, text=True).stdout
        return [line.split(':')[9] for line in listed.splitlines() if line.startswith('fpr:')]
    primary = fingerprints()[0]
    subprocess.run(gpg + ['--quick-add-key', primary, 'ed25519', 'sign', expires],
                   check=True, capture_output=True)
    signing = fingerprints()[1]
    (work / 'keys').mkdir()
    (work / 'keys/dice-archive.asc').write_bytes(subprocess.run(
        gpg + ['--armor', '--export', primary], check=True, capture_output=True).stdout)
    if without:
        gone = {'primary': primary, 'signing': signing}[without]
        subprocess.run(gpg + ['--yes', '--delete-secret-keys', f'{gone}!'], check=True,
                       capture_output=True)
    return signing


def revoked_keys(work):
    """archive_keys()'s key, revoked as compromised, as PUBLISHING.md retires a key."""
    archive_keys(work)
    primary = primary_key()
    revoke = subprocess.run(['gpg', '--no-tty', '--command-fd', '0', '--armor', '--gen-revoke',
                             primary], input='y\n1\n\ny\n', check=True, capture_output=True,
                            text=True).stdout
    subprocess.run(['gpg', '--batch', '--import'], input=revoke, check=True, capture_output=True,
                   text=True)
    (work / 'keys/dice-archive.asc').write_bytes(subprocess.run(
        ['gpg', '--batch', '--armor', '--export', primary], check=True,
        capture_output=True).stdout)


def committed_keys(work, published=None):
    """The project's key committed in a clone, and in the repository
    work/repository the keyring package of its first version holding
    PUBLISHED, where given, in place of it."""
    archive_keys(work)
    git = ['git', '-C', str(work), '-c', 'user.name=dice', '-c', 'user.email=dice@dice.test']
    subprocess.run(git + ['init', '-q'], check=True)
    subprocess.run(git + ['add', 'keys'], check=True)
    subprocess.run(git + ['commit', '-q', '-m', 'keys'], check=True)
    if published:
        tree = work / 'published'
        (tree / 'DEBIAN').mkdir(parents=True)
        (tree / 'DEBIAN/control').write_text(
            'Package: dice-archive-keyring\nVersion: 1\nArchitecture: all\n'
            'Maintainer: dice <dice@dice.test>\nDescription: keys\n keys\n')
        (tree / 'usr/share/keyrings').mkdir(parents=True)
        (tree / 'usr/share/keyrings/dice-archive-keyring.asc').write_text(published)
        pool = work / 'repository' / repository.KEYRING_POOL
        pool.mkdir(parents=True)
        subprocess.run(['dpkg-deb', '--root-owner-group', '-b', str(tree),
                        str(pool / 'dice-archive-keyring_1_all.deb')], check=True,
                       capture_output=True)


def published(work):
    """A repository whose pool holds dice_1.0.0_amd64.deb, and a release of other bytes of it."""
    pool = work / 'repository' / repository.POOL
    pool.mkdir(parents=True)
    (pool / 'dice_1.0.0_amd64.deb').write_text('published')
    (work / 'release').mkdir()
    (work / 'release/dice_1.0.0_amd64.deb').write_text('other')


def release_before_any_build(work, system=None, **variables):
    """A release in WORK, with VARIABLES set, on the Debian that releases are
    made on unless SYSTEM, os-release's fields, says otherwise, which stops
    where it would begin a build; what it checks before then passes unless
    they spoil it."""
    at_top(work)
    (work / '.ci').mkdir()
    shutil.copy(TOP / '.ci/packages.txt', work / '.ci')
    shutil.copy(TOP / 'architectures.json', work)
    environment(**dict({'DEBFULLNAME': 'A', 'DEBEMAIL': 'a@dice.test', 'DICE_SIGNING_KEY': None},
                       **variables))
    patched(buildinfo, 'os_release',
            lambda: system or {'ID': 'debian', 'VERSION_ID': release.DEBIAN})

    def begun(*arguments):
        raise AssertionError(f'the release began a build, {arguments}, before it refused')
    patched(build, 'configure', begun)
    patched(release, 'ask_password', lambda signer: begun('gpg', 'a password'))
    patched(build, 'make', begun)
    patched(debian, 'build', begun)
    patched(release, 'check_installed', lambda cache, names: None)
    patched(release, 'commit', lambda: build.Commit('1', 'a', checkout=True))


def release_with_another_key(work):
    """A release asked to sign with a key other than the project's."""
    release_before_any_build(work)
    archive_keys(work)
    environment(DICE_SIGNING_KEY='0' * 40)


def signed_release_of_no_version(work):
    """A release signed with the project's key, of a CMakeLists.txt without
    the version, which it refuses after the key's checks."""
    release_before_any_build(work)
    archive_keys(work)
    environment(DICE_SIGNING_KEY=primary_key())
    (work / 'CMakeLists.txt').write_text('project(dice)\n')


def primary_key():
    """The fingerprint of archive_keys()'s primary key."""
    return next(line.split(':')[9] for line in subprocess.run(
        ['gpg', '--batch', '--with-colons', '--list-keys'], check=True, capture_output=True,
        text=True).stdout.splitlines() if line.startswith('fpr:'))


# Another Debian than the one that releases are made on, and another system
# of that number.
OLDER_DEBIAN = {'ID': 'debian', 'VERSION_ID': str(int(release.DEBIAN) - 1),
                'PRETTY_NAME': f'Debian GNU/Linux {int(release.DEBIAN) - 1}'}
NOT_DEBIAN = {'ID': 'ubuntu', 'VERSION_ID': release.DEBIAN, 'PRETTY_NAME': 'Not Debian'}


def configured(work, **facts):
    """The folder of a configured build of dice, with FACTS in its package.json."""
    (work / 'build').mkdir()
    (work / 'build/package.json').write_text(json.dumps(dict(FACTS, **facts)))
    return work / 'build'


def link_map(work, *lines):
    """The program of a build in WORK whose link map holds LINES."""
    (work / 'dice.map').write_text(''.join(f'{line}\n' for line in lines))
    return linked.holdings(linux_build(work), work / 'dice.map')


def cc_file(name, compiler='cc'):
    """The file of NAME that COMPILER links."""
    return subprocess.run([compiler, f'-print-file-name={name}'], check=True,
                          capture_output=True, text=True).stdout.strip()


def unowned_object(work):
    """An object that no package holds, outside the build's folder."""
    return shutil.copy(cc_file('crti.o'), work.parent)


def gtest_archive():
    """An archive that a package other than the C library's or GCC's holds."""
    listed = subprocess.run(['dpkg', '-L', 'libgtest-dev'], check=True, capture_output=True,
                            text=True).stdout.split()
    return next(path for path in listed if path.endswith('/libgtest.a'))


def the_day_before(release_date):
    return release_date - datetime.timedelta(days=1)


class Absent:
    """An apt cache that has no package."""

    def __contains__(self, name):
        return False


class Uninstalled:
    """An apt cache that knows every package, with no version installed."""

    def __contains__(self, name):
        return True

    def __getitem__(self, name):
        return types.SimpleNamespace(name=name, current_ver=None)


DEBIAN_LOG = """dice (1.3.0-1) {suite}; urgency=medium

  * Initial release.

 -- A <a@dice.test>  Tue, 15 Dec 2026 00:00:00 +0000
"""


# Each refusal: its name, what brings it about in the folder WORK, the call
# that it stops, and what it says.
REFUSALS = [
    ('no maintainer name', lambda work: environment(DEBFULLNAME=None, DEBEMAIL='a@dice.test'),
     lambda work: changelog.maintainer(), 'DEBFULLNAME is unset or empty: set it to your name'),
    ('a maintainer name with brackets',
     lambda work: environment(DEBFULLNAME='A <b>', DEBEMAIL='a@dice.test'),
     lambda work: changelog.maintainer(), 'a name holds no < >'),
    ('no maintainer address', lambda work: environment(DEBFULLNAME='A', DEBEMAIL=''),
     lambda work: changelog.maintainer(), 'DEBEMAIL is unset or empty: set it to your e-mail'),
    ('a maintainer address that is none',
     lambda work: environment(DEBFULLNAME='A', DEBEMAIL='not-an-address'),
     lambda work: changelog.maintainer(), 'no e-mail address: it takes the form user@host.domain'),
    ('a maintainer address without a domain',
     lambda work: environment(DEBFULLNAME='A', DEBEMAIL='me@localhost'),
     lambda work: changelog.maintainer(), 'no e-mail address: it takes the form user@host.domain'),
    ('CHANGELOG.md without the version', None, lambda work: changelog.newest('0.0.0'),
     "CHANGELOG.md's newest release is not 0.0.0: add its notes there first"),
    ('debian/changelog without the version', None,
     lambda work: changelog.debian_log(DEBIAN_LOG.format(suite='unstable'), '1.4.0'),
     "debian/changelog's newest entry is 1.3.0-1, not of 1.4.0: add one, as PUBLISHING.md "
     'says: dch -v 1.4.0-1 "New upstream release."'),
    ('debian/changelog without a suite', None,
     lambda work: release.check_suite(changelog.debian_log(DEBIAN_LOG.format(suite='UNRELEASED'),
                                                           '1.3.0')[0]),
     'debian/changelog names no suite for 1.3.0-1'),
    ('a release dated after today', None,
     lambda work: release.check_date(changelog.releases()[0].version,
                                     the_day_before(changelog.releases()[0].date)),
     'after today'),
    ('an architecture that dpkg does not know',
     lambda work: ((work / 'architectures.json').write_text('{"armle": {}}'), at_top(work),
                   environment(LC_ALL='C')),
     lambda work: release.architectures(),
     'refuses armle, an architecture of architectures.json:\n'
     'dpkg-architecture: error: unknown Debian architecture armle'),
    ('packages that are not installed', None,
     lambda work: release.check_installed(Absent(), ['g++', 'gpg']),
     'not installed: g++ gpg\nInstall them with: apt-get install g++ gpg'),
    ('packages that apt knows and that are not installed', None,
     lambda work: release.check_installed(Uninstalled(), ['g++', 'gpg']),
     'not installed: g++ gpg\nInstall them with: apt-get install g++ gpg'),
    ('uncommitted changes', checkout_with_changes, lambda work: release.commit(),
     'changes that are not committed; a release is made of one commit:\n?? changed'),
    ('no commit named', unexpanded, lambda work: release.commit(),
     'Neither git nor cmake/commit.txt names this commit'),
    ('a source archive beside a clone', lambda work: environment(DICE_SOURCE_ARCHIVE='x'),
     lambda work: release.source_archive('1.0.0', build.Commit('1', 'a', checkout=True)),
     'DICE_SOURCE_ARCHIVE names a source archive, and a clone makes its own'),
    ('no source archive beside an unpacked one',
     lambda work: environment(DICE_SOURCE_ARCHIVE=None), from_archive,
     'Not a git clone: set DICE_SOURCE_ARCHIVE'),
    ('a source archive without its commit', lambda work: source_archive(work, None),
     from_archive, 'holds no dice-1.0.0/cmake/commit.txt: it is no source archive'),
    ('a source archive of another commit', lambda work: source_archive(work, '2 b\n'),
     from_archive, 'holds commit "2 b", not this folder\'s, "1 a"'),
    ('a source archive of this commit under another name',
     lambda work: source_archive(work, '1 a\n', 'dice-1.0.0-src.tar.gz'), from_archive,
     'set DICE_SOURCE_ARCHIVE to the path of the dice-1.0.0.tar.gz'),
    ('no project key to sign with',
     lambda work: (patched(keys, 'TOP', work),
                   patched(keys, 'ARCHIVE_KEY', work / 'keys/dice-archive.asc'),
                   environment(DICE_SIGNING_KEY='0' * 40)),
     lambda work: release.signing_key(), 'The project has no key, keys/dice-archive.asc'),
    ('a signing key other than the project\'s',
     lambda work: (archive_keys(work), environment(DICE_SIGNING_KEY='0' * 40)),
     lambda work: release.signing_key(), "a release is signed with the project's key alone"),
    ('a project key of an address kept for examples',
     lambda work: (archive_keys(work, uid='dice archive <you@example.org>'),
                   environment(DICE_SIGNING_KEY=primary_key())),
     lambda work: release.signing_key(), 'is in example.org, a domain kept for examples'),
    ('no project key to sign the repository with',
     lambda work: (patched(keys, 'TOP', work),
                   patched(keys, 'ARCHIVE_KEY', work / 'keys/dice-archive.asc')),
     lambda work: keys.signing(), 'The project has no key, keys/dice-archive.asc'),
    ('a repository key whose signing key\'s secret half gpg lacks',
     lambda work: archive_keys(work, without='signing'),
     lambda work: keys.signing(), 'gpg holds no secret half of the signing key'),
    ('a repository key that has expired',
     lambda work: archive_keys(work, made='20200101T000000!'),
     lambda work: keys.signing(), 'is expired, or has no signing key left: revoke it'),
    ('a repository key that is revoked, and no other', lambda work: revoked_keys(work),
     lambda work: keys.signing(), 'holds no key that is not revoked'),
    ('a repository key that never expires', lambda work: archive_keys(work, 'never'),
     lambda work: keys.signing(), 'never expires: give its signing key an expiry'),
    ('a repository key that expires within the days refused',
     lambda work: archive_keys(work, f'{keys.REFUSE_DAYS - 1}d'),
     lambda work: keys.signing(), f'less than {keys.REFUSE_DAYS}: extend its expiry'),
    ('a keyring package made outside a clone', archive_keys,
     lambda work: keys.keyring(work), 'which only a git clone of the project holds'),
    ('a keyring package of keys not committed',
     lambda work: (committed_keys(work), (work / 'keys/dice-archive.asc').write_text('changed')),
     lambda work: keys.keyring(work), 'is not committed as it is'),
    ('a published keyring package with other keys',
     lambda work: committed_keys(work, published='other keys'),
     lambda work: keys.keyring(work / 'repository' / repository.KEYRING_POOL),
     'with other keys than keys/dice-archive.asc'),
    ('a published package changed', published,
     lambda work: repository.add(work / 'repository', work / 'release'),
     'dice_1.0.0_amd64.deb stands in the repository, and'),
    ('an index valid for no day', None,
     lambda work: repository.update(work, [], 0), 'has expired as it is made'),
    ('a release without Debian packages', None,
     lambda work: repository.add(work / 'repository', work),
     'holds no Debian package or source package of dice'),
    ('a release signed with a key other than the project\'s, before any build',
     release_with_another_key, lambda work: release.release(),
     "a release is signed with the project's key alone"),
    ('a signed release that refuses its version, before any password',
     signed_release_of_no_version, lambda work: release.release(),
     'CMakeLists.txt has no project(dice VERSION'),
    ('a maintainer address where nothing is, before any build',
     lambda work: release_before_any_build(work, DEBEMAIL='you@example.org'),
     lambda work: release.release(), 'example.org is kept for examples'),
    ('a maintainer name where nothing is, before any build',
     lambda work: release_before_any_build(work, DEBFULLNAME='A of example.com'),
     lambda work: release.release(), 'example.com is kept for examples'),
    ('a release on an older Debian, before any build',
     lambda work: release_before_any_build(work, system=OLDER_DEBIAN),
     lambda work: release.release(),
     f'This is {OLDER_DEBIAN["PRETTY_NAME"]}, and releases are made on Debian {release.DEBIAN}'),
    ('a release on a system of that number that is not Debian, before any build',
     lambda work: release_before_any_build(work, system=NOT_DEBIAN),
     lambda work: release.release(), 'This is Not Debian, and releases are made on Debian'),
    ('a debian/control without its Source field',
     lambda work: ((work / 'debian').mkdir(),
                   (work / 'debian/control').write_text('Package: dice\n')),
     lambda work: debian.complete(work, 'A <a@dice.test>', '1.0.0', None),
     'has no Source field to add the maintainer to'),
    ('a CMakeLists.txt without the version',
     lambda work: ((work / 'CMakeLists.txt').write_text('project(dice)\n'), at_top(work)),
     lambda work: build.version(), 'CMakeLists.txt has no project(dice VERSION'),
    ('a folder that is no build', None, lambda work: build.read(work),
     'is no configured build of dice: it has no package.json'),
    ('a build configured by another source', None,
     lambda work: build.read(configured(work, compiler='c++')),
     'package.json is not as this source writes it: configure the build again'),
    ('a package of another system', None,
     lambda work: packages.formats(linux_build(work, system='Windows'), ['deb']),
     'A Windows build makes no deb'),
    ('a release without the package', None,
     lambda work: packages.make(configured(work), work, ['tgz'], work),
     'holds no dice-1.0.0-Linux-x86_64.tar.gz, the tgz of the build'),
    ('LICENSE not the MIT licence',
     lambda work: ((work / 'LICENSE').write_text('Public domain\n'), at_top(work)),
     lambda work: notices.dice_licence(), 'LICENSE is not the MIT licence'),
    ('no link map', None, lambda work: notices.holdings(linux_build(work)),
     'dice.map is missing: the build writes the link map'),
    ('a link map without the C runtime', None, lambda work: link_map(work, 'LOAD main.o'),
     'names no object of glibc, which every program links'),
    ('a link map naming an object of no package', None,
     lambda work: link_map(work, f'LOAD {unowned_object(work)}'), 'which no package holds'),
    ('a link map naming another library', None,
     lambda work: link_map(work, f'{gtest_archive()}(gtest-all.cc.o)'),
     'which is none of glibc, gcc-[0-9]+'),
    ('a link map naming two packages of one library', None,
     lambda work: link_map(work, f'{cc_file("libgcc.a")}(a.o)',
                           f'{cc_file("libstdc++.a", "g++")}(b.o)'),
     'names objects of both'),
]


class Refusals(unittest.TestCase):
    def test_each_refusal_says_what_to_mend(self):
        for name, context, call, words in REFUSALS:
            with self.subTest(name), tempfile.TemporaryDirectory() as top, \
                    mock.patch.dict(os.environ):
                work = Path(top, 'work')
                work.mkdir()
                try:
                    if context:
                        context(work)
                    with self.assertRaises(Refusal) as refused:
                        call(work)
                finally:
                    mock.patch.stopall()
                self.assertIn(words, str(refused.exception))


class ReleaseDebian(unittest.TestCase):
    def test_publishing_names_the_debian_that_the_release_takes(self):
        text = (TOP / 'PUBLISHING.md').read_text(encoding='utf-8')
        for words in (r'on Debian (\d+), where releases are made',
                      r'On Debian (\d+), from the top of a clean clone'):
            with self.subTest(words):
                self.assertEqual(re.findall(words, text), [release.DEBIAN],
                                 f'PUBLISHING.md\'s words "{words}" do not name Debian '
                                 f'{release.DEBIAN} alone, on which tools/dicepkg/release.py '
                                 'makes releases')


class Signers(unittest.TestCase):
    def test_a_key_whose_primary_is_offline_signs_with_its_subkey(self):
        with tempfile.TemporaryDirectory() as top, mock.patch.dict(os.environ):
            work = Path(top)
            try:
                signing = archive_keys(work, without='primary')
                self.assertEqual(list(keys.signing().values()), [[signing]])
            finally:
                mock.patch.stopall()


# The files of a release that its buildinfo, which comes next, covers.
MADE = ('dice_1.0.0_amd64.deb', 'dice-1.0.0.tar.gz', 'dice-1.0.0-win64.zip')


class Checksums(unittest.TestCase):
    def test_sha256sums_covers_every_file_and_the_bill(self):
        with tempfile.TemporaryDirectory() as top:
            dist = Path(top)
            for name in MADE + ('dice-1.0.0.buildinfo',):
                (dist / name).write_text(name)
            listed = release.seal(dist, '{}\n', None, '1.0.0')
            self.assertEqual((dist / 'SHA256SUMS').read_text(), listed)
            self.assertEqual(sorted(line.split('  ')[1] for line in listed.splitlines()),
                             sorted(path.name for path in dist.iterdir()
                                    if path.name != 'SHA256SUMS'))
            self.assertIn('dice-1.0.0.cdx.json', listed)

    def test_the_buildinfo_covers_every_file_made_before_it(self):
        with tempfile.TemporaryDirectory() as top:
            dist = Path(top)
            for name in MADE:
                (dist / name).write_text(name)
            info = dist / 'dice-1.0.0.buildinfo'
            buildinfo.write(dist, types.SimpleNamespace(packages=[]), '1.0.0',
                            build.Commit('1', 'a', checkout=False), ['amd64'], [], {},
                            {'ID': 'debian'}, info)
            fields = Deb822(info.read_text())
            for field in ('Checksums-Md5', 'Checksums-Sha1', 'Checksums-Sha256'):
                with self.subTest(field):
                    self.assertEqual(sorted(line.split()[2] for line in fields[field].split('\n')
                                            if line.strip()), sorted(MADE))


if __name__ == '__main__':
    unittest.main()
