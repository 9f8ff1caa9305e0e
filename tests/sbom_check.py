#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Fails unless the bill of materials of the release in FOLDER lists every
file that SHA256SUMS lists but itself, and no other, each with the checksum
that SHA256SUMS gives (unsummed()); names the commit and the buildinfo of
the release; gives, within the ZIP, each library under the licences that
its notice states; holds the minimum elements that the NTIA asks of one
(problems()); and carries the text of each licence that it names by a
reference of its own, as the release holds it (unheld()). With
--schema, CycloneDX's own validator must also find it valid against the
CycloneDX 1.6 schema (python3-cyclonedx-lib, which Debian 13 has).
"""

import argparse
import datetime
import json
import re
import sys
import urllib.parse
import zipfile
from pathlib import Path


def fail(message):
    sys.exit(f'{sys.argv[0]}: {message}')


def within(components):
    """COMPONENTS and every component within them, each after the one that holds it."""
    for component in components:
        yield component
        yield from within(component.get('components', []))


def parse_url(url):
    """The type, namespace, name, version and qualifiers of the package URL
    URL, each decoded, or None for a URL that is none."""
    found = re.fullmatch(r'pkg:([a-z][a-z0-9.+-]*)/(?:([^/@?#]+)/)?([^/@?#]+)@([^?#]+)'
                         r'(?:\?([^#]*))?', url)
    if not found:
        return None
    kind, namespace, name, version, qualifiers = found.groups()
    pairs = [pair.split('=', 1) for pair in qualifiers.split('&')] if qualifiers else []
    if any(len(pair) != 2 for pair in pairs) or [key for key, _ in pairs] != sorted(
            key for key, _ in pairs):
        return None
    return (kind, urllib.parse.unquote(namespace or ''), urllib.parse.unquote(name),
            urllib.parse.unquote(version),
            {key: urllib.parse.unquote(value) for key, value in pairs})


# The Debian source packages that each library of the bill, by the name
# that ends its bom-ref, is built from.
SOURCES = {'glibc': 'glibc', 'gcc': 'gcc-[0-9]+', 'mingw': 'mingw-w64'}


def quoted(text):
    return urllib.parse.quote(text, safe='.-_~')


def url_problems(bom, distribution, release, sources):
    """What keeps a package URL of BOM from being the one that its
    component must have: dice's names RELEASE, and within a file that
    file's name; a library's, the Debian source package of that library
    that built it, as a source (arch=source), served by DISTRIBUTION; within
    a file that SOURCES names, one of the source packages that it gives by
    name and version."""
    found = []
    root = bom.get('metadata', {}).get('component', {})
    wanted = {root.get('bom-ref'): f'pkg:generic/dice@{quoted(release)}'}
    for file in bom.get('components', []):
        for part in file.get('components', []):
            reference, name, version = part.get('bom-ref'), part.get('name'), part.get('version')
            if part.get('type') == 'application':
                wanted[reference] = (f'pkg:generic/dice@{quoted(release)}'
                                     f'?file_name={quoted(file.get("name", ""))}')
                continue
            if part.get('type') != 'library':
                continue
            library = str(reference).rsplit('#', 1)[-1]
            if not re.fullmatch(SOURCES.get(library, '(?!)'), name or ''):
                found.append(f'{reference} is {name}, which is no Debian source package of '
                             f'{library}, as {SOURCES.get(library, "none known")}')
            given = sources.get(file.get('name'))
            if given is not None and given.get(name) != version:
                found.append(f'{reference} is {name} {version}, and the release names the '
                             f'sources of {file.get("name")}: {given}')
            wanted[reference] = (f'pkg:deb/{distribution.split("-")[0]}/{quoted(name or "")}@'
                                 f'{quoted(version or "")}?arch=source&distro={distribution}')
    for component in [root] + list(within(bom.get('components', []))):
        reference = component.get('bom-ref')
        if reference in wanted and component.get('purl') != wanted[reference]:
            found.append(f'{reference} has the package URL {component.get("purl")}, where it '
                         f'must have {wanted[reference]}')
    return found


def problems(bom, distribution, release, sources=None):
    """What keeps BOM, a bill of materials of RELEASE, the version of dice,
    made on DISTRIBUTION, os-release's ID and VERSION_ID, such as 'debian-12',
    from the minimum elements that the NTIA asks of one: the author and the
    time of the data; each component's supplier, name, version and an
    identifier of its own, a package URL that names it, or a file's
    SHA-256; and what each holds, as dependencies; of its package URLs,
    every Debian package's names the release of Debian that served it, and
    dice's the version released, and each is the one that url_problems
    wants, with SOURCES, by file name, the Debian source packages that the
    release says that the file holds, by name, with their versions; and each
    licence that it names by a reference of its own it defines, with its
    text."""
    found = url_problems(bom, distribution, release, sources or {})
    metadata = bom.get('metadata', {})
    if not any(author.get('name') for author in metadata.get('authors', [])):
        found.append('no author of the data (metadata.authors)')
    try:
        datetime.datetime.strptime(metadata.get('timestamp', ''), '%Y-%m-%dT%H:%M:%SZ')
    except ValueError:
        found.append(f'no time of the data, or not in UTC: {metadata.get("timestamp")}')
    if not metadata.get('supplier', {}).get('name'):
        found.append('no supplier of the release (metadata.supplier)')
    if not any(tool.get('name') and tool.get('version')
               for tool in metadata.get('tools', {}).get('components', [])):
        found.append('no tool that made it, with its version (metadata.tools)')
    root = metadata.get('component', {})
    components = list(within(bom.get('components', [])))
    references = [component.get('bom-ref') for component in [root] + components]
    if None in references or len(set(references)) != len(references):
        found.append('a component without a bom-ref, or two with the same one')
    # A library stands in many files, but each file holds a build of dice of its own.
    urls = [component['purl'] for component in [root] + components
            if component.get('purl', '').startswith('pkg:generic/')]
    if len(set(urls)) != len(urls):
        found.append('two builds of dice with the same package URL')
    for component in [root] + components:
        reference = component.get('bom-ref')
        for element in ('name', 'version'):
            if not component.get(element):
                found.append(f'{reference} has no {element}')
        if not component.get('supplier', {}).get('name'):
            found.append(f'{reference} names no supplier')
        hashes = {entry.get('alg'): entry.get('content') for entry in component.get('hashes', [])}
        if 'purl' not in component and not (component.get('type') == 'file'
                                            and hashes.get('SHA-256')):
            found.append(f'{reference} has no identifier: neither a package URL nor, as a '
                         'file, a SHA-256')
        if 'purl' not in component:
            continue
        parsed = parse_url(component['purl'])
        if parsed is None:
            found.append(f'{reference} has a package URL that is none: {component["purl"]}')
            continue
        kind, namespace, name, version, qualifiers = parsed
        if (name, version) != (component.get('name'), component.get('version')):
            found.append(f'{reference} is {component.get("name")} {component.get("version")}, '
                         f'and its package URL {name} {version}: {component["purl"]}')
        if kind == 'deb':
            if namespace != distribution.split('-')[0] or 'arch' not in qualifiers:
                found.append(f'{reference}: the package URL {component["purl"]} names no '
                             f'architecture, or another distribution than {distribution}')
            if qualifiers.get('distro') != distribution:
                found.append(f'{reference}: the package URL {component["purl"]} does not name '
                             f'the release of Debian that served it, distro={distribution}')
        elif kind != 'generic' or name != 'dice' or version != release:
            found.append(f'{reference}: the package URL {component["purl"]} is neither a Debian '
                         f'package\'s nor dice {release}\'s')

    graph = {}
    for entry in bom.get('dependencies', []):
        if entry.get('ref') in graph:
            found.append(f'the dependencies name {entry.get("ref")} twice')
        graph[entry.get('ref')] = entry.get('dependsOn')
    if graph.get(root.get('bom-ref')) != [file.get('bom-ref')
                                          for file in bom.get('components', [])]:
        found.append(f'the dependencies do not give {root.get("bom-ref")}, the release, as '
                     'made of every file that it lists')
    for component in components:
        reference = component.get('bom-ref')
        held = [part.get('bom-ref') for part in component.get('components', [])]
        if graph.get(reference) != held:
            found.append(f'the dependencies give {reference} as made of {graph.get(reference)}, '
                         f'and it holds {held}')
    unknown = set(graph) - set(references)
    if unknown:
        found.append(f'the dependencies name what the bill does not list: {sorted(unknown)}')

    defined = {}
    named = set()
    for component in [root] + components:
        for choice in component.get('licenses', []) + component.get('evidence', {}).get(
                'licenses', []):
            if 'expression' in choice:
                named |= set(re.findall(r'LicenseRef-[A-Za-z0-9.-]+', choice['expression']))
            elif choice.get('license', {}).get('text', {}).get('content'):
                defined[choice['license'].get('name')] = choice['license']['text']['content']
        if component.get('type') == 'library' and not component.get('licenses'):
            found.append(f'{component.get("bom-ref")} names no licence')
    if named - set(defined):
        found.append(f'no licence of the bill defines {sorted(named - set(defined))}, with '
                     'its text')
    return found


def unsummed(bom, sums):
    """What keeps BOM from listing each file that SUMS, SHA256SUMS's
    checksums by file name, lists, and no other, each with that checksum."""
    listed = {component.get('name'): component for component in bom.get('components', [])
              if component.get('type') == 'file'}
    found = []
    if set(listed) != set(sums):
        found.append(f'it lists files that the release does not have: '
                     f'{sorted(set(listed) - set(sums))}, and leaves out: '
                     f'{sorted(set(sums) - set(listed))}')
    for name in sorted(set(listed) & set(sums)):
        hashes = {entry.get('alg'): entry.get('content')
                  for entry in listed[name].get('hashes', [])}
        if hashes.get('SHA-256') != sums[name]:
            found.append(f'it gives {name} the SHA-256 {hashes.get("SHA-256")}, and SHA256SUMS '
                         f'{sums[name]}')
    return found


def release_texts(notice):
    """The text of each licence that the bill may name by a reference of its
    own, with where the release holds it: the mingw-w64 runtime's copyright
    file, with which NOTICE, the text of the ZIP's notice, ends."""
    texts = {}
    if '\nFormat: ' in notice.replace('\r\n', '\n'):
        # The notice, in Windows text, ends with the file, and one line end.
        text = notice.replace('\r\n', '\n')
        texts['LicenseRef-mingw-w64-copyright'] = (
            text[text.index('\nFormat: ') + 1:].rstrip('\n') + '\n', 'the end of the ZIP\'s notice')
    return texts


