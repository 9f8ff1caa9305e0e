# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The notices and licences of what dice holds of others' code, and of its own."""

import collections
import re
import textwrap
from pathlib import Path

from dicepkg import TOP, Refusal, linked


def holdings(build):
    """What the program of BUILD holds of others' code, by library."""
    link_map = build.dir / 'dice.map'
    if not link_map.is_file():
        raise Refusal(f'{link_map} is missing: the build writes the link map of a program only '
                      'with GNU or clang compilers, and the notices of what the program holds '
                      'of others\' code are read off it')
    return linked.holdings(build, link_map)


def contents(build):
    """holdings(BUILD), each library with its licence as an SPDX expression,
    the texts that define its own references, and what the program holds
    of it, in words."""
    described = {}
    for library, origin in holdings(build).items():
        licence = linked.LICENCES[library]
        texts = {reference: Path(origin['copyright']).read_text(encoding='utf-8')
                 for reference in re.findall(r'LicenseRef-[A-Za-z0-9.-]+', licence)}
        objects = [Path(path).name for path, member in origin['inputs'] if not member]
        archives = collections.Counter(Path(path).name for path, member in origin['inputs']
                                       if member)
        held = objects + [f'{count} member{"s" * (count > 1)} of {archive}'
                          for archive, count in archives.items()]
        described[library] = dict(origin, licence=licence, texts=texts, holds=listed(held))
    return described


def listed(items):
    """ITEMS as words of a sentence: 'a', 'a and b', 'a, b and c'."""
    items = list(items)
    return ', '.join(items[:-1]) + ' and ' + items[-1] if len(items) > 1 else ''.join(items)


def fill(template, notices, **values):
    """TEMPLATE with each @LIBRARY_FIELD@ filled from NOTICES and each other
    @NAME@ from VALUES; its prose wrapped anew, as the values are of any length."""
    values.update({f'{library}_{field}': value for library, origin in notices.items()
                   for field, value in origin.items()})
    text = Path(template).read_text(encoding='utf-8')
    paragraphs = []
    # Paragraphs of the template, before the values that may hold blank lines go in.
    for paragraph in text.split('\n\n'):
        filled = re.sub(r'@([A-Za-z_]+)@', lambda match: str(values[match[1]]), paragraph)
        # Prose begins with a word, unlike a heading in capitals.
        if re.match(r'[A-Za-z][^\n]*[a-z]', paragraph):
            filled = textwrap.fill(' '.join(filled.split()), 72, break_on_hyphens=False,
                                   break_long_words=False)
        paragraphs.append(filled)
    return '\n\n'.join(paragraphs)


def dice_licence():
    """LICENSE's licence, as SPDX names it, its copyright line and its terms."""
    found = re.fullmatch(r'(MIT) License\n\n(?:Copyright \(c\) )?([^\n]*)\n\n(.*)\n',
                         (TOP / 'LICENSE').read_text(encoding='utf-8'), re.DOTALL)
    if not found:
        raise Refusal('LICENSE is not the MIT licence, which the packages say that it is')
    return found.groups()
