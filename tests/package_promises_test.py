#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""A table of faults that tests/package_promises.py must find in a package,
each of one thing changed in a small package of its format made here, of a
cross build for armhf, where it finds none in the packages as made: an
entry's time, the changelog's entries, the architecture, a licence's text."""

import dataclasses
import datetime
import email.utils
import gzip
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile
from pathlib import Path
from unittest import mock

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import package_promises  # noqa: E402

REPO = Path(__file__).resolve().parent.parent
EPOCH = int(datetime.datetime(2026, 12, 20, 12, tzinfo=datetime.timezone.utc).timestamp())
# Three releases on three days, and notes not yet released, which no
# changelog holds.
DATES = {'1.2.0': '2026-12-15', '1.1.0': '2026-12-10', '1.0.0': '2026-12-01'}
VERSIONS = list(DATES)
CHANGELOG = '# Changelog\n\n## [Unreleased]\n\n- Next.\n\n' + ''.join(
    f'## [{version}] - {date}\n\n- Notes.\n\n' for version, date in DATES.items())
BUILD = {'version': '1.2.0', 'processor': 'armv7l', 'arch': 'armhf'}
MACHINE = package_promises.run('dpkg-architecture', '-qDEB_HOST_ARCH').strip()
PROCESSOR = os.uname().machine
AT_EPOCH = dict(os.environ, SOURCE_DATE_EPOCH=str(EPOCH))
COPYRIGHT = """\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/

Files: *
Copyright: 2026 The dice developers
License: MIT

Files: runtime/*
Copyright: 2026 Others
License: MIT and Zlib

License: MIT
 Permission is hereby granted, free of charge.

License: Zlib
 This software is provided 'as-is'.
"""


@dataclasses.dataclass
class Made:
    """What a package made here holds: its changelog's VERSIONS, in order;
    the Debian architecture, and the processor of the tarball's name, that
    it names; its copyright file; and the TIMES, other than
    SOURCE_DATE_EPOCH, of entries by path."""
    versions: list = dataclasses.field(default_factory=lambda: list(VERSIONS))
    arch: str = 'armhf'
    processor: str = 'armv7l'
    copyright: str = COPYRIGHT
    times: dict = dataclasses.field(default_factory=dict)


def signed(version):
    return datetime.datetime.fromisoformat(DATES[version]).replace(tzinfo=datetime.timezone.utc)


def stage(work, made, files):
    """FILES, by path, in WORK/stage, each file and folder at SOURCE_DATE_EPOCH
    but those that MADE times otherwise."""
    root = work / 'stage'
    for name, content in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_bytes(content.encode() if isinstance(content, str) else content)
    for path in [root, *root.rglob('*')]:
        os.utime(path, (EPOCH, EPOCH))
    for name, time in made.times.items():
        os.utime(root / name, (time, time))
    return root


def deb(work, made):
    log = ''.join(f'dice ({version}-1) unstable; urgency=medium\n\n  * Notes.\n\n'
                  f' -- A <a@dice.test>  {email.utils.format_datetime(signed(version))}\n\n'
                  for version in made.versions)
    root = stage(work, made, {
        'DEBIAN/control': f'Package: dice\nVersion: 1.2.0\nArchitecture: {made.arch}\n'
                          'Maintainer: A <a@dice.test>\nDescription: dice\n rolls dice\n',
        'usr/bin/dice': 'dice\n',
        'usr/share/doc/dice/copyright': made.copyright,
        'usr/share/doc/dice/changelog.Debian.gz': gzip.compress(log.encode(), mtime=0)})
    subprocess.run(['dpkg-deb', '--root-owner-group', '--build', str(root), str(work / 'p.deb')],
                   check=True, capture_output=True, env=AT_EPOCH)
    return work / 'p.deb'


def tgz(work, made):
    top = f'dice-1.2.0-Linux-{made.processor}'
    root = stage(work, made, {f'{top}/bin/dice': 'dice\n'})
    with tarfile.open(work / f'{top}.tar.gz', 'w:gz') as tar:
        tar.add(root / top, top)
    return work / f'{top}.tar.gz'


def zip_file(work, made):
    """A ZIP whose notice quotes the copyright file, as the Windows one does."""
    top = 'dice-1.2.0-win64'
    notice = f'dice.exe holds parts of others\' code.\n\n{made.copyright}'.replace('\n', '\r\n')
    root = stage(work, made, {f'{top}/dice.exe': 'MZ', f'{top}/THIRD-PARTY.txt': notice})
    with zipfile.ZipFile(work / f'{top}.zip', 'w') as archive:
        for path in sorted((root / top).iterdir()):
            time = datetime.datetime.fromtimestamp(path.stat().st_mtime, datetime.timezone.utc)
            archive.writestr(zipfile.ZipInfo(str(path.relative_to(root)), time.timetuple()[:6]),
                             path.read_bytes())
    return work / f'{top}.zip'


