#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""A table of the dates that the tools and the build read off a CHANGELOG.md
whose releases each have a day of their own, or set in a Debian changelog:
the packages' changelogs, made after the newest release's day, before it,
or at no time; the release's date, which the release holds to today; and
the manual page's date."""

import datetime
import email.utils
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path
from unittest import mock

from debian import changelog as debian_changelog

sys.dont_write_bytecode = True
TOP = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOP / 'tools'))
from dicepkg import Refusal, changelog, release  # noqa: E402

CHANGELOG = """# Changelog

## [Unreleased]

- Next.

## [1.2.0] - 2026-12-15

- Third.

## [1.1.0] - 2026-12-10

- Second.

## [1.0.0] - 2026-12-01

- First.
"""
UTC = datetime.timezone.utc
AFTER = datetime.datetime(2026, 12, 16, 9, 30, tzinfo=UTC)
BEFORE = datetime.datetime(2026, 12, 14, 9, 30, tzinfo=UTC)
MIDNIGHTS = {version: datetime.datetime(2026, 12, day, tzinfo=UTC)
             for version, day in (('1.2.0', 15), ('1.1.0', 10), ('1.0.0', 1))}
PACKAGER = 'A <a@dice.test>'
DEBIAN = """dice (1.2.0-1) unstable; urgency=medium

  * New upstream release.

 -- B <b@dice.test>  Tue, 15 Dec 2026 00:00:00 +0000

dice (1.1.0-2) unstable; urgency=medium

  * Initial release.

 -- C <c@dice.test>  Thu, 10 Dec 2026 00:00:00 +0000
"""


def debian(made):
    """Each entry of the Debian changelog above signed at MADE, or at no
    time, as (version, time signed, signer)."""
    text = changelog.debian(DEBIAN, PACKAGER, '1.2.0', made and int(made.timestamp()))
    return [(str(block.version), email.utils.parsedate_to_datetime(block.date), block.author)
            for block in debian_changelog.Changelog(text, strict=True)]


def rpm(made):
    """Each entry of the RPM's %changelog made at MADE, as (version, day signed)."""
    text = changelog.rpm(PACKAGER, '1.2.0', int(made.timestamp()))
    return [(line.rsplit(' - ', 1)[1].removesuffix('-1'),
             datetime.datetime.strptime(' '.join(line.split()[1:5]), '%a %b %d %Y').date())
            for line in text.splitlines() if line.startswith('* ')]


def refusal(call):
    try:
        call()
    except Refusal as refused:
        return str(refused)
    return None


def page_date(work):
    """The manual page's date, as the build reads it off CHANGELOG.md in WORK."""
    script = work / 'date.cmake'
    script.write_text(f'include("{TOP}/cmake/DicePageDate.cmake")\n'
                      f'dice_page_date("{work}/CHANGELOG.md" date)\n'
                      'message(STATUS "${date}")\n')
    return subprocess.run(['cmake', '-P', str(script)], check=True, capture_output=True,
                          text=True).stdout.strip().removeprefix('-- ')


# Each date: its name, what reads it off CHANGELOG.md in the folder WORK,
# and what it must be.
DATES = [
    ("the Debian changelog's, signed after the newest release's day", lambda work: debian(AFTER),
     [('1.2.0-1', AFTER, PACKAGER), ('1.1.0-2', MIDNIGHTS['1.1.0'], 'C <c@dice.test>')]),
    ("the Debian changelog's, signed at no time", lambda work: debian(None),
     [('1.2.0-1', MIDNIGHTS['1.2.0'], PACKAGER),
      ('1.1.0-2', MIDNIGHTS['1.1.0'], 'C <c@dice.test>')]),
    ("the RPM changelog's, made after the newest release's day", lambda work: rpm(AFTER),
     [('1.2.0', AFTER.date()), ('1.1.0', datetime.date(2026, 12, 10)),
      ('1.0.0', datetime.date(2026, 12, 1))]),
    ("the RPM changelog's, made before the newest release's day", lambda work: rpm(BEFORE),
     [(version, time.date()) for version, time in MIDNIGHTS.items()]),
    ("the release's", lambda work: changelog.newest('1.2.0').date, datetime.date(2026, 12, 15)),
    ("the release's, on the day before", lambda work: refusal(
        lambda: release.check_date('1.2.0', datetime.date(2026, 12, 14))),
     'CHANGELOG.md dates 1.2.0 on 2026-12-15, after today, 2026-12-14'),
    ("the release's, on its day", lambda work: refusal(
        lambda: release.check_date('1.2.0', datetime.date(2026, 12, 15))), None),
    ("the manual page's", page_date, 'December 15, 2026'),
]


class Dates(unittest.TestCase):
    def test_each_date_is_the_release_it_belongs_to(self):
        with tempfile.TemporaryDirectory() as top, mock.patch.object(changelog, 'TOP', Path(top)):
            work = Path(top)
            (work / 'CHANGELOG.md').write_text(CHANGELOG)
            for name, read, wanted in DATES:
                with self.subTest(name):
                    self.assertEqual(read(work), wanted)


if __name__ == '__main__':
    unittest.main()
