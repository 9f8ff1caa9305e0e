# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The paragraphs of the mingw-w64 runtime's copyright file that cover
what dice.exe holds of it, as its objects' debugging data names their
sources, and their licences.
"""

import os
import re
import subprocess
import tempfile
import textwrap
from pathlib import Path

from debian import copyright

from dicepkg import Refusal

# Debian's names of the licences in copyright files that dice.exe holds
# parts under, as SPDX names them, or as a reference of its own to a
# licence that SPDX has no name for.
SPDX = {'ZPL-2.1': 'ZPL-2.1', 'public-domain': 'LicenseRef-public-domain'}


def mingw_sources(objdump, inputs_):
    """The source file that each of INPUTS_, objects of the mingw-w64
    runtime, was compiled from, as its debugging data names it, relative
    to the top of the runtime's source; None for one that names none, such
    as an import stub, which dlltool makes from a .def file."""
    sources = {}
    with tempfile.TemporaryDirectory() as work:
        for path, member in inputs_:
            read = path
            if member:
                subprocess.run(['ar', 'x', path, member], cwd=work, check=True)
                read = Path(work, member)
            # Read in the C locale, whose words the pattern below knows.
            dump = subprocess.run([objdump, '--dwarf=info', str(read)], check=True, text=True,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  env=dict(os.environ, LC_ALL='C')).stdout
            # The first name is the compilation unit's.
            found = re.search(r'DW_AT_name\s*:.*?(\S+\.[cS])$', dump, re.MULTILINE)
            sources[(path, member)] = re.sub(r'^(\./|\.\./)+', '', found[1]) if found else None
    return sources


def copyright_excerpt(path, sources):
    """The paragraphs of PATH, a copyright file in Debian's machine-readable
    format, that cover SOURCES, a dict of each linked object's source file
    (None where it names none, which the file's default paragraph covers)
    by the object's name, as a document of the same format. Each names the
    sources that it covers, where every object that it covers has one, and
    has a comment that names the objects; the texts of the licences that
    they name but do not hold follow them."""
    whole = copyright.Copyright(Path(path).read_text(encoding='utf-8').splitlines(True))
    chosen = {}
    for name, source in sorted(sources.items(), key=lambda item: item[0]):
        # The default paragraph comes first, and matches any path.
        paragraph = whole.find_files_paragraph(source or '')
        if paragraph is None:
            raise Refusal(f'{path} has no paragraph for {source}, the source of {name}')
        chosen.setdefault(id(paragraph), (paragraph, [], []))[1].append(name)
        chosen[id(paragraph)][2].append(source)
    excerpt = copyright.Copyright()
    excerpt.header.upstream_name = whole.header.upstream_name
    excerpt.header.source = whole.header.source
    wanted = []
    for paragraph in whole.all_files_paragraphs():
        if id(paragraph) not in chosen:
            continue
        names, covered = chosen[id(paragraph)][1:]
        files = sorted(set(covered)) if None not in covered else paragraph.files
        part = copyright.FilesParagraph.create(files, paragraph.copyright, paragraph.license)
        lines = textwrap.wrap(', '.join(names), 72, break_on_hyphens=False,
                              break_long_words=False)
        part.comment = 'dice.exe holds these objects of it:' + ''.join(
            f'\n {line}' for line in lines)
        excerpt.add_files_paragraph(part)
        if not paragraph.license.text:
            wanted += re.split(r' (?:and|or) ', paragraph.license.synopsis)
    for paragraph in whole.all_license_paragraphs():
        if paragraph.license.synopsis in wanted:
            excerpt.add_license_paragraph(copyright.LicenseParagraph.create(paragraph.license))
    return excerpt.dump()


def licence_texts(excerpt):
    """The text of each licence that EXCERPT, as copyright_excerpt gives it,
    names and SPDX has no name for, by the reference of SPDX of its own."""
    whole = copyright.Copyright(excerpt.splitlines(True))
    texts = {SPDX[paragraph.license.synopsis]: paragraph.license.text
             for paragraph in whole.all_license_paragraphs()
             if SPDX.get(paragraph.license.synopsis, '').startswith('LicenseRef-')}
    for paragraph in whole.all_files_paragraphs():
        if SPDX.get(paragraph.license.synopsis, '').startswith('LicenseRef-') and \
                paragraph.license.text:
            texts[SPDX[paragraph.license.synopsis]] = paragraph.license.text
    return texts


def excerpt_licence(excerpt):
    """The licence of what EXCERPT, as copyright_excerpt gives it, covers, as
    an SPDX expression of the licences of its paragraphs."""
    names = []
    for paragraph in copyright.Copyright(excerpt.splitlines(True)).all_files_paragraphs():
        for name in re.split(r' (?:and|or) ', paragraph.license.synopsis):
            if name not in SPDX:
                raise Refusal(f'A part of the mingw-w64 runtime in dice.exe is under "{name}", '
                              'which has no SPDX name here: name it in SPDX of '
                              'tools/dicepkg/mingw.py')
            names.append(SPDX[name])
    return ' AND '.join(sorted(set(names)))
