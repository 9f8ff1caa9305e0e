#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Tables of cases for what tools/dicepkg/linked.py and glibc.py read: the
objects that a link map names, whatever the language of its headings, the
comments of a C source as glibc's members state their terms in them, the
file of glibc's source that each member is built from, and what is kept
of that source, read as a stream off a glibc-source package, and kept
beside it by its checksum."""

import contextlib
import os
import subprocess
import sys
import tarfile
import tempfile
import unittest
from unittest import mock
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'tools'))
from dicepkg import glibc, linked  # noqa: E402
sys.path.insert(0, str(Path(__file__).resolve().parent))
import notice_check  # noqa: E402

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
                self.assertEqual(glibc.comments(f'#include <x.h>\n{source}\nint x;\n'), [text])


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
                self.assertEqual(glibc.terms_licence(notice), name)

    def test_unknown_terms_are_refused(self):
        with self.assertRaises(linked.Refusal):
            glibc.terms_licence('Permission to use, copy, modify and distribute this software')


# A small tree of glibc's source for x86-64 Linux, as search_path() and
# subdirectories() read it: the Implies, Subdirs and syscalls.list files,
# and Makeconfig's subdirectories.
TREE = {
    'Makeconfig': 'all-subdirs = csu gmon posix \\\n\t      stdlib\nall-subdirs += crypt\n',
    'sysdeps/unix/sysv/linux/Implies': '# Linux\nnptl\ngnu\n',
    'sysdeps/unix/sysv/linux/syscalls.list': '# File name\tCaller\tSyscall name\n'
                                             'getpid\t-\tgetpid\tEi:\t__getpid\tgetpid\n'
                                             'sched_yield\t-\tsched_yield\ti:\tsched_yield\n',
    'sysdeps/unix/sysv/linux/x86_64/Implies': 'unix/sysv/linux/x86\nunix/sysv/linux/wordsize-64\n',
    'sysdeps/unix/sysv/linux/x86/Makefile': '',
    'sysdeps/unix/sysv/linux/wordsize-64/Makefile': '',
    'sysdeps/unix/Implies': 'posix\n',
    'sysdeps/nptl/Subdirs': 'nptl\n',
    'sysdeps/x86_64/Implies': 'x86\n',
    'sysdeps/x86_64/64/Implies-after': 'wordsize-64\n',
    'sysdeps/x86_64/multiarch/Makefile': '',
    'sysdeps/x86/Makefile': '',
    'sysdeps/wordsize-64/Makefile': '',
    'sysdeps/gnu/Makefile': '',
    'sysdeps/posix/Makefile': '',
    'sysdeps/generic/Makefile': '',
    'sysdeps/mach/hurd/Subdirs': 'hurd\n',
    'sysdeps/htl/Subdirs': 'htl\n',
}
# The header of glibc's own files, under the LGPL alone.
LGPL = """/* Copyright (C) 1991-2022 Free Software Foundation, Inc.
   This file is part of the GNU C Library.

   The GNU C Library is free software; you can redistribute it and/or
   modify it under the terms of the GNU Lesser General Public
   License as published by the Free Software Foundation.  */
"""
# A notice of BSD's terms, which names the file that it stands in; its
# copyright has a small c, as BSD's notices have.
BSD = """/*
 * Copyright (c) 1983 The Regents of the University of California, in {path}.
 *
 * Redistribution and use in source and binary forms, with or without
 * modification, are permitted.
 */
