# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The terms beside the LGPL that the source of each glibc member that a
program holds states, read off Debian's glibc-source package as glibc's
make finds each member's source, for the static dice's notice.
"""

import functools
import hashlib
import io
import json
import os
import re
import subprocess
import tarfile
import tempfile
from pathlib import Path

from dicepkg import Refusal

# What glibc_terms() keeps is of this file's reading, as these bytes read.
READER = hashlib.sha256(Path(__file__).read_bytes()).hexdigest()
# A member built from a grammar holds the parser that Bison made of it, whose
# skeleton is under these terms, which glibc's source does not carry.
GRAMMAR = 'GPL-3.0-or-later WITH Bison-exception-2.2'


class Kept:
    """What glibc_tree() keeps of a tarball of glibc's source, read as a
    tarfile is: every name in it, and the bytes of the files that it kept.
    A file that it lists and did not keep is refused, not taken as absent."""

    def __init__(self, names, files, links):
        self.names, self.files, self.links = names, files, links
        self.listed = set(names)

    def getnames(self):
        return self.names

    def extractfile(self, name):
        name = self.links.get(name, name)
        if name in self.files:
            return io.BytesIO(self.files[name])
        if name in self.listed:
            raise Refusal(f'{name} of glibc\'s source was not kept where it was read, as '
                          'wanted() of tools/dicepkg/glibc.py does not name it')
        raise KeyError(name)


def member_stem(member):
    """The name of the sources that glibc builds MEMBER, an object, from."""
    return re.sub(r'\.o[A-Za-z]*$', '', member)


def wanted(path, stems):
    """Whether the terms of members whose stems are STEMS may need the file
    PATH, below the top of glibc's source: a file that search_path(),
    subdirectories() or member_sources() reads, or a source of one of STEMS."""
    folder, _, file = path.rpartition('/')
    stem, dot, extension = file.rpartition('.')
    return (path == 'Makeconfig'
            or (folder.startswith('sysdeps/') and file in (
                'Implies', 'Implies-before', 'Implies-after', 'Subdirs', 'syscalls.list'))
            or (bool(dot) and extension in ('S', 'c', 'y') and stem in stems))


def glibc_tree(source_deb, members):
    """The tarball of glibc's source in SOURCE_DEB, Debian's glibc-source
    package, as a Kept of what the terms of MEMBERS need, and the name of
    its top folder. Both tarballs are read as streams, once."""
    stems = {member_stem(member) for _, member in members}
    found = None
    with subprocess.Popen(['dpkg-deb', '--fsys-tarfile', str(source_deb)],
                          stdout=subprocess.PIPE) as unpacked:
        try:
            with tarfile.open(fileobj=unpacked.stdout, mode='r|') as data:
                for entry in data:
                    if found or not re.fullmatch(r'(\./)?usr/src/glibc/glibc-[^/]*\.tar\.xz',
                                                 entry.name):
                        continue
                    top = re.sub(r'^(\./)?usr/src/glibc/|\.tar\.xz$', '', entry.name)
                    names, files, links = [], {}, {}
                    with tarfile.open(fileobj=data.extractfile(entry), mode='r|xz') as tree:
                        for file in tree:
                            names.append(file.name)
                            if not wanted(file.name[len(top) + 1:], stems):
                                continue
                            if file.isfile():
                                files[file.name] = tree.extractfile(file).read()
                            elif file.issym():
                                links[file.name] = os.path.normpath(
                                    f'{os.path.dirname(file.name)}/{file.linkname}')
                            elif file.islnk():
                                links[file.name] = file.linkname
                    found = Kept(names, files, links), top
        except tarfile.TarError as error:
            raise Refusal(f'{source_deb} cannot be read as a package of glibc\'s source: '
                          f'{error}') from None
        # dpkg-deb writes the tar's padding after its end.
        unpacked.stdout.read()
    if unpacked.returncode:
        raise Refusal(f'dpkg-deb could not read {source_deb}')
    if not found:
        raise Refusal(f'{source_deb} holds no usr/src/glibc/glibc-*.tar.xz')
    return found


def search_path(tree, top, cpu):
    """The folders under sysdeps/ that glibc builds for CPU on Linux from, in
    the order in which its make looks in them for a source, as its configure
    lists them: those of the processor, with and without their fpu and
    multiarch folders, under Linux's folders and alone; each followed, as
    it is reached, by the folders that its Implies file names, ahead of the
    rest, and by its parent, after them; generic last. In glibc's source
    TREE, whose top folder is TOP."""
    # Folders as the paths below them show them, whether or not the tarball lists them.
    names = {'/'.join(parts[:end]) for parts in (name.split('/') for name in tree.getnames())
             for end in range(1, len(parts))}

    def folder(path):
        return f'{top}/sysdeps/{path}' in names

    def implied(path, kind):
        try:
            text = tree.extractfile(f'{top}/sysdeps/{path}/{kind}').read().decode()
        except KeyError:
            return []
        return [name for name in re.sub('#.*', '', text).split() if folder(name)]

    # configure's machine x86_64/64 is tried before x86_64, each with
    # fpu and multiarch before without.
    machines = [f'/{machine}{fpu}{multi}' for machine in (f'{cpu}/64', cpu)
                for fpu in ('/fpu', '') for multi in ('/multiarch', '')]
    queue = [path.lstrip('/') for base in ('/unix/sysv', '/unix', '') for first in machines + ['']
             for system in ('/linux-gnu', '/linux', '') for machine in machines + ['']
             for path in [f'{first}{base}{system}{machine}'] if path and folder(path.lstrip('/'))]
    found = []
    while queue:
        path = queue.pop(0)
        if path in found:
            continue
        found.append(path)
        parent = [path.rpartition('/')[0]] if '/' in path else []
        queue = (implied(path, 'Implies') + queue + implied(path, 'Implies-before') + parent
                 + implied(path, 'Implies-after'))
    if cpu not in found:
        raise Refusal(f"glibc's source has no sysdeps/{cpu}: this processor's folder is "
                      'named otherwise there')
    return found + ['generic']


def comments(text):
    """The C comments of TEXT, each without its delimiters, the stars that
    begin its lines and their common indentation, its lines otherwise set
    in as they stand in TEXT, with tabs of 8 columns."""
    found = []
    # BSD's "/*-" keeps indent(1) off a comment.
    for comment in re.finditer(r'/\*-?(.*?)\*/', text, re.DOTALL):
        # The comment as it stands in its lines, with all before its text in blanks.
        line_start = text.rfind('\n', 0, comment.start()) + 1
        lead = ' ' * len(text[line_start:comment.start(1)].expandtabs())
        lines = (lead + comment[1]).split('\n')
        lines = [lines[0].expandtabs()] + [re.sub(r'^(\s*)\*(?!/)', r'\1 ', line.expandtabs())
                                           for line in lines[1:]]
        indent = min((len(line) - len(line.lstrip()) for line in lines if line.strip()),
                     default=0)
        found.append('\n'.join(line[indent:].rstrip() for line in lines).strip('\n'))
    return found


def terms_licence(notice):
    """The SPDX name of the terms that NOTICE, a comment of glibc's source
    that glibc_terms gives, states."""
    if 'Redistribution and use in source and binary forms' in notice:
        if 'All advertising materials' in notice:
            return 'BSD-4-Clause'
        if 'endorse or promote products' in notice:
            return 'BSD-3-Clause'
        return 'BSD-2-Clause'
    raise Refusal('glibc\'s source states these terms of a member that dice holds, which have '
                  f'no SPDX name here:\n{notice}\nName them in terms_licence of '
                  'tools/dicepkg/glibc.py')


def subdirectories(tree, top, folders):
    """The folders at the top of glibc's source TREE, whose top folder is
    TOP, that its make builds in on Linux, where FOLDERS are those of
    search_path(): those that all-subdirs of its Makeconfig names, and
    those that the Subdirs files of FOLDERS add and do not inhibit."""
    try:
        text = tree.extractfile(f'{top}/Makeconfig').read().decode('utf-8', errors='replace')
    except KeyError:
        raise Refusal("glibc's source has no Makeconfig, which names its subdirectories") from None
    found = set()
    # Its lines go on past a backslash.
    for words in re.findall(r'^all-subdirs\s*\+?=((?:.*\\\n)*.*)', text, re.MULTILINE):
        found |= set(words.replace('\\', ' ').split())
    inhibited = set()
    for folder in folders:
        try:
            listed = tree.extractfile(f'{top}/sysdeps/{folder}/Subdirs').read().decode()
        except KeyError:
            continue
        for line in re.sub('#.*', '', listed).splitlines():
            # "first" puts a folder before the others; "inhibit" takes one away.
            words = line.split()
            if words:
                (inhibited if words[0] == 'inhibit' else found).add(words[-1])
    if not found:
        raise Refusal("glibc's Makeconfig names no all-subdirs, its subdirectories")
    return found - inhibited


def member_sources(tree, top, members, cpu):
    """The files of glibc's source TREE, whose top folder is TOP, that each of
    MEMBERS, (archive, member) pairs, is built from for the processor CPU,
    by pair, as glibc's make finds them: the first file of the member's
    name in the folders of search_path(), in their order, .S before .c in
    each; else that in the member's subdirectory, .S, .c or .y, one of
    subdirectories(), or that in each where several hold one. A member
    that a syscalls.list of a folder lists before any such file is a system
    call that glibc makes the code of, and has none."""
    folders = search_path(tree, top, cpu)
    subdirs = subdirectories(tree, top, folders)
    place = {f'sysdeps/{folder}': index for index, folder in enumerate(folders)}
    kinds = ('syscalls.list', 'S', 'c', 'y')
    # Where each name may come from, as (folder's place, kind's place, path).
    found = {}
    for name in tree.getnames():
        path = name[len(top) + 1:]
        folder, _, file = path.rpartition('/')
        stem, dot, extension = file.rpartition('.')
        if folder in place and file == 'syscalls.list':
            text = tree.extractfile(name).read().decode('utf-8', errors='replace')
            for line in text.splitlines():
                if line.split('#')[0].split():
                    found.setdefault(line.split()[0], []).append((place[folder], 0, None))
        elif folder in place and dot and extension in ('S', 'c'):
            found.setdefault(stem, []).append((place[folder], kinds.index(extension), path))
        elif folder in subdirs and dot and extension in ('S', 'c', 'y'):
            found.setdefault(stem, []).append((len(folders), kinds.index(extension), path))
    sources = {}
    for archive, member in members:
        stem = member_stem(member)
        if stem not in found:
            raise Refusal(f"glibc's source has no file of {Path(archive).name}({member}), and "
                          'no syscalls.list names it, so its terms are not known')
        first = min(found[stem], key=lambda where: where[:2])
        if first[0] < len(folders):
            sources[(archive, member)] = [first[2]] if first[2] else []
        else:
            # The subdirectory's file; of each, where several have one.
            chosen = {}
            for _, kind, path in sorted(found[stem], key=lambda where: where[1:]):
                chosen.setdefault(path.partition('/')[0], path)
            sources[(archive, member)] = sorted(chosen.values())
    return sources


@functools.lru_cache
def glibc_terms(source_deb, members, cpu):
    """What tree_terms() gives of the tree of glibc's source in SOURCE_DEB,
    Debian's glibc-source package; kept beside it, by the SHA-256 of its
    bytes, the processor, the members and this file's READER, and read from
    there again."""
    with open(source_deb, 'rb') as deb:
        digest = hashlib.file_digest(deb, 'sha256').hexdigest()
    key = {'deb': digest, 'cpu': cpu, 'members': [list(pair) for pair in members],
           'reader': READER}
    cache = Path(source_deb).parent / '{}-{}-{}.json'.format(
        key['deb'], cpu,
        hashlib.sha256(json.dumps([key['members'], READER]).encode()).hexdigest()[:16])
    try:
        kept = json.loads(cache.read_text(encoding='utf-8'))
        if {name: kept[name] for name in key} == key:
            return ([(notice, list(sources), list(linked)) for notice, sources, linked
                     in kept['terms']], tuple(kept['years']), list(kept['grammars']))
    # A file cut short, or of another shape, is read anew.
    except (OSError, ValueError, KeyError, TypeError):
        pass
    terms = tree_terms(*glibc_tree(source_deb, members), members, cpu)
    written = None
    try:
        # Written whole, under another name, as another build may read it at once.
        with tempfile.NamedTemporaryFile('w', encoding='utf-8', dir=cache.parent,
                                         prefix=f'.{cache.name}.', delete=False) as written:
            json.dump(dict(key, terms=terms[0], years=terms[1], grammars=terms[2]), written)
        os.replace(written.name, cache)
    # Where it cannot be kept, it is read off the source again the next time.
    except OSError:
        if written:
            Path(written.name).unlink(missing_ok=True)
    return terms


def tree_terms(tree, top, members, cpu):
    """The terms other than the LGPL that the source of each glibc member of
    MEMBERS states, in glibc's source TREE, whose top folder is TOP, for
    the processor whose GNU name is CPU: a list of
    (notice, sources, members), one for each distinct comment that states a
    copyright and terms that are not the GNU licences alone, in the words of
    the source; and the years of the Free Software Foundation's copyright
    in those sources, as (first, last); and the members built from a
    grammar, a .y. A member's source is the file that member_sources()
    gives; a system call has none."""
    terms = {}
    years = []
    grammars = set()
    for (archive, member), paths in member_sources(tree, top, members, cpu).items():
        for path in paths:
            if path.endswith('.y'):
                grammars.add(f'{Path(archive).name}({member})')
            text = tree.extractfile(f'{top}/{path}').read().decode('utf-8', errors='replace')
            for comment in comments(text):
                # BSD's notices write it "Copyright (c)", "(C)" or "COPYRIGHT".
                if not re.search('copyright', comment, re.IGNORECASE):
                    continue
                gnu = 'GNU Lesser General Public' in comment or 'GNU General Public' in comment
                for span in re.findall(r'Copyright \(C\) ([0-9]{4})(?:-([0-9]{4}))? '
                                       'Free Software Foundation', comment):
                    years += [int(year) for year in span if year]
                if gnu and 'Redistribution and use' not in comment:
                    continue
                sources, linked = terms.setdefault(comment, (set(), set()))
                sources.add(path)
                linked.add(f'{Path(archive).name}({member})')
    if not years:
        raise Refusal("No source of glibc's members that dice holds names the Free Software "
                      "Foundation's copyright")
    notices = [(notice, sorted(sources), sorted(linked))
               for notice, (sources, linked) in terms.items()]
    return (sorted(notices, key=lambda notice: notice[1]), (min(years), max(years)),
            sorted(grammars))