def unheld(bom, texts):
    """What keeps each licence that BOM defines by a reference of its own
    (LicenseRef-) from carrying, as plain text, the text that TEXTS, by
    reference, gives as the release holds it."""
    found = []
    root = bom.get('metadata', {}).get('component', {})
    for component in within([root] + bom.get('components', [])):
        for choice in component.get('licenses', []) + component.get('evidence', {}).get(
                'licenses', []):
            licence = choice.get('license', {})
            name = licence.get('name', '')
            if not name.startswith('LicenseRef-'):
                continue
            text = licence.get('text', {})
            if name not in texts:
                found.append(f'{component.get("bom-ref")} defines {name}, whose text the release '
                             'holds nowhere that this check reads')
            elif not text.get('content'):
                found.append(f'{component.get("bom-ref")} defines {name} without its text')
            elif (text.get('contentType'), text.get('encoding'),
                  text.get('content')) != ('text/plain', None, texts[name][0]):
                found.append(f'{component.get("bom-ref")} defines {name} with another text than '
                             f'{texts[name][1]}, or not as plain text')
    return found


# The words by which the notices state each licence that the bill names by
# SPDX's identifier.
STATED = {'GPL-3.0-or-later': 'GNU General Public License, version 3 or later',
          'GCC-exception-3.1': 'GCC Runtime Library Exception, version 3.1'}


