#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Fails unless PACKAGE, the package of FORMAT (deb, tgz or zip) made
from the build in BUILD_DIR, keeps what every package promises (CHECKS):
every entry of its archives, folders among them, carries SOURCE_DATE_EPOCH
as its time; its changelog has an entry for each release of CHANGELOG.md,
newest first, or, in a deb, for each of debian/changelog; it is of the
architecture that the build is for, as its package.json says, not of the
machine's; and each licence that a Files paragraph of a machine-readable
copyright file in it names has its text in that file.

SOURCE_DATE_EPOCH is the environment's, with which the test made the
package; with --release, the one that the buildinfo of that release's
folder records, for a package that the release made.
Usage: package_promises.py FORMAT PACKAGE BUILD_DIR [--release FOLDER]
"""

import argparse
import datetime
import gzip
import json
import os
import re
import subprocess
import sys
import tarfile
import typing
import zipfile
from pathlib import Path

from debian import changelog, copyright, debfile
from debian.deb822 import Deb822

TOP = Path(__file__).resolve().parent.parent
DOCS = 'usr/share/doc/dice'


def run(*command):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True).stdout


def released():
    """The versions of CHANGELOG.md's releases, newest first: those under a
    heading with a date, not what is unreleased."""
    return re.findall(r'^## \[([^]]+)\] - \d{4}-\d\d-\d\d$',
                      (TOP / 'CHANGELOG.md').read_text(encoding='utf-8'), re.MULTILINE)


def tar_times(tar, where):
    return [(f'{where}{member.name}', member.mtime) for member in tar.getmembers()]


def entry_times(package):
    """The name and time of every entry of PACKAGE's archives, by second
    since 1970; a ZIP's in local time, as ZIP keeps it, as a tuple."""
    if package.form == 'tgz':
        with tarfile.open(package.path) as tar:
            return tar_times(tar, '')
    if package.form == 'zip':
        with zipfile.ZipFile(package.path) as archive:
            return [(info.filename, info.date_time) for info in archive.infolist()]
    deb = debfile.DebFile(str(package.path))
    return ([(member.name, member.mtime) for member in deb.getmembers()]
            + tar_times(deb.control.tgz(), 'control: ')
            + tar_times(deb.data.tgz(), 'data: '))


def times(package):
    """Every entry carries SOURCE_DATE_EPOCH as its time; a ZIP, in UTC, to
    the two seconds that it counts in."""
    wanted = package.epoch
    if package.form == 'zip':
        stamp = datetime.datetime.fromtimestamp(package.epoch, datetime.timezone.utc)
        wanted = stamp.timetuple()[:5] + (stamp.second - stamp.second % 2,)
    found = entry_times(package)
    if not found:
        return ['it has no entries']
    return [f'{name} has the time {time}, not {wanted}' for name, time in found
            if time != wanted]


def debian_versions(text):
    return [str(block.version) for block in changelog.Changelog(text, strict=True)]


def changelog_versions(package):
    """The versions of the Debian package's changelog entries, in its order."""
    return debian_versions(gzip.decompress(debfile.DebFile(str(package.path)).data.get_content(
        f'{DOCS}/changelog.Debian.gz')).decode('utf-8'))


def changelog_entries(package):
    """One entry for each release of CHANGELOG.md, newest first, or in a
    deb, for each entry of debian/changelog, Debian's own record."""
    found = changelog_versions(package)
    if package.form == 'deb':
        wanted = debian_versions((TOP / 'debian/changelog').read_text(encoding='utf-8'))
        return [] if found == wanted else [
            f'its changelog has entries for {found}, and debian/changelog for {wanted}']
    wanted = released()
    return [] if found == wanted else [
        f'its changelog has entries for {found}, and CHANGELOG.md releases {wanted}']


def build_architecture(package):
    """The Debian architecture that the build is for: its DICE_ARCH, or,
    for a native build, the machine's."""
    return package.build['arch'] or run('dpkg-architecture', '-qDEB_HOST_ARCH').strip()


def architecture(package):
    """The architecture that the package names is the build's."""
    build = package.build
    if package.form == 'deb':
        found = debfile.DebFile(str(package.path)).debcontrol()['Architecture']
        wanted = build_architecture(package)
    else:
        found = package.path.name
        wanted = f'dice-{build["version"]}-Linux-{build["processor"]}.tar.gz'
    return [] if found == wanted else [f'it is of {found}, and the build of {wanted}']


