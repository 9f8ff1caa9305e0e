#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Fails unless THIRD_PARTY, the notice beside a static dice, gives whole
each comment under BSD's terms in the sources of glibc that LINK_MAP, that
dice's link map, leads to: the files of SOURCE_DEB, Debian's glibc-source
package, that tools/dicepkg/linked.py finds each member of glibc in the map built
from. A comment is under BSD's terms where it grants "Redistribution and
use in source and binary forms", however it writes its copyright; it is
given where its words stand in THIRD_PARTY in their order, whatever the
spaces and line ends. Prints a line for each such source, with its members.
"""

import argparse
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'tools'))
from dicepkg import glibc, linked  # noqa: E402

GRANT = 'redistribution and use in source and binary forms'


def words(text):
    return ' '.join(text.split())


def bsd_sources(link_map, source_deb, cpu):
    """Each source of a member of glibc that LINK_MAP names that holds
    comments under BSD's terms: those comments, and the members built from
    it, by the source's path in glibc's tree. An archive is glibc's where
    the package that holds it was built from glibc, as dpkg says."""
    of_glibc = {}
    for archive in {archive for archive, member in linked.inputs(link_map) if member}:
        package = linked.owning_package(archive)
        of_glibc[archive] = bool(package and linked.origin(
            package, {'glibc': linked.LIBRARIES['Linux']['glibc']}))
    members = tuple((archive, member) for archive, member in linked.inputs(link_map)
                    if member and of_glibc[archive])
    tree, top = glibc.glibc_tree(source_deb, members)
    found = {}
    for (archive, member), paths in glibc.member_sources(tree, top, members, cpu).items():
        for path in paths:
            text = tree.extractfile(f'{top}/{path}').read().decode('utf-8', errors='replace')
            notices = [comment for comment in glibc.comments(text)
                       if GRANT in words(comment).lower()]
            if notices:
                found.setdefault(path, (notices, []))[1].append(f'{Path(archive).name}({member})')
    return found


def lacking(sources, third_party):
    """The paths of SOURCES, as bsd_sources() gives them, some comment of
    which under BSD's terms THIRD_PARTY, the notice's text, does not give."""
    given = words(third_party)
    return [path for path, (notices, _) in sorted(sources.items())
            if any(words(notice) not in given for notice in notices)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('link_map')
    parser.add_argument('third_party')
    parser.add_argument('source_deb')
    args = parser.parse_args()
    cpu = subprocess.run(['dpkg-architecture', '-qDEB_HOST_GNU_CPU'], check=True, text=True,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.strip()
    sources = bsd_sources(args.link_map, args.source_deb, cpu)
    missing = lacking(sources, Path(args.third_party).read_text(encoding='utf-8'))
    for path, (notices, members) in sorted(sources.items()):
        print(f'{path}, of {", ".join(members)}: '
              + (f'THIRD-PARTY lacks its notice, "{notices[0].splitlines()[0]}"...'
                 if path in missing else 'its notice is given'))
    # dice calls rand, whose generator is BSD's: a map that leads to none is not dice's.
    if not sources:
        sys.exit(f'{args.link_map} leads to no source of glibc under BSD\'s terms')
    if missing:
        sys.exit(f'THIRD-PARTY lacks the notices of {len(missing)} of the {len(sources)} '
                 'sources of glibc under BSD\'s terms that the static dice holds members of')


if __name__ == '__main__':
    main()
