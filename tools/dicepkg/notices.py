# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The notices and licences of what a program of dice holds of others'
code, as linked reads it off the program's link map, and of dice's own."""

import lzma
import os
import re
import subprocess
import tarfile
import tempfile
import textwrap
from pathlib import Path

from dicepkg import BUILD, TOP, Refusal, linked, run


def holdings(build, static=False):
    """What the program of BUILD, or its static one, holds of others' code, by library."""
    program = Path(build.static) if static else build.dir / 'dice'
    link_map = program.with_name(program.name + '.map')
    if not build.link_maps or not link_map.is_file():
        raise Refusal(f'{link_map} is missing: the build writes the link map of a program only '
                      'with GNU or clang compilers, and the notices of what the program holds '
                      'of others\' code are read off it')
    return linked.holdings(build, link_map)


def glibc_source(origin, fresh=False):
    """Debian's package of the source of glibc, whose ORIGIN holdings()
    gives, as apt finds it in the archive and checks it against the
    archive's signed index: build/glibc-source/glibc-source_VERSION_all.deb,
    fetched once, or, FRESH, again."""
    source = origin['source']
    kept = BUILD / 'glibc-source' / f'glibc-source_{source}_all.deb'
    if kept.is_file() and not fresh:
        return kept
    kept.parent.mkdir(parents=True, exist_ok=True)
    # Fetched beside it and moved in whole, as tests may fetch it at once.
    with tempfile.TemporaryDirectory(dir=kept.parent) as work:
        # apt fetches as its own user where it can change to one, which it
        # cannot in a user namespace, as reprotest's; the file is checked all
        # the same.
        fetched = subprocess.run(['apt-get', 'download', '-q', '-o', 'APT::Sandbox::User=root',
                                  f'glibc-source={source}'],
                                 cwd=work, capture_output=True, text=True)
        if fetched.returncode:
            raise Refusal(f'{fetched.stdout}{fetched.stderr}apt could not download glibc-source '
                          f'{source}, the source of the C library in the static dice, which its '
                          'notice describes and a release carries beside it. Run apt-get update; '
                          f'if the archive no longer has {source}, bring libc6-dev up to the '
                          'version that it has: apt-get install --only-upgrade libc6-dev')
        fetched = list(Path(work).iterdir())
        if [path.name for path in fetched] != [kept.name]:
            raise Refusal(f'The static dice holds glibc {source}, and apt fetched: {fetched}')
        packed = run('dpkg-deb', '--field', str(fetched[0]), 'Version')
        if packed != source:
            raise Refusal(f'{fetched[0].name} holds the source of glibc {packed}, not of '
                          f'{source}, which the static dice holds')
        os.replace(fetched[0], kept)
    return kept


def glibc_licenses(source_deb):
    """The text of LICENSES, the notices of every part of glibc under terms
    beside the LGPL, which glibc asks to travel with any binary built from
    it, as the tarball of glibc's source in SOURCE_DEB, Debian's
    glibc-source package, holds it; both read as streams, once."""
    with subprocess.Popen(['dpkg-deb', '--fsys-tarfile', str(source_deb)],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL) as unpacked:
        try:
            with tarfile.open(fileobj=unpacked.stdout, mode='r|') as data:
                for entry in data:
                    if re.fullmatch(r'(\./)?usr/src/glibc/glibc-[^/]*\.tar\.xz', entry.name):
                        with tarfile.open(fileobj=data.extractfile(entry), mode='r|xz') as tree:
                            for file in tree:
                                if re.fullmatch(r'[^/]+/LICENSES', file.name):
                                    text = tree.extractfile(file).read().decode('utf-8')
                                    # The rest of the stream is left unread.
                                    unpacked.kill()
                                    return text
        except (tarfile.TarError, EOFError, lzma.LZMAError):
            pass
    raise Refusal(f'{source_deb} holds no tarball of glibc\'s source with LICENSES in its top '
                  'folder, which the static dice\'s notice carries')


# The licences of whole files of terms that a package gives, which SPDX has
# no name for: their references, each defined by that file's text.
GLIBC_TERMS = 'LicenseRef-glibc-LICENSES'
MINGW_TERMS = 'LicenseRef-mingw-w64-copyright'


def contents(build, static=False):
    """What the program of BUILD, or its static one, holds of others' code,
    by library, for the bill of materials and the notices: its origin, as
    holdings() gives it, with its licence, as an SPDX expression, the text
    that defines each reference of its own in it (texts), whole: glibc's
    LICENSES, from the source of glibc that the release carries, or the
    runtime's copyright file; and what of it the program holds, in words
    (holds), its object files alone among them (start_files)."""
    described = {}
    for library, origin in holdings(build, static).items():
        texts = {}
        if library == 'glibc' and static:
            licence = f'{linked.LICENCES["glibc"]} AND {GLIBC_TERMS}'
            texts[GLIBC_TERMS] = glibc_licenses(glibc_source(origin))
        elif library == 'mingw':
            licence = MINGW_TERMS
            texts[MINGW_TERMS] = Path(origin['copyright']).read_text(encoding='utf-8')
        else:
            licence = linked.LICENCES[library]
        objects = [Path(path).name for path, member in origin['inputs'] if not member]
        archives = {}
        for path, member in origin['inputs']:
            if member:
                archives[Path(path).name] = archives.get(Path(path).name, 0) + 1
        held = objects + [f'{count} member{"s" * (count > 1)} of {archive}'
                          for archive, count in archives.items()]
        described[library] = dict(origin, licence=licence, texts=texts, holds=listed(held),
                                  start_files=listed(objects))
    return described


def listed(items):
    """ITEMS as words of a sentence: 'a', 'a and b', 'a, b and c'."""
    items = list(items)
    return ', '.join(items[:-1]) + ' and ' + items[-1] if len(items) > 1 else ''.join(items)


def fill(template, notices, **values):
    """The text of TEMPLATE with each @LIBRARY_FIELD@ replaced by that field
    of NOTICES' LIBRARY, as holdings gives them, and each other @NAME@ by
    VALUES' NAME; the paragraphs of its prose, which begin at the margin or
    with '- ', wrapped anew to 72 columns, as the values are of any length."""
    values.update({f'{library}_{field}': value for library, origin in notices.items()
                   for field, value in origin.items()})
    text = Path(template).read_text(encoding='utf-8')
    paragraphs = []
    # Paragraphs of the template, before the values that may hold blank lines go in.
    for paragraph in text.split('\n\n'):
        filled = re.sub(r'@([A-Za-z_]+)@', lambda match: str(values[match[1]]), paragraph)
        # Prose begins with a word or '- ', unlike a heading in capitals, and
        # has no lines set in.
        if re.match(r'(- |[A-Za-z])[^\n]*[a-z]', paragraph) and '\n   ' not in paragraph:
            filled = '\n'.join(
                textwrap.fill(' '.join(item.split()), 72, break_on_hyphens=False,
                              subsequent_indent='  ' if item[:2] == '- ' else '',
                              break_long_words=False)
                for item in re.split(r'\n(?=- )', filled))
        paragraphs.append(filled)
    return '\n\n'.join(paragraphs)


def dice_licence():
    """LICENSE's licence, as SPDX names it, its copyright line and its terms."""
    found = re.fullmatch(r'(MIT) License\n\n(?:Copyright \(c\) )?([^\n]*)\n\n(.*)\n',
                         (TOP / 'LICENSE').read_text(encoding='utf-8'), re.DOTALL)
    if not found:
        raise Refusal('LICENSE is not the MIT licence, which the packages say that it is')
    return found.groups()
