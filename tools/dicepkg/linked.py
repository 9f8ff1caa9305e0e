# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""What a program of dice holds of others' code, as the link map that the
build writes beside it names every object that went in: which Debian
package each came from, and built from which source.
"""

import os
import re
import subprocess
from pathlib import Path

from dicepkg import Refusal

# What each kind of build may hold of others' code, by the name that the
# notices' templates give it, and the source package that it comes from;
# GCC last, as origin() asks.
LIBRARIES = {'Linux': {'glibc': 'glibc', 'gcc': 'gcc-[0-9]+'},
             'Windows': {'mingw': 'mingw-w64', 'gcc': 'gcc-[0-9]+'}}
# The licence of what a program holds of each library, as an SPDX expression.
LICENCES = {'glibc': 'LGPL-2.1-or-later', 'gcc': 'GPL-3.0-or-later WITH GCC-exception-3.1'}


def inputs(link_map):
    """The objects that GNU ld's LINK_MAP names as linked in: each object
    file that it loaded, as (path, None), and each archive member that it
    took, as (archive, member), in the order of the map; shared libraries,
    which the program only names, are left out. Only the words LOAD are
    read, as ld writes the headings in the language of the locale."""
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
    """The package that holds the file that PATH leads to, as dpkg names it,
    or None. On a merged /usr, dpkg may know a file of /usr by its older path."""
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
    """Where PACKAGE comes from, as the name (library) in LIBRARIES whose
    source pattern matches the source package that built it, with the
    package's version, its copyright file, and the name (origin), version
    (source) and upstream version of that source; None where none matches.
    A cross package names the sources that it was built from in Built-Using,
    among them the compiler's, so that there the first library of
    LIBRARIES that any matches wins, and GCC, named last, only where no
    other does."""
    fields = subprocess.run(['dpkg-query', '-W', '-f=${Version}\n${Source}\n${Built-Using}',
                             package], check=True, stdout=subprocess.PIPE, text=True).stdout
    version, source, built_using = fields.split('\n')
    # The Source field names the version only where it differs from the package's.
    if ' (' not in source:
        source = f'{source or package} ({version})'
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
    """What the program whose map is LINK_MAP, of BUILD, holds of others'
    code, by library: its origin, as origin() gives it, and under 'inputs'
    the (file, member) pairs that came from it. The build's own objects,
    named by relative paths or under the build's folder, are dice's.
    Refuses an object that no package holds, or whose package is of a
    library that the notices do not name, and a map that names no object
    of the system's C runtime, as one that GNU ld did not write."""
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