"""
TREE['csu/init-first.c'] = LGPL
# Files beside TREE's, under the LGPL alone or with BSD's notice, a member of
# libc.a, and the sources of the BSD notices that the member's terms give.
ORDER = {
    "the system's file before the subdirectory's, under the LGPL alone": (
        {'gmon/prof-freq.c': BSD, 'sysdeps/unix/sysv/linux/prof-freq.c': LGPL},
        'prof-freq.o', []),
    "the subdirectory's file where no folder of sysdeps has one": (
        {'stdlib/random.c': BSD, 'sysdeps/mach/hurd/random.c': LGPL}, 'random.o',
        [['stdlib/random.c']]),
    "the processor's folder of Linux before Linux": (
        {'sysdeps/unix/sysv/linux/x86_64/clone.c': BSD, 'sysdeps/unix/sysv/linux/clone.c': BSD},
        'clone.o', [['sysdeps/unix/sysv/linux/x86_64/clone.c']]),
    "Linux before the processor's folder": (
        {'sysdeps/unix/sysv/linux/time.c': BSD, 'sysdeps/x86_64/time.c': BSD}, 'time.o',
        [['sysdeps/unix/sysv/linux/time.c']]),
    "a folder that Linux's Implies names before its parent": (
        {'sysdeps/gnu/ttyname.c': BSD, 'sysdeps/unix/sysv/ttyname.c': BSD}, 'ttyname.o',
        [['sysdeps/gnu/ttyname.c']]),
    "a folder that the processor's folder of Linux implies before Linux": (
        {'sysdeps/unix/sysv/linux/wordsize-64/lseek.c': BSD,
         'sysdeps/unix/sysv/linux/lseek.c': BSD},
        'lseek.o', [['sysdeps/unix/sysv/linux/wordsize-64/lseek.c']]),
    "the multiarch folder before the processor's": (
        {'sysdeps/x86_64/multiarch/memcpy.c': BSD, 'sysdeps/x86_64/memcpy.S': BSD}, 'memcpy.o',
        [['sysdeps/x86_64/multiarch/memcpy.c']]),
    "the 64-bit folder before the processor's": (
        {'sysdeps/x86_64/64/dl-machine.c': BSD, 'sysdeps/x86_64/dl-machine.c': BSD},
        'dl-machine.o', [['sysdeps/x86_64/64/dl-machine.c']]),
    "what Implies-after names after the parent and what that implies": (
        {'sysdeps/wordsize-64/ffsll.c': BSD, 'sysdeps/x86/ffsll.c': BSD}, 'ffsll.o',
        [['sysdeps/x86/ffsll.c']]),
    "the generic folder, last of sysdeps, before the subdirectory": (
        {'sysdeps/generic/abort.c': BSD, 'stdlib/abort.c': BSD}, 'abort.o',
        [['sysdeps/generic/abort.c']]),
    'a .S before a .c of one folder': (
        {'sysdeps/x86_64/strlen.S': BSD, 'sysdeps/x86_64/strlen.c': BSD}, 'strlen.o',
        [['sysdeps/x86_64/strlen.S']]),
    "a system call before a later folder's file and the subdirectory's stub": (
        {'sysdeps/posix/sched_yield.c': BSD, 'posix/sched_yield.c': BSD}, 'sched_yield.o', []),
    "an earlier folder's file before a system call": (
        {'sysdeps/unix/sysv/linux/x86_64/getpid.c': BSD, 'posix/getpid.c': BSD}, 'getpid.o',
        [['sysdeps/unix/sysv/linux/x86_64/getpid.c']]),
    'a subdirectory that a Subdirs of the system adds, not one of another system': (
        {'nptl/vars.c': BSD, 'htl/vars.c': BSD, 'fbtl/vars.c': BSD}, 'vars.o', [['nptl/vars.c']]),
    "not a subdirectory that a Subdirs of the system inhibits": (
        {'sysdeps/gnu/Subdirs': 'inhibit gmon\n', 'gmon/mcount.c': BSD, 'stdlib/mcount.c': BSD},
        'mcount.o', [['stdlib/mcount.c']]),
    'each subdirectory that holds a file of the name': (
        {'csu/errno-loc.c': BSD, 'posix/errno-loc.c': BSD}, 'errno-loc.o',
        [['csu/errno-loc.c'], ['posix/errno-loc.c']]),
    'a notice whose copyright is in capitals': (
        {'stdlib/qsort.c': BSD.replace('Copyright (c)', 'COPYRIGHT (C)')}, 'qsort.o',
        [['stdlib/qsort.c']]),
}


def source_tree(work, files, links=None):
    """A tarball of TREE with FILES beside it, and LINKS, symbolic links by
    path to their targets, in WORK, as glibc-source holds its tarball."""
    top = Path(work, 'glibc-2.36')
    for path, text in {**TREE, **files}.items():
        Path(top, path).parent.mkdir(parents=True, exist_ok=True)
        Path(top, path).write_text(text.replace('{path}', path), encoding='utf-8')
    for path, target in (links or {}).items():
        Path(top, path).symlink_to(target)
    with tarfile.open(Path(work, 'glibc-2.36.tar.xz'), 'w:xz') as tree:
        tree.add(top, top.name)
    return Path(work, 'glibc-2.36.tar.xz')


def source_deb(work, tarball):
    """A glibc-source package in WORK that holds TARBALL, files beside it."""
    root = Path(work, 'package')
    for folder in ('DEBIAN', 'usr/share/doc/glibc-source', 'usr/src/glibc/debian'):
        Path(root, folder).mkdir(mode=0o755, parents=True, exist_ok=True)
    Path(root, 'DEBIAN').chmod(0o755)
    Path(root, 'DEBIAN/control').write_text(
        'Package: glibc-source\nVersion: 2.36-9\nArchitecture: all\n'
        'Maintainer: Package Test <package-test@dice.test>\nDescription: glibc source\n',
        encoding='utf-8')
    Path(root, 'usr/share/doc/glibc-source/copyright').write_text('glibc\n', encoding='utf-8')
    Path(root, 'usr/src/glibc/debian/rules').write_text('#!/usr/bin/make -f\n', encoding='utf-8')
    Path(root, 'usr/src/glibc', tarball.name).write_bytes(tarball.read_bytes())
    deb = Path(work, 'glibc-source_2.36-9_all.deb')
    subprocess.run(['dpkg-deb', '--root-owner-group', '-Zxz', '--build', str(root), str(deb)],
                   check=True, stdout=subprocess.DEVNULL)
    return deb


def libc_members(members):
    """init-first.o, which TREE holds the source of, and the libc.a MEMBERS."""
    return tuple((LIBC, member) for member in ('init-first.o', *members))


def tree_terms(files, members):
    """What glibc.tree_terms gives of TREE with FILES beside it, for x86-64,
    of init-first.o and the libc.a MEMBERS; and what glibc.glibc_terms
    gives of a glibc-source package of that tree, read afresh."""
    with tempfile.TemporaryDirectory() as work:
        tarball = source_tree(work, files)
        with tarfile.open(tarball) as tree:
            read = glibc.tree_terms(tree, 'glibc-2.36', libc_members(members), 'x86_64')
        streamed = glibc.glibc_terms.__wrapped__(source_deb(work, tarball),
                                                 libc_members(members), 'x86_64')
        return read, streamed


class MemberSources(unittest.TestCase):
    def test_first_file_of_the_name_in_glibcs_order(self):
        for case, (files, member, expected) in ORDER.items():
            with self.subTest(case):
                read, streamed = tree_terms(files, [member])
                self.assertEqual([sources for _, sources, _ in read[0]], expected)
                self.assertEqual(streamed, read)

    def test_a_member_built_from_a_grammar(self):
        (_, _, grammars), streamed = tree_terms({'stdlib/plural.y': LGPL,
                                                 'stdlib/qsort.c': LGPL},
                                                ['plural.o', 'qsort.o'])
        self.assertEqual(grammars, ['libc.a(plural.o)'])
        self.assertEqual(streamed[2], grammars)


# Trees whose terms cannot be read, each with TREE's files that it changes,
# the libc.a members read, the processor, and what the refusal says.
UNREADABLE = {
    'a processor that sysdeps has no folder of': (
        {}, [], 'nosuchcpu', "glibc's source has no sysdeps/nosuchcpu"),
    'a Makeconfig that names no subdirectories': (
        {'Makeconfig': '# none\n', 'sysdeps/nptl/Subdirs': ''}, [], 'x86_64',
        "Makeconfig names no all-subdirs"),
    'a member whose source is nowhere': (
        {}, ['nosuch.o'], 'x86_64', "glibc's source has no file of libc.a(nosuch.o)"),
    "sources that do not name the Free Software Foundation's copyright": (
        {'csu/init-first.c': BSD}, [], 'x86_64', "names the Free Software Foundation's"),
}


class UnreadableTree(unittest.TestCase):
    def test_terms_that_cannot_be_read_are_refused(self):
        for case, (files, members, cpu, words) in UNREADABLE.items():
            with self.subTest(case), tempfile.TemporaryDirectory() as work:
                with tarfile.open(source_tree(work, files)) as tree, \
                        self.assertRaises(linked.Refusal) as refused:
                    glibc.tree_terms(tree, 'glibc-2.36', libc_members(members), cpu)
                self.assertIn(words, str(refused.exception))


# Files of a tree beside TREE's, read for the terms of random.o: what
# glibc_tree() gives of each, as the bytes it kept, or the error that it raises.
KEPT = {
    "the member's source": ('glibc-2.36/stdlib/random.c', BSD.encode()),
    'a file that search_path() reads': ('glibc-2.36/sysdeps/x86_64/64/Implies-after',
                                        b'wordsize-64\n'),
    'a link to a source': ('glibc-2.36/stdlib/random-link.c', BSD.encode()),
    "another member's source, listed and not kept": ('glibc-2.36/csu/init-first.c',
                                                     linked.Refusal),
    'a file that the tarball does not hold': ('glibc-2.36/stdlib/missing.c', KeyError),
}


def renamed_tarball(deb):
    """A package made again from DEB's folder, with the tarball named otherwise."""
    Path(deb.parent, 'package/usr/src/glibc/glibc-2.36.tar.xz').rename(
        Path(deb.parent, 'package/usr/src/glibc/other.tar.xz'))
    subprocess.run(['dpkg-deb', '--root-owner-group', '--build', str(deb.parent / 'package'),
                    str(deb)], check=True, stdout=subprocess.DEVNULL)
    return deb


