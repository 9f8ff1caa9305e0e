# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The project's OpenPGP keys, which sign the releases and the
repositories: those that sign, checked before they do, and the keyring
package that brings them to users."""

import filecmp
import math
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from debian import changelog

from dicepkg import TOP, Refusal, invented_address, run

# The public halves of the project's keys: users check their fingerprints
# against the page beside the repository, not against what serves them.
ARCHIVE_KEY = TOP / 'keys/dice-archive.asc'
KEYRING = 'dice-archive-keyring'
# A key is refused this many days before it expires, and named from WARN_DAYS
# on: users must have had time to take the keyring package that extends it.
REFUSE_DAYS = 30
WARN_DAYS = 90


def colons(*arguments):
    """gpg's colon listing with ARGUMENTS, each line as its fields."""
    return [line.split(':') for line in run('gpg', '--batch', '--with-colons', *arguments,
                                            stderr=subprocess.DEVNULL).splitlines()]


def grouped(records):
    """For each primary key of RECORDS, its key and subkeys, each as (its
    fields, its fingerprint), which gpg lists on the line after it."""
    keys = []
    for record, following in zip(records, records[1:]):
        if record[0] in ('pub', 'sec'):
            keys.append([])
        if record[0] in ('pub', 'sub', 'sec', 'ssb'):
            keys[-1].append((record, following[9]))
    return keys


def expiry(fields):
    """When the key of FIELDS expires, in seconds since 1970: maybe never."""
    return int(fields[6]) if fields[6] else math.inf


def signing():
    """The project's current keys, those of keys/dice-archive.asc but those
    revoked, each primary fingerprint with those of its signing keys, each
    of which signs, so that a client that knows any of them goes on; checked
    before anything is written, asking no password."""
    name = ARCHIVE_KEY.relative_to(TOP)
    if not ARCHIVE_KEY.is_file():
        raise Refusal(f'The project has no key, {name}, which users check the releases and the '
                      'repository with: commit the public half of your OpenPGP key there first, '
                      'as PUBLISHING.md shows')
    records = colons('--show-keys', str(ARCHIVE_KEY))
    for fields in records:
        if fields[0] == 'uid' and invented_address(fields[9]):
            raise Refusal(f'{name}: the user ID "{fields[9]}" is in '
                          f'{invented_address(fields[9])}, a domain kept for examples, where no '
                          'mail reaches anyone: make the key under your own address, as '
                          'PUBLISHING.md says')
    now = time.time()
    found = {}
    for key in grouped(records):
        primary = key[0][1]
        if key[0][0][1] == 'r':
            # Retired: kept in the keyring, so that every client that
            # holds it knows that the key signs nothing.
            continue
        signing = [(expiry(fields), fingerprint) for fields, fingerprint in key
                   if 's' in fields[11] and fields[1] not in ('e', 'r')]
        if key[0][0][1] == 'e' or not signing:
            raise Refusal(f'{name}: key {primary} is expired, or has no signing key left: '
                          'revoke it, as PUBLISHING.md says')
        # It signs until the last of its signing keys expires, or itself.
        ends = min(expiry(key[0][0]), max(end for end, _ in signing))
        if ends == math.inf:
            raise Refusal(f'{name}: key {primary} never expires: give its signing key an '
                          'expiry, as PUBLISHING.md says')
        days = (ends - now) // 86400
        if days < REFUSE_DAYS:
            raise Refusal(f'{name}: key {primary} signs no more in {max(days, 0):.0f} days, '
                          f'less than {REFUSE_DAYS}: extend its expiry, or rotate it, and '
                          'publish the new keyring package first, as PUBLISHING.md says')
        if days < WARN_DAYS:
            print(f'{sys.argv[0]}: {name}: key {primary} signs no more in {days:.0f} days, '
                  f'and is refused from {REFUSE_DAYS}: extend its expiry, or rotate it',
                  file=sys.stderr)
        try:
            # A secret half that is here, or on a card, whose public half, as
            # this gpg holds it, has not expired.
            held = {fingerprint for secret in grouped(colons('--list-secret-keys', primary))
                    for fields, fingerprint in secret
                    if fields[14] not in ('', '#') and fields[1] not in ('e', 'r')}
        except subprocess.CalledProcessError:
            held = set()
        for _, fingerprint in signing:
            if fingerprint not in held:
                raise Refusal(f'gpg holds no secret half of the signing key {fingerprint} of '
                              f'{primary}, a key of {name}, that it can use: each of them '
                              f'signs. Where its expiry was extended, gpg --import {name}')
        found[primary] = [fingerprint for _, fingerprint in signing]
    if not found:
        raise Refusal(f'{name} holds no key that is not revoked')
    return found


def last_signed():
    """The time of the newest key or signature of keys/dice-archive.asc:
    no earlier does gpg take its keys as they are there."""
    return max(int(fields[5]) for fields in colons('--show-keys', '--with-sig-list',
                                                   str(ARCHIVE_KEY))
               if fields[0] in ('pub', 'sub', 'sig') and fields[5])


def keyring(pool):
    """The keyring package of keys/dice-archive.asc, and its source package,
    in the folder POOL, where its version is new: version N for the Nth
    commit that changed the file, whose subjects, by their authors, are its
    changelog. A version that stands there already must hold the same keys."""
    name = str(ARCHIVE_KEY.relative_to(TOP))
    try:
        changed = run('git', '-C', str(TOP), 'status', '--porcelain', '--', name)
        history = run('git', '-C', str(TOP), 'log', '--format=%an <%ae>%x00%aD%x00%s', '--',
                      name).splitlines()
    except (OSError, subprocess.CalledProcessError) as failure:
        raise Refusal(f'the keyring package is made from the history of {name}, which only a '
                      f'git clone of the project holds: {failure}') from failure
    if changed or not history:
        raise Refusal(f'{name} is not committed as it is: the keyring package is made of its '
                      'commits, one version each')
    deb = pool / f'{KEYRING}_{len(history)}_all.deb'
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
            author, date, subject = entry.split('\0')
            log.new_block(package=KEYRING, version=str(version), distributions='unstable',
                          urgency='medium', author=author, date=date,
                          changes=['', f'  * {subject}', ''])
        (tree / 'debian/changelog').write_text(str(log), encoding='utf-8')
        control = tree / 'debian/control'
        newest = history[0].split('\0')[0]
        control.write_text(control.read_text(encoding='utf-8').replace(
            '\nSection:', f'\nMaintainer: {newest}\nSection:', 1), encoding='utf-8')
        run('dpkg-buildpackage', '--build=source,all', '-us', '-uc', cwd=tree)
        deb.parent.mkdir(parents=True, exist_ok=True)
        # The package goes in last: the test above takes it for all three.
        for name in (f'{KEYRING}_{len(history)}.tar.xz', f'{KEYRING}_{len(history)}.dsc',
                     deb.name):
            shutil.copyfile(Path(work, name), pool / name)
