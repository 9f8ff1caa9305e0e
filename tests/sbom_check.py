#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Fails unless the bill of materials of the release in FOLDER lists every
file that SHA256SUMS lists but itself, and no other, each with the checksum
that SHA256SUMS gives; names the commit and the buildinfo of the release;
and gives, within the static tarball, glibc at the version given. With
--schema, CycloneDX's own validator must also find it valid against the
CycloneDX 1.6 schema (python3-cyclonedx-lib, which Debian 13 has).
"""

import argparse
import json
import sys
import urllib.parse
from pathlib import Path


def fail(message):
    sys.exit(f'{sys.argv[0]}: {message}')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('folder', type=Path)
    parser.add_argument('--commit', required=True, help='the hash of the release\'s commit')
    parser.add_argument('--static-tarball', required=True, help='the name of the static tarball')
    parser.add_argument('--glibc', required=True,
                        help='the version of the Debian source package of the glibc that the '
                        'static dice links')
    parser.add_argument('--schema', action='store_true',
                        help='validate it with CycloneDX\'s validator, too')
    arguments = parser.parse_args()
    folder = arguments.folder
    found = list(folder.glob('*.cdx.json'))
    if len(found) != 1:
        fail(f'{folder} holds {len(found)} bills of materials (*.cdx.json), not one')
    text = found[0].read_text(encoding='utf-8')
    bom = json.loads(text)

    sums = {}
    for line in (folder / 'SHA256SUMS').read_text(encoding='utf-8').splitlines():
        checksum, name = line.split('  ', 1)
        sums[name] = checksum
    sums.pop(found[0].name, None)
    listed = {component['name']: component for component in bom.get('components', [])
              if component.get('type') == 'file'}
    if set(listed) != set(sums):
        fail(f'{found[0].name} lists files that the release does not have: '
             f'{sorted(set(listed) - set(sums))}, and leaves out: '
             f'{sorted(set(sums) - set(listed))}')
    for name, component in listed.items():
        hashes = {entry['alg']: entry['content'] for entry in component.get('hashes', [])}
        if hashes.get('SHA-256') != sums[name]:
            fail(f'{found[0].name} gives {name} the SHA-256 {hashes.get("SHA-256")}, and '
                 f'SHA256SUMS {sums[name]}')

    properties = {entry['name']: entry['value']
                  for entry in bom['metadata']['component'].get('properties', [])}
    if properties.get('dice:commit') != arguments.commit:
        fail(f'{found[0].name} names the commit {properties.get("dice:commit")}, '
             f'not {arguments.commit}')
    if properties.get('dice:buildinfo') not in sums or not properties['dice:buildinfo'].endswith(
            '.buildinfo'):
        fail(f'{found[0].name} names the buildinfo {properties.get("dice:buildinfo")}, '
             'which is no buildinfo of the release')

    static = listed.get(arguments.static_tarball)
    if static is None:
        fail(f'{found[0].name} lists no {arguments.static_tarball}')
    glibc = [part for part in static.get('components', []) if part.get('name') == 'glibc']
    wanted = urllib.parse.quote(arguments.glibc, safe='.-_~')
    if len(glibc) != 1 or glibc[0].get('version') != arguments.glibc or not glibc[0].get(
            'purl', '').startswith(f'pkg:deb/debian/glibc@{wanted}?'):
        fail(f'{found[0].name} does not give glibc {arguments.glibc} within '
             f'{arguments.static_tarball}: {glibc}')

    if arguments.schema:
        from cyclonedx.schema import SchemaVersion
        from cyclonedx.validation.json import JsonStrictValidator
        error = JsonStrictValidator(SchemaVersion.V1_6).validate_str(text)
        if error is not None:
            fail(f'{found[0].name} is not valid CycloneDX 1.6: {error}')
    print(f'{found[0].name} lists the {len(listed)} files of the release with their checksums'
          + (', and is valid CycloneDX 1.6' if arguments.schema else ''))


if __name__ == '__main__':
    main()