def unstated(file, notice):
    """The licences, by SPDX's identifiers, of the libraries within FILE, a
    file of the bill, that NOTICE, the text of the notice that travels with
    them, does not state in the words of STATED; the references of the
    bill's own are defined within it."""
    given = ' '.join(notice.split())
    found = []
    for part in file.get('components', []):
        for choice in part.get('licenses', []) if part.get('type') == 'library' else []:
            for name in re.findall(r'[^\s()]+', choice.get('expression', '')):
                if name in ('AND', 'OR', 'WITH') or name.startswith('LicenseRef-'):
                    continue
                if name not in STATED or STATED[name] not in given:
                    found.append(f'{part.get("bom-ref")} is under {name}, which the notice '
                                 f'beside it does not state')
    return found


def notice_of(path):
    """The text of the notice of others' code in PATH, a ZIP."""
    with zipfile.ZipFile(path) as archive:
        name = next(name for name in archive.namelist() if name.endswith('/THIRD-PARTY.txt'))
        return archive.read(name).decode('utf-8')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('folder', type=Path)
    parser.add_argument('--commit', required=True, help='the hash of the release\'s commit')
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
    wrong = unsummed(bom, sums)
    if wrong:
        fail(f'{found[0].name} does not hold the files of SHA256SUMS:\n  ' + '\n  '.join(wrong))
    listed = {component['name']: component for component in bom.get('components', [])
              if component.get('type') == 'file'}

    properties = {entry['name']: entry['value']
                  for entry in bom['metadata']['component'].get('properties', [])}
    if properties.get('dice:commit') != arguments.commit:
        fail(f'{found[0].name} names the commit {properties.get("dice:commit")}, '
             f'not {arguments.commit}')
    if properties.get('dice:buildinfo') not in sums or not properties['dice:buildinfo'].endswith(
            '.buildinfo'):
        fail(f'{found[0].name} names the buildinfo {properties.get("dice:buildinfo")}, '
             'which is no buildinfo of the release')

    zips = [name for name in listed if name.endswith('-win64.zip')]
    if len(zips) != 1:
        fail(f'{found[0].name} lists {len(zips)} ZIPs for Windows, not one: {zips}')
    # Each licence of the libraries in the ZIP is the one that its notice states.
    for name in zips:
        wrong = unstated(listed[name], notice_of(folder / name))
        if wrong:
            fail(f'{found[0].name} names licences within {name} that its notice does not '
                 'state:\n  ' + '\n  '.join(wrong))

    buildinfo = (folder / properties['dice:buildinfo']).read_text(encoding='utf-8')
    # The buildinfo names the Debian release that made the release.
    origin = re.search(r'^Build-Origin: (\S+)$', buildinfo, re.MULTILINE)
    debian = re.search(r'^X-Dice-Debian-Release: (\S+)', buildinfo, re.MULTILINE)
    version = bom['metadata']['component'].get('version')
    # And the sources of what dice.exe holds.
    using = re.search(r'^X-Dice-Built-Using:((?:\n .*)*)', buildinfo, re.MULTILINE)
    held = dict(re.findall(r'^ (\S+): (.*)$', using[1] if using else '', re.MULTILINE))
    if 'win64' not in held:
        fail(f'{properties["dice:buildinfo"]} names no sources of what {zips[0]} holds, '
             'under win64 in X-Dice-Built-Using')
    sources = {zips[0]: dict(re.findall(r'([^ ,]+) \(= ([^)]+)\)', held['win64']))}
    wrong = problems(bom, f'{origin and origin[1]}-{debian and debian[1]}', version, sources)
    if wrong:
        fail(f'{found[0].name} lacks what the NTIA asks of a bill of materials:\n  '
             + '\n  '.join(wrong))
    wrong = unheld(bom, release_texts(notice_of(folder / zips[0])))
    if wrong:
        fail(f'{found[0].name} does not carry the texts of its licences as the release holds '
             'them:\n  ' + '\n  '.join(wrong))

    if arguments.schema:
        from cyclonedx.schema import SchemaVersion
        from cyclonedx.validation.json import JsonStrictValidator
        error = JsonStrictValidator(SchemaVersion.V1_6).validate_str(text)
        if error is not None:
            fail(f'{found[0].name} is not valid CycloneDX 1.6: {error}')
    print(f'{found[0].name} lists the {len(listed)} files of the release with their checksums, '
          'holds the NTIA\'s minimum elements and the texts of its licences'
          + (', and is valid CycloneDX 1.6' if arguments.schema else ''))


if __name__ == '__main__':
    main()