def cut_in_half(deb):
    deb.write_bytes(deb.read_bytes()[:deb.stat().st_size // 2])
    return deb


def no_package(deb):
    deb.write_bytes(b'!<arch>\n')
    return deb


# Packages that glibc_tree() refuses, as made from a good one.
REFUSED = {
    'a package whose tarball has another name': renamed_tarball,
    'a package cut in half': cut_in_half,
    'an archive that is no package': no_package,
}


class StreamedTree(unittest.TestCase):
    def test_names_all_and_keeps_what_the_terms_need(self):
        with tempfile.TemporaryDirectory() as work:
            tarball = source_tree(work, {'stdlib/random.c': BSD},
                                  {'stdlib/random-link.c': 'random.c'})
            kept, top = glibc.glibc_tree(source_deb(work, tarball),
                                         ((LIBC, 'random.o'), (LIBC, 'random-link.o')))
            self.assertEqual(top, 'glibc-2.36')
            with tarfile.open(tarball) as tree:
                self.assertEqual(kept.getnames(), tree.getnames())
            for case, (name, expected) in KEPT.items():
                with self.subTest(case):
                    if isinstance(expected, bytes):
                        self.assertEqual(kept.extractfile(name).read(),
                                         expected.replace(b'{path}', b'stdlib/random.c'))
                    else:
                        with self.assertRaises(expected):
                            kept.extractfile(name)

    def test_a_package_without_the_tarball_is_refused(self):
        for case, damage in REFUSED.items():
            with self.subTest(case), tempfile.TemporaryDirectory() as work:
                with tarfile.open(Path(work, 'glibc-2.36.tar.xz'), 'w:xz'):
                    pass
                deb = damage(source_deb(work, Path(work, 'glibc-2.36.tar.xz')))
                with self.assertRaises(linked.Refusal):
                    glibc.glibc_tree(deb, ((LIBC, 'random.o'),))


def cache_files(deb):
    return sorted(deb.parent.glob('*.json'))


def unchanged(deb, cache, changes):
    pass


def read_otherwise(deb, cache, changes):
    changes.enter_context(mock.patch.object(glibc, 'READER', 'another reading'))


def made_again(deb, cache, changes):
    source_deb(deb.parent, source_tree(deb.parent / 'again',
                                       {'stdlib/random.c': BSD.replace('1983', '1984')}))


def cut_short(deb, cache, changes):
    cache.write_bytes(cache.read_bytes()[:100])


def other_members_in_its_place(deb, cache, changes):
    glibc.glibc_terms.__wrapped__(deb, libc_members(['qsort.o']), 'x86_64')
    [other] = [path for path in cache_files(deb) if path != cache]
    os.replace(other, cache)


# What is done after glibc_terms has read a package once, for init-first.o
# and random.o, before it is asked again for init-first.o and MEMBERS:
# (change, given the package, the cache file and an ExitStack that undoes
# the change after the row, MEMBERS, whether the tarball is read again, and
# whether the terms differ from the first).
CACHED = {
    'the same package and members': (unchanged, ['random.o'], False, False),
    'the package made again with another notice, under the same name': (
        made_again, ['random.o'], True, True),
    'other members': (unchanged, ['random.o', 'qsort.o'], True, True),
    'a cache file cut short': (cut_short, ['random.o'], True, False),
    'another version of tools/linked.py': (read_otherwise, ['random.o'], True, False),
    "the cache file of other members under these members' name": (
        other_members_in_its_place, ['random.o'], True, False),
}


class CachedTerms(unittest.TestCase):
    def test_kept_by_the_packages_checksum_and_the_members(self):
        files = {'stdlib/random.c': BSD, 'stdlib/qsort.c': BSD}
        for case, (change, members, read_again, differs) in CACHED.items():
            with self.subTest(case), tempfile.TemporaryDirectory() as work, \
                    contextlib.ExitStack() as changes:
                deb = source_deb(work, source_tree(work, files))
                first = glibc.glibc_terms.__wrapped__(deb, libc_members(['random.o']), 'x86_64')
                [cache] = cache_files(deb)
                change(deb, cache, changes)
                members = libc_members(members)
                fresh = glibc.tree_terms(*glibc.glibc_tree(deb, members), members, 'x86_64')
                self.assertEqual(fresh != first, differs)
                with mock.patch.object(glibc, 'glibc_tree', wraps=glibc.glibc_tree) as read:
                    self.assertEqual(glibc.glibc_terms.__wrapped__(deb, members, 'x86_64'),
                                     fresh)
                self.assertEqual(read.called, read_again)
                # Asked again, it reads what it kept the time before.
                with mock.patch.object(glibc, 'glibc_tree', side_effect=AssertionError):
                    self.assertEqual(glibc.glibc_terms.__wrapped__(deb, members, 'x86_64'),
                                     fresh)


# Sources of random.o, and whether their notice is under BSD's terms, for
# notice_check.py, which must find each such notice in a THIRD-PARTY made of
# what glibc_terms gives.
NOTICES = {
    'a copyright with a small c': (BSD, True),
    'a copyright in capitals': (BSD.replace('Copyright (c)', 'COPYRIGHT (C)'), True),
    'the LGPL alone': (LGPL, False),
}


class NoticeCheck(unittest.TestCase):
    def test_each_bsd_source_of_the_maps_members_is_in_the_notice(self):
        for case, (text, bsd) in NOTICES.items():
            with self.subTest(case), tempfile.TemporaryDirectory() as work:
                deb = source_deb(work, source_tree(work, {'stdlib/random.c': text}))
                Path(work, 'dice.map').write_text(f'{LIBC}(init-first.o)\n{LIBC}(random.o)\n',
                                                  encoding='utf-8')
                sources = notice_check.bsd_sources(Path(work, 'dice.map'), deb, 'x86_64')
                self.assertEqual(list(sources), ['stdlib/random.c'] if bsd else [])
                terms, _, _ = glibc.glibc_terms.__wrapped__(deb, libc_members(['random.o']),
                                                            'x86_64')
                # Set in as tools/package.py sets the notices in.
                given = '\n\n'.join(notice.replace('\n', '\n    ') for notice, _, _ in terms)
                self.assertEqual(notice_check.lacking(sources, given), [])
                self.assertEqual(notice_check.lacking(sources, ''), list(sources))


# Members of an archive that ar makes, by name, with their bytes: short and
# long names, and odd sizes, after which ar pads to an even byte.
MEMBERS = {
    'a.o': b'odd',
    'a-name-longer-than-sixteen-bytes.o': b'even',
    'another-long-name-of-a-member.o': b'\n/\n',
    'b.o': b'',
}


class ArchiveMembers(unittest.TestCase):
    def test_members_as_ar_makes_them_and_a_shared_name_refused(self):
        with tempfile.TemporaryDirectory() as work:
            for name, body in MEMBERS.items():
                Path(work, name).write_bytes(body)
            subprocess.run(['ar', 'rcS', 'one.a', *MEMBERS], cwd=work, check=True)
            self.assertEqual(linked.archive_members(str(Path(work, 'one.a'))), MEMBERS)
            # Two files of one name, given at once, make two members of that name.
            Path(work, 'again').mkdir()
            Path(work, 'again', 'b.o').write_bytes(b'other')
            subprocess.run(['ar', 'rcS', 'two.a', 'a.o', 'b.o', 'again/b.o'], cwd=work,
                           check=True)
            self.assertEqual(linked.object_bytes(str(Path(work, 'two.a')), 'a.o'), b'odd')
            with self.assertRaises(linked.Refusal):
                linked.object_bytes(str(Path(work, 'two.a')), 'b.o')


if __name__ == '__main__':
    unittest.main()