def copyright_file(package):
    """The machine-readable copyright file that the package holds: the
    Debian package's, or the passage of the ZIP's notice that quotes the
    mingw-w64 runtime's, from its Format line on."""
    if package.form == 'deb':
        return debfile.DebFile(str(package.path)).data.get_content(
            f'{DOCS}/copyright').decode('utf-8')
    with zipfile.ZipFile(package.path) as archive:
        notice = next(name for name in archive.namelist() if name.endswith('/THIRD-PARTY.txt'))
        text = archive.read(notice).decode('utf-8').replace('\r\n', '\n')
    return text[text.index('Format: '):]


def licence_texts(package):
    """Each licence that a Files paragraph names has its text in the file:
    in a License paragraph of its own, or in the Files paragraph."""
    text = copyright.Copyright(copyright_file(package).splitlines(True), strict=True)
    given = {paragraph.license.synopsis for paragraph in text.all_license_paragraphs()
             if paragraph.license.text.strip()}
    found = []
    for paragraph in text.all_files_paragraphs():
        if paragraph.license.text.strip():
            continue
        # A synopsis names licences joined by "and" and "or"; one "with" an
        # exception has a paragraph of that name, which holds both texts.
        for name in re.split(r'\s*,?\s+(?:and|or)\s+', paragraph.license.synopsis.strip()):
            if name not in given:
                more = len(paragraph.files) - 1
                found.append(f'the paragraph of {paragraph.files[0]}'
                             + (f' and {more} more files' if more else '')
                             + f' names the licence {name}, whose text the file does not hold')
    if not list(text.all_files_paragraphs()):
        found.append('the copyright file has no Files paragraph')
    return found


# Each promise, by name, with the formats that keep it.
CHECKS = [
    ('every entry carries SOURCE_DATE_EPOCH', ('deb', 'tgz', 'zip'), times),
    ("one changelog entry for each release", ('deb',), changelog_entries),
    ("the build's architecture", ('deb', 'tgz'), architecture),
    ('the text of every licence named', ('deb', 'zip'), licence_texts),
]


def findings(package):
    """Each promise that PACKAGE's format keeps, by name, with what breaks it."""
    return [(name, check(package)) for name, formats, check in CHECKS if package.form in formats]


class Package(typing.NamedTuple):
    """The package of FORM (deb, tgz or zip) in PATH, of the build
    whose package.json is BUILD, made at EPOCH."""
    form: str
    path: Path
    build: dict
    epoch: int


def source_date_epoch(release):
    """SOURCE_DATE_EPOCH as the buildinfo in the release's folder RELEASE
    records it, or, without RELEASE, as the environment gives it."""
    if release is None:
        epoch = os.environ.get('SOURCE_DATE_EPOCH', '')
    else:
        buildinfo = list(release.glob('*.buildinfo'))
        if len(buildinfo) != 1:
            sys.exit(f'{sys.argv[0]}: {release} holds {len(buildinfo)} buildinfo files, not one')
        recorded = Deb822(buildinfo[0].read_text(encoding='utf-8')).get('Environment', '')
        found = re.search(r'^ *SOURCE_DATE_EPOCH="([^"]*)"$', recorded, re.MULTILINE)
        epoch = found[1] if found else ''
    if not epoch.isdigit():
        sys.exit(f'{sys.argv[0]}: SOURCE_DATE_EPOCH is "{epoch}", no time to hold the package to')
    return int(epoch)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('format', choices=('deb', 'tgz', 'zip'))
    parser.add_argument('package', type=Path)
    parser.add_argument('build_dir', type=Path)
    parser.add_argument('--release', type=Path,
                        help="the folder of the release that made the package, whose buildinfo "
                        'gives SOURCE_DATE_EPOCH')
    arguments = parser.parse_args()
    build = json.loads((arguments.build_dir / 'package.json').read_text(encoding='utf-8'))
    package = Package(arguments.format, arguments.package, build,
                      source_date_epoch(arguments.release))
    failed = False
    for name, found in findings(package):
        print(f'{package.path.name}: {name}: {"no" if found else "yes"}')
        for problem in found:
            print(f'  {problem}')
        failed = failed or bool(found)
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
