# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The release's bill of materials, in CycloneDX 1.6 JSON: each file with
its SHA-256, and within it dice and each library of notices.contents, by the
Debian source package that Debian's security data names. Its time is the
release's and its serial number is made of the version and commit, so that
the same release gives the same bytes."""

import datetime
import email.utils
import hashlib
import json
import re
import urllib.parse
import uuid


def dice(version, licence, reference, publisher, file=None):
    return {'type': 'application', 'bom-ref': reference, 'supplier': publisher,
            'name': 'dice', 'version': version, 'licenses': [{'expression': licence}],
            'purl': f'pkg:generic/dice@{version}' + (
                f'?file_name={urllib.parse.quote(file, safe=".-_~")}' if file else '')}


def library(system, library, reference, description):
    """LIBRARY, one of notices.contents's, as a component: its Debian source
    package, by the package URL that scanners match it by, with its licence,
    and as evidence, which unlike the expression takes a text, each
    LicenseRef- of that licence with its whole text."""
    component = {'type': 'library', 'bom-ref': reference,
                 'supplier': {'name': system['NAME'], 'url': [system['HOME_URL']]},
                 'name': library['origin'], 'version': library['source'],
                 'description': description, 'licenses': [{'expression': library['licence']}]}
    defined = sorted(set(re.findall(r'LicenseRef-[A-Za-z0-9.-]+', library['licence'])))
    if defined:
        component['evidence'] = {'licenses': [
            {'license': {'name': name, 'text': {'contentType': 'text/plain',
                                                'content': library['texts'][name]}}}
            for name in defined]}
    component['purl'] = (f'pkg:deb/{system["ID"]}/{library["origin"]}@'
                         f'{urllib.parse.quote(library["source"], safe=".-_~")}'
                         f'?arch=source&distro={system["ID"]}-{system["VERSION_ID"]}')
    return component


def dependencies(components):
    """What each of COMPONENTS, and each component within them, holds."""
    graph = []
    for component in components:
        within = component.get('components', [])
        graph.append({'ref': component['bom-ref'],
                      'dependsOn': [part['bom-ref'] for part in within]})
        graph += dependencies(within)
    return graph


def bill(release, version, commit, time, licence, files, system, publisher, buildinfo):
    """The bill of materials, as JSON text, of the release in RELEASE, made
    from COMMIT at TIME (seconds since 1970) on SYSTEM by PUBLISHER, 'NAME
    <ADDRESS>'. FILES gives, by name, what each file holds: 'dice' for
    dice's code alone; a dict of notices.contents's libraries beside it; or
    None for no code."""
    name, address = email.utils.parseaddr(publisher)
    publisher = {'name': name, 'contact': [{'name': name, 'email': address}]}
    components = []
    for file, holds in sorted(files.items()):
        component = {'type': 'file', 'bom-ref': file, 'supplier': publisher, 'name': file,
                     'version': version,
                     'hashes': [{'alg': 'SHA-256', 'content': hashlib.sha256(
                         (release / file).read_bytes()).hexdigest()}]}
        if holds:
            libraries = holds.items() if isinstance(holds, dict) else []
            component['components'] = [dice(version, licence, f'{file}#dice', publisher, file)] + [
                library(system, described, f'{file}#{key}',
                        f'{described["holds"]}, of the Debian package {described["package"]} '
                        f'{described["version"]}')
                for key, described in sorted(libraries)]
        components.append(component)
    time = datetime.datetime.fromtimestamp(int(time), datetime.timezone.utc)
    root = dict(dice(version, licence, 'dice', publisher), properties=[
        {'name': 'dice:commit', 'value': commit},
        {'name': 'dice:buildinfo', 'value': buildinfo}])
    document = {
        '$schema': 'http://cyclonedx.org/schema/bom-1.6.schema.json',
        'bomFormat': 'CycloneDX',
        'specVersion': '1.6',
        'serialNumber': uuid.uuid5(uuid.NAMESPACE_URL, f'dice {version} {commit}').urn,
        'version': 1,
        'metadata': {
            'timestamp': time.strftime('%Y-%m-%dT%H:%M:%SZ'),
            'tools': {'components': [{'type': 'application', 'supplier': publisher,
                                      'group': 'dice', 'name': 'tools/release.py',
                                      'version': version}]},
            'authors': publisher['contact'],
            'supplier': publisher,
            'component': root,
        },
        'components': components,
        'dependencies': [{'ref': 'dice', 'dependsOn': [file['bom-ref'] for file in components]}]
        + dependencies(components),
    }
    # Without spaces, as machines read it; jq . lays it out for people.
    return json.dumps(document, separators=(',', ':'), ensure_ascii=False) + '\n'
