# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""CHANGELOG.md's releases, the RPM's changelog made of them, and Debian's
changelog signed by whoever makes the packages."""

import dataclasses
import datetime
import email.utils
import os
import re

from debian import changelog

from dicepkg import TOP, Refusal


@dataclasses.dataclass(frozen=True)
class Release:
    version: str
    date: datetime.date
    lines: list


def releases():
    """CHANGELOG.md's releases, newest first."""
    heading = re.compile(r'## \[([^]]+)\] - (\d{4}-\d\d-\d\d)')
    found = []
    current = None
    for line in (TOP / 'CHANGELOG.md').read_text(encoding='utf-8').splitlines():
        if line.startswith('## '):
            match = heading.fullmatch(line)
            current = None
            if match:
                current = Release(match[1], datetime.date.fromisoformat(match[2]), [])
                found.append(current)
        elif current and line:
            current.lines.append(line)
    return found


def newest(version):
    """CHANGELOG.md's newest release, which must be VERSION."""
    found = releases()
    if not found or found[0].version != version:
        raise Refusal(f"CHANGELOG.md's newest release is not {version}: add its notes there first")
    return found[0]


def maintainer():
    """'NAME <ADDRESS>' from DEBFULLNAME and DEBEMAIL, as Debian's tools read them."""
    name = os.environ.get('DEBFULLNAME', '')
    address = os.environ.get('DEBEMAIL', '')
    wrong = []
    if not name:
        wrong.append('DEBFULLNAME is unset or empty: set it to your name.')
    elif re.search(r'[<>\n]', name):
        wrong.append(f'DEBFULLNAME is "{name}": a name holds no < > or line end.')
    if not address:
        wrong.append('DEBEMAIL is unset or empty: set it to your e-mail address.')
    elif not re.fullmatch(r'[^ <>@\n]+@[^ <>@.\n]+(\.[^ <>@.\n]+)+', address):
        wrong.append(f'DEBEMAIL is "{address}", which is no e-mail address: it takes '
                     'the form user@host.domain, without a name or < >.')
    if wrong:
        raise Refusal('The packages name whoever makes them as their maintainer:\n  '
                      + '\n  '.join(wrong))
    return f'{name} <{address}>'


def debian_log(text, version):
    """TEXT, a Debian changelog, whose newest entry must be of VERSION."""
    log = changelog.Changelog(text, strict=True)
    if not len(log) or log[0].version.upstream_version != version:
        found = log[0].version if len(log) else 'no entry'
        raise Refusal(f"debian/changelog's newest entry is {found}, not of {version}: add one, "
                      f'as PUBLISHING.md says: dch -v {version}-1 "New upstream release."')
    return log


def debian(text, packager, version, newest_time):
    """TEXT, the Debian changelog, its newest entry signed by PACKAGER, as dch
    --release signs it, at NEWEST_TIME (seconds since 1970) where given."""
    log = debian_log(text, version)
    log[0].author = packager
    if newest_time is not None:
        log[0].date = email.utils.format_datetime(
            datetime.datetime.fromtimestamp(int(newest_time), datetime.timezone.utc))
    return str(log).rstrip('\n') + '\n'


def rpm(packager, version, newest_time):
    """The RPM's %changelog, newest first, signed by PACKAGER, each release at
    midnight UTC of its date, or the newest at NEWEST_TIME (seconds since
    1970) where that is later, so that it comes after one made the same day."""
    notes = releases()
    newest(version)
    entries = []
    for release in notes:
        signed = datetime.datetime.combine(release.date, datetime.time(), datetime.timezone.utc)
        if release is notes[0] and newest_time is not None:
            signed = max(signed, datetime.datetime.fromtimestamp(int(newest_time),
                                                                 datetime.timezone.utc))
        entries.append(f'* {signed:%a %b %d %Y} {packager} - {release.version}-1\n' + ''.join(
            f'- {line[4:]}:\n' if line.startswith('### ') else
            f'  - {line[2:]}\n' if line.startswith('- ') else f'    {line.strip()}\n'
            for line in release.lines))
    return '\n'.join(entries)
