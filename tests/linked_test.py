#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""A table of cases for what tools/dicepkg/linked.py reads: the objects
that a link map names, whatever the language of its headings."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'tools'))
from dicepkg import linked  # noqa: E402

LIBC = '/usr/lib/x86_64-linux-gnu/libc.a'
# The start of a map as GNU ld writes it, with the headings in HEADINGS.
MAP = '''{members}

{archive}({first})
                              CMakeFiles/dice.dir/main.cpp.o (srand)
{archive}(a-very-long-member-name-that-ld-puts-on-a-line-of-its-own.o)
                              {archive}({first}) (__random)

{discarded}

 .text          0x0000000000000000        0x0 {archive}({first})

{memory}

Name             Origin             Length             Attributes
*default*        0x0000000000000000 0xffffffffffffffff

LOAD /usr/lib/x86_64-linux-gnu/rcrt1.o
LOAD CMakeFiles/dice.dir/main.cpp.o
LOAD /usr/lib/gcc/x86_64-linux-gnu/12/libgcc.a
LOAD /usr/lib/x86_64-linux-gnu/libc.so
LOAD /lib/x86_64-linux-gnu/libc.so.6
LOAD /usr/lib/gcc/x86_64-linux-gnu/12/libgcc.a
LOAD /usr/lib/gcc/x86_64-linux-gnu/12/crtendS.o
LOAD linker stubs
'''
HEADINGS = {
    'English': ('Archive member included to satisfy reference by file (symbol)',
                'Discarded input sections', 'Memory Configuration'),
    'French': ("Membre d'archive inclus pour satisfaire la référence par fichier (symbole)",
               "Sections d'entrée écartées", 'Configuration mémoire'),
    'None': ('', '', ''),
}


class LinkMapObjects(unittest.TestCase):
    def test_members_and_loaded_objects_whatever_the_headings(self):
        expected = [(LIBC, 'random.o'),
                    (LIBC, 'a-very-long-member-name-that-ld-puts-on-a-line-of-its-own.o'),
                    ('/usr/lib/x86_64-linux-gnu/rcrt1.o', None),
                    ('CMakeFiles/dice.dir/main.cpp.o', None),
                    ('/usr/lib/gcc/x86_64-linux-gnu/12/crtendS.o', None)]
        for language, (members, discarded, memory) in HEADINGS.items():
            with self.subTest(language), tempfile.TemporaryDirectory() as work:
                path = Path(work, 'dice.map')
                path.write_text(MAP.format(members=members, discarded=discarded, memory=memory,
                                           archive=LIBC, first='random.o'), encoding='utf-8')
                self.assertEqual(linked.inputs(path), expected)


if __name__ == '__main__':
    unittest.main()