MAKERS = {'deb': deb, 'tgz': tgz, 'zip': zip_file}
NO_ZLIB = COPYRIGHT.split('License: Zlib\n')[0]
NO_FILES = COPYRIGHT.split('\n\n', 1)[0] + '\n\nLicense: MIT\n Permission.\n'
# Each fault: its name, the format, what the package holds otherwise, and
# words of what the check must say of it.
FAULTS = [
    ('a file of the deb a second before SOURCE_DATE_EPOCH', 'deb',
     {'times': {'usr/bin/dice': EPOCH - 1}}, './usr/bin/dice has the time'),
    ('a control file of the deb a second before SOURCE_DATE_EPOCH', 'deb',
     {'times': {'DEBIAN/control': EPOCH - 1}}, 'control: ./control has the time'),
    ('a folder of the tarball a second before SOURCE_DATE_EPOCH', 'tgz',
     {'times': {'dice-1.2.0-Linux-armv7l/bin': EPOCH - 1}}, 'armv7l/bin has the time'),
    ('a file of the tarball a second after SOURCE_DATE_EPOCH', 'tgz',
     {'times': {'dice-1.2.0-Linux-armv7l/bin/dice': EPOCH + 1}}, 'bin/dice has the time'),
    ('a file of the ZIP two seconds before SOURCE_DATE_EPOCH', 'zip',
     {'times': {'dice-1.2.0-win64/dice.exe': EPOCH - 2}}, 'dice.exe has the time'),
    ('a deb whose changelog lacks the oldest revision', 'deb', {'versions': VERSIONS[:-1]},
     "its changelog has entries for ['1.2.0-1', '1.1.0-1'], and debian/changelog for"),
    ('a deb whose changelog lacks a revision between others', 'deb',
     {'versions': VERSIONS[::2]}, "its changelog has entries for ['1.2.0-1', '1.0.0-1']"),
    ('a deb whose changelog is oldest first', 'deb', {'versions': VERSIONS[::-1]},
     "its changelog has entries for ['1.0.0-1', '1.1.0-1', '1.2.0-1']"),
    ("a deb of the machine's architecture", 'deb', {'arch': MACHINE},
     f'it is of {MACHINE}, and the build of armhf'),
    ("a tarball of the machine's processor", 'tgz', {'processor': PROCESSOR},
     f'it is of dice-1.2.0-Linux-{PROCESSOR}.tar.gz, and the build of dice-1.2.0-Linux-armv7l'),
    ("a deb's copyright file without the text of a licence that it names", 'deb',
     {'copyright': NO_ZLIB}, 'the paragraph of runtime/* names the licence Zlib'),
    ("a deb's copyright file without a Files paragraph", 'deb', {'copyright': NO_FILES},
     'has no Files paragraph'),
    ("a ZIP's notice without the text of a licence that it names", 'zip',
     {'copyright': NO_ZLIB}, 'the paragraph of runtime/* names the licence Zlib'),
]


class Faults(unittest.TestCase):
    def setUp(self):
        self.top = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.top)
        (self.top / 'CHANGELOG.md').write_text(CHANGELOG)
        (self.top / 'debian').mkdir()
        (self.top / 'debian/changelog').write_text(''.join(
            f'dice ({version}-1) unstable; urgency=medium\n\n  * Notes.\n\n'
            f' -- B <b@dice.test>  {email.utils.format_datetime(signed(version))}\n\n'
            for version in VERSIONS))
        patch = mock.patch.object(package_promises, 'TOP', self.top)
        patch.start()
        self.addCleanup(patch.stop)

    def problems(self, form, made):
        work = Path(tempfile.mkdtemp(dir=self.top))
        package = package_promises.Package(form, MAKERS[form](work, made), BUILD, EPOCH)
        return [problem for _, found in package_promises.findings(package) for problem in found]

    def test_each_fault_is_found_and_the_packages_as_made_have_none(self):
        for form in MAKERS:
            with self.subTest(f'the {form} as made'):
                self.assertEqual(self.problems(form, Made()), [])
        for name, form, holds, said in FAULTS:
            with self.subTest(name):
                found = self.problems(form, Made(**holds))
                self.assertTrue(any(said in problem for problem in found), found)


if __name__ == '__main__':
    unittest.main()
