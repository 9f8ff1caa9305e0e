#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Tables of cases for what tools/linked.py reads: the objects that a link
map names, whatever the language of its headings, and the comments of a C
source as glibc's members state their terms in them."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'tools'))
import linked  # noqa: E402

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


# C comments, and the texts that comments() must give of them.
COMMENTS = {
    'BSD, with stars and a tab': (
        '/*-\n * Copyright (c) 1983\n *\tThe Regents.\n *\n * Redistribution and use.\n */',
        'Copyright (c) 1983\n     The Regents.\n\nRedistribution and use.'),
    'GNU, set in without stars': (
        '/* Copyright (C) 1991-2022 Free Software Foundation, Inc.\n'
        '   This file is part of the GNU C Library.  */',
        'Copyright (C) 1991-2022 Free Software Foundation, Inc.\n'
        'This file is part of the GNU C Library.'),
    'set in, with stars': (
        '  /*\n     Copyright (C) 1990 The Regents.\n     All rights reserved.\n  */',
        'Copyright (C) 1990 The Regents.\nAll rights reserved.'),
    'one line': ('/* Return frequency of ticks. */', 'Return frequency of ticks.'),
}


class SourceComments(unittest.TestCase):
    def test_comment_without_delimiters_stars_or_indentation(self):
        for case, (source, text) in COMMENTS.items():
            with self.subTest(case):
                self.assertEqual(linked.comments(f'#include <x.h>\n{source}\nint x;\n'), [text])


# Notices of glibc's members, and the SPDX names of their terms.
TERMS = {
    'BSD with the name clause': (
        'Redistribution and use in source and binary forms ... '
        'may be used to endorse or promote products derived', 'BSD-3-Clause'),
    'BSD with the advertising clause': (
        'Redistribution and use in source and binary forms ... All advertising materials '
        '... endorse or promote products', 'BSD-4-Clause'),
    'BSD with two clauses': ('Redistribution and use in source and binary forms ...',
                             'BSD-2-Clause'),
}


class TermsLicence(unittest.TestCase):
    def test_named_terms(self):
        for case, (notice, name) in TERMS.items():
            with self.subTest(case):
                self.assertEqual(linked.terms_licence(notice), name)

    def test_unknown_terms_are_refused(self):
        with self.assertRaises(linked.Unknown):
            linked.terms_licence('Permission to use, copy, modify and distribute this software')


if __name__ == '__main__':
    unittest.main()
