# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""What dice holds of others' code, read off its link map: which Debian
package each object came from, and built from which source."""

import os
import re
import subprocess
from pathlib import Path

from dicepkg import Refusal

# What each kind of build may hold of others' code, by the notices' name
# for it, and its source package's; GCC last, as origin() asks.
LIBRARIES = {'Linux': {'glibc': 'glibc', 'gcc': 'gcc-[0-9]+'},
             'Windows': {'mingw': 'mingw-w64', 'gcc': 'gcc-[0-9]+'}}
# The licence of what a program holds of each library, as an SPDX expression;
# mingw-w64's terms, which SPDX has no name for, are its whole copyright file.
LICENCES = {'glibc': 'LGPL-2.1-or-later', 'gcc': 'GPL-3.0-or-later WITH GCC-exception-3.1',
            'mingw': 'LicenseRef-mingw-w64-copyright'}


def inputs(link_map):
    """The object files, as (path, None), and archive members, as (archive,
    member), that GNU ld's LINK_MAP names as linked in, in its order. Only
    the words LOAD are read, as ld writes the headings in the locale's language."""
    taken = []
    for line in Path(link_map).read_text(encoding='utf-8', errors='replace').splitlines():
        # A member taken stands at the start of a line of its own section.
        member = re.match(r'(\S+\.a)\(([^)]+)\)', line)
        if member:
            taken.append((member[1], member[2]))
        elif re.match(r'LOAD \S+\.(o|obj)$', line):
            taken.append((line[5:], None))
    return list(dict.fromkeys(taken))


def owning_package(path):
    """The package that holds PATH, or None. On a merged /usr, dpkg may know
    a file of /usr by its older path."""
    path = Path(path)
    if not path.is_absolute() or not path.exists():
        return None
    path = path.resolve()
    for candidate in (str(path), re.sub('^/usr/', '/', str(path))):
        owner = subprocess.run(['dpkg-query', '-S', candidate], capture_output=True, text=True,
                               env=dict(os.environ, LC_ALL='C'))
        found = re.match(r'([^ ,]+): ', owner.stdout)
        if owner.returncode == 0 and found:
            return found[1]
    return None


def origin(package, libraries):
    """The library of LIBRARIES whose source pattern matches PACKAGE's source,
    with the package's and its source's names and versions; or None. A cross
    package names its sources in Built-Using, among them the compiler's: the
    first library of LIBRARIES that any matches wins, so GCC only where no
    other does."""
    fields = subprocess.run(['dpkg-query', '-W', '-f=${Version}\n${source:Package} '
                             '(${source:Version})\n${Built-Using}', package],
                            check=True, stdout=subprocess.PIPE, text=True).stdout
    version, source, built_using = fields.split('\n')
    built_using = built_using.replace('=', '').split(', ')
    for library, candidate in [(library, source) for library in libraries] + [
            (library, candidate) for library in libraries for candidate in built_using]:
        found = re.fullmatch(rf'({libraries[library]}) \( *([^ )]+)\)', candidate)
        if found:
            upstream = re.sub('-[^-]*$', '', re.sub('^[0-9]+:', '', found[2]))
            return library, {'package': package, 'version': version,
                             'copyright': Path('/usr/share/doc', package.split(':')[0],
                                               'copyright'),
                             'origin': found[1], 'source': found[2], 'upstream': upstream}
    return None


def holdings(build, link_map):
    """What BUILD's program holds of others' code, by library: origin()'s
    answer, and under 'inputs' the objects that came from it. Refuses an
    object of no package, or of a library that the notices do not name, and
    a map without the C runtime, as one that GNU ld did not write."""
    libraries = LIBRARIES[build.system]
    found = {}
    packages = {}
    for path, member in inputs(link_map):
        # ld names the build's own objects relative to the build's folder.
        if (Path(build.dir) / path).resolve().is_relative_to(Path(build.dir).resolve()):
            continue
        if path not in packages:
            package = owning_package(path)
            if package is None:
                raise Refusal(f'{link_map} names {path}, which no package holds')
            packages[path] = origin(package, libraries)
            if packages[path] is None:
                raise Refusal(f'{link_map} names {path}, of the package {package}, which is '
                              f'none of {", ".join(libraries.values())}')
        library, where = packages[path]
        held = found.setdefault(library, dict(where, inputs=[]))
        if held['package'] != where['package']:
            raise Refusal(f'{link_map} names objects of both {held["package"]} and '
                          f'{where["package"]} as {library}')
        held['inputs'].append((path, member))
    runtime = next(iter(libraries))
    if runtime not in found:
        raise Refusal(f'{link_map} names no object of {libraries[runtime]}, which every program '
                      'links: it is no link map that GNU ld wrote, or not of this program')
    return found
