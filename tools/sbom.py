# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The bill of materials of a release, in CycloneDX 1.6 JSON: each file of
the release as a component, with its SHA-256, and within it dice and what
the file holds of others' code, as package.contents gives it: each library
with the version and the package URL of the Debian source package that it
was built from, which Debian's security data names, and its licence as an
SPDX expression. The same release gives the same bytes: the time is the
release's, and the serial number is made from its version and commit.
"""

import datetime
import hashlib
import json
import urllib.parse
import uuid


def package_url(name, version, arch):
    """The package URL of the Debian package NAME of VERSION and ARCH."""
    return (f'pkg:deb/debian/{name}@{urllib.parse.quote(version, safe=".-_~")}'
            f'?arch={arch}')


def dice(version, licence, reference):
    return {'type': 'application', 'bom-ref': reference, 'name': 'dice', 'version': version,
            'licenses': [{'expression': licence}]}


def library(library, reference, description, licence=None):
    """LIBRARY, one of package.contents's, as a component: its Debian source
    package, with DESCRIPTION and, where given, LICENCE."""
    component = {'type': 'library', 'bom-ref': reference, 'name': library['origin'],
                 'version': library['source'], 'description': description}
    if licence:
        component['licenses'] = [{'expression': licence}]
    component['purl'] = package_url(library['origin'], library['source'], 'source')
    return component


def bill(release, version, commit, licence, files):
    """The bill of materials, as JSON text, of the release of VERSION of dice
    made from COMMIT (its 'hash' and 'time'), whose folder is RELEASE, in
    which dice's own code is under LICENCE, an SPDX expression. FILES gives,
    by name, what each file of the release holds: 'dice' for dice's code
    alone, built or as source; a dict of package.contents's libraries
    beside dice's code; a tuple ('source', LIBRARY) for the source of one
    of those libraries; or None for a file that holds no code."""
    components = []
    for name, holds in sorted(files.items()):
        component = {'type': 'file', 'bom-ref': name, 'name': name,
                     'hashes': [{'alg': 'SHA-256', 'content': hashlib.sha256(
                         (release / name).read_bytes()).hexdigest()}]}
        if holds == 'dice':
            component['components'] = [dice(version, licence, f'{name}#dice')]
        elif isinstance(holds, dict):
            component['components'] = [dice(version, licence, f'{name}#dice')] + [
                library(described, f'{name}#{key}',
                        f'{described["holds"]}, of the Debian package {described["package"]} '
                        f'{described["version"]}', described['licence'])
                for key, described in sorted(holds.items())]
        elif holds is not None:
            # Its licences are many, as its own copyright file gives them.
            component['components'] = [library(
                holds[1], f'{name}#{holds[1]["origin"]}',
                'its source, with the changes that Debian built it with')]
        components.append(component)
    time = datetime.datetime.fromtimestamp(int(commit['time']), datetime.timezone.utc)
    document = {
        '$schema': 'http://cyclonedx.org/schema/bom-1.6.schema.json',
        'bomFormat': 'CycloneDX',
        'specVersion': '1.6',
        'serialNumber': uuid.uuid5(uuid.NAMESPACE_URL, f'dice {version} {commit["hash"]}').urn,
        'version': 1,
        'metadata': {
            'timestamp': time.strftime('%Y-%m-%dT%H:%M:%SZ'),
            'component': dict(dice(version, licence, 'dice'), properties=[
                {'name': 'dice:commit', 'value': commit['hash']},
                {'name': 'dice:buildinfo', 'value': f'dice-{version}.buildinfo'}]),
        },
        'components': components,
    }
    return json.dumps(document, indent=2, ensure_ascii=False) + '\n'
