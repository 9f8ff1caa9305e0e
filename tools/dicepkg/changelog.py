# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""CHANGELOG.md's releases, in "Keep a Changelog" layout, the RPM's
changelog made from them, Debian's signed, and whoever signs those."""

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


def entries(version, newest_time):
    """Each release, oldest first, as (release, time signed, lines), its
    lines laid out as the RPM's %changelog has them: signed at midnight
    UTC of its date, or the newest at NEWEST_TIME (seconds since 1970) where
    that is later, so that a release made on the day of the one before it
    is dated after it. CHANGELOG.md's newest release must be VERSION."""
    notes = releases()
    newest(version)
    section, item, more = '- {}:', '  - {}', '    {}'
    for number, release in enumerate(reversed(notes)):
        signed = datetime.datetime.combine(release.date, datetime.time(), datetime.timezone.utc)
        if number == len(notes) - 1 and newest_time is not None:
            signed = max(signed, datetime.datetime.fromtimestamp(int(newest_time),
                                                                 datetime.timezone.utc))
        lines = [section.format(line[4:]) if line.startswith('### ') else
                 item.format(line[2:]) if line.startswith('- ') else more.format(line.strip())
                 for line in release.lines]
        yield release, signed, lines


def debian_log(text, version):
    """TEXT, a Debian changelog, whose newest entry must be of the upstream
    VERSION."""
    log = changelog.Changelog(text, strict=True)
    if not len(log) or log[0].version.upstream_version != version:
        found = log[0].version if len(log) else 'no entry'
        raise Refusal(f"debian/changelog's newest entry is {found}, not of {version}: add one, "
                      f'as PUBLISHING.md says: dch -v {version}-1 "New upstream release."')
    return log


def debian(text, packager, version, newest_time):
    """TEXT, the Debian changelog as committed, its newest entry, which must
    be of VERSION, signed by PACKAGER, who makes the package, as dch
    --release signs it: at NEWEST_TIME (seconds since 1970), where given.
    The older entries stand as they were released."""
    log = debian_log(text, version)
    log[0].author = packager
    if newest_time is not None:
        log[0].date = email.utils.format_datetime(
            datetime.datetime.fromtimestamp(int(newest_time), datetime.timezone.utc))
    return str(log).rstrip('\n') + '\n'


def rpm(packager, version, newest_time):
    """The RPM's %changelog, newest first, signed by PACKAGER."""
    return '\n'.join(reversed([
        f'* {signed:%a %b %d %Y} {packager} - {release.version}-1\n'
        + ''.join(f'{line}\n' for line in lines)
        for release, signed, lines in entries(version, newest_time)]))
