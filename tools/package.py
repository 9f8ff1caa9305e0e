#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Makes dice's packages: the Debian package, the RPM and the tarball of a
Linux build, the ZIP of a Windows one.

With no argument, it builds with the package preset and leaves the packages
in build/package/; with --arch ARCH, it cross-builds for that Debian
architecture into build/ARCH-package/; with --windows, into
build/windows-package/. With --build-dir, it packages a build that is
already made instead, into --out. DEBFULLNAME and DEBEMAIL name whoever
makes the packages, whom the Debian package and the RPM name.

Every format is made by its own tool from what `cmake --install` puts into
a staging folder: the Debian package by dpkg-deb, the RPM by rpmbuild from
packaging/dice.rpmbuild, the tarball and the ZIP here, in name order, owned by
root, with fixed modes. With SOURCE_DATE_EPOCH set, every time stamp is
that time, so that the same build gives the same bytes.
"""

import argparse
import datetime
import email.utils
import hashlib
import io
import json
import os
import re
import shutil
import stat
import subprocess
import sys
import tarfile
import tempfile
import textwrap
import zipfile
from pathlib import Path

from debian import changelog, copyright, debfile
from debian.deb822 import Deb822

# A checkout must stay as committed, which a __pycache__ folder would change.
sys.dont_write_bytecode = True
import linked  # noqa: E402

TOP = Path(__file__).resolve().parent.parent
BUILD = TOP / 'build'
FORMATS = {'Linux': ('deb', 'rpm', 'tgz'), 'Windows': ('zip',)}


class Refusal(Exception):
    """What stops the packaging, said to whoever runs it."""


def run(*command, **options):
    """What COMMAND prints, without its last line end; a failure stops."""
    options.setdefault('stderr', subprocess.PIPE)
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True,
                          **options).stdout.rstrip('\n')


def maintainer():
    """'NAME <ADDRESS>' from DEBFULLNAME and DEBEMAIL, as Debian's tools read them."""
    name = os.environ.get('DEBFULLNAME', '')
    address = os.environ.get('DEBEMAIL', '')
    wrong = []
    if not name:
        wrong.append('DEBFULLNAME is unset or empty: set it to your name.')
    elif re.search(r'[<>\n]', name):
        wrong.append(f'DEBFULLNAME is "{name}": a name holds no < > or line end.')
    if not address:
        wrong.append('DEBEMAIL is unset or empty: set it to your e-mail address.')
    elif not re.fullmatch(r'[^ <>@\n]+@[^ <>@.\n]+(\.[^ <>@.\n]+)+', address):
        wrong.append(f'DEBEMAIL is "{address}", which is no e-mail address: it takes '
                     'the form user@host.domain, without a name or < >.')
    if wrong:
        raise Refusal('The packages name whoever makes them as their maintainer:\n  '
                      + '\n  '.join(wrong))
    return f'{name} <{address}>'


def commit():
    """The time and the hash of the commit that the source folder holds, and
    whether git gave them, or None: git archive writes both into
    cmake/commit.txt (export-subst in .gitattributes), and a checkout asks git."""
    archived = (TOP / 'cmake/commit.txt').read_text(encoding='utf-8').strip()
    if re.fullmatch(r'\d+ [0-9a-f]+', archived):
        return (*archived.split(), False)
    try:
        return (*run('git', '-C', str(TOP), 'log', '-1', '--format=%ct %H').split(), True)
    except (OSError, subprocess.CalledProcessError):
        return None


def holdings(build, static=False):
    """What the program of BUILD, or its static one, holds of others' code,
    by library, as linked.holdings reads it off the program's link map."""
    program = Path(build['static']) if static else build['dir'] / 'dice'
    link_map = program.with_name(program.name + '.map')
    if not build['link_maps'] or not link_map.is_file():
        raise Refusal(f'{link_map} is missing: the build writes the link map of a program only '
                      'with GNU or clang compilers, and the notices of what the program holds '
                      'of others\' code are read off it')
    try:
        return linked.holdings(build, link_map)
    except linked.Unknown as unknown:
        raise Refusal(f'{unknown}: the notices cannot name what the program holds') from None


def glibc_source(glibc, fresh=False):
    """Debian's package of the source of GLIBC, a library of holdings(), as
    apt finds it in the archive and checks it against the archive's signed
    index: build/glibc-source/glibc-source_VERSION_all.deb, fetched once,
    or, FRESH, again."""
    source = glibc['source']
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


def copyright_text(deb):
    """The copyright file of the Debian package DEB, as it holds it."""
    package = run('dpkg-deb', '--field', str(deb), 'Package')
    return debfile.DebFile(str(deb)).data.get_content(
        f'usr/share/doc/{package}/copyright').decode('utf-8')


def glibc_notices(build, glibc):
    """The fields of the notice of the static dice that describe GLIBC, a
    library of holdings(), beyond its origin: its start files, the number
    of its members, the years of its copyright, in the words of their
    sources the terms beside the LGPL of the members that have any, and
    the licence of all that it holds of glibc, as an SPDX expression."""
    cpu = run('dpkg-architecture', '-a', build['debian'], '-qDEB_HOST_GNU_CPU',
              stderr=subprocess.DEVNULL)
    members = tuple((archive, member) for archive, member in glibc['inputs'] if member)
    try:
        terms, years, grammars = linked.glibc_terms(glibc_source(glibc), members, cpu)
        licences = sorted({linked.terms_licence(notice) for notice, _, _ in terms}
                          | ({linked.GRAMMAR} if grammars else set()))
    except linked.Unknown as unknown:
        raise Refusal(str(unknown)) from None
    start = [Path(path).name for path, member in glibc['inputs'] if not member]
    others = '\n\n'.join(
        textwrap.fill(f'{listed(linked_members)}, from {listed(sources)}:', 72,
                      break_on_hyphens=False, break_long_words=False) + '\n\n'
        + '\n'.join(f'    {line}'.rstrip() for line in notice.split('\n'))
        for notice, sources, linked_members in terms)
    return {'start_files': listed(start),
            'member_count': len(members),
            'copyright_years': f'{years[0]}-{years[1]}',
            'other_terms': others or 'None: every member of it that dice holds is under the '
                                     'LGPL alone.',
            'licence': ' AND '.join([linked.LICENCES['glibc']] + licences)}


def mingw_notice(build, mingw):
    """The paragraphs of the copyright file of MINGW, the mingw-w64 runtime
    as holdings() gives it, that cover what the program of BUILD holds of
    it, as its objects' debugging data names their sources."""
    sources = linked.mingw_sources(build['objdump'], mingw['inputs'])
    return linked.copyright_excerpt(
        mingw['copyright'],
        {f'{Path(archive).name}({member})' if member else Path(archive).name: source
         for (archive, member), source in sources.items()})


def contents(build, static=False):
    """What the program of BUILD, or its static one, holds of others' code,
    by library, for the release's bill of materials: the origin of each, as
    holdings() gives it, with its licence, as an SPDX expression, the text
    of each licence in it that SPDX has no name for (texts), what of it the
    program holds, in words, and each object that it holds, by name, with
    the SHA-256 of its bytes (objects)."""
    described = {}
    for library, origin in holdings(build, static).items():
        texts = {}
        try:
            if library == 'glibc' and static:
                licence = glibc_notices(build, origin)['licence']
            elif library == 'mingw':
                excerpt = mingw_notice(build, origin)
                licence = linked.excerpt_licence(excerpt)
                texts = linked.licence_texts(excerpt)
            else:
                licence = linked.LICENCES[library]
            hashes = {f'{Path(path).name}({member})' if member else Path(path).name:
                      hashlib.sha256(linked.object_bytes(path, member)).hexdigest()
                      for path, member in origin['inputs']}
        except linked.Unknown as unknown:
            raise Refusal(str(unknown)) from None
        objects = [Path(path).name for path, member in origin['inputs'] if not member]
        archives = {}
        for path, member in origin['inputs']:
            if member:
                archives[Path(path).name] = archives.get(Path(path).name, 0) + 1
        held = objects + [f'{count} member{"s" * (count > 1)} of {archive}'
                          for archive, count in archives.items()]
        described[library] = dict(origin, licence=licence, texts=texts, holds=listed(held),
                                  objects=hashes)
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


def release_notes():
    """CHANGELOG.md's releases, newest first: their versions, dates and
    lines, in "Keep a Changelog" layout."""
    heading = re.compile(r'## \[([^]]+)\] - (\d{4}-\d\d-\d\d)')
    releases = []
    current = None
    for line in (TOP / 'CHANGELOG.md').read_text(encoding='utf-8').splitlines():
        if line.startswith('## '):
            found = heading.fullmatch(line)
            current = None
            if found:
                current = (found[1], datetime.date.fromisoformat(found[2]), [])
                releases.append(current)
        elif current and line:
            current[2].append(line)
    return releases


def package_changelog(form, packager, version, newest_time):
    """The changelog in FORM, 'debian' or 'rpm': an entry for each release,
    signed by PACKAGER at midnight UTC of its date, its sections and items
    as lists. The newest entry is signed at NEWEST_TIME (seconds since 1970)
    instead where that is later, so that a release made later on the day of
    the one before it is dated after it."""
    releases = release_notes()
    if not releases or releases[0][0] != version:
        raise Refusal(f"CHANGELOG.md's newest release is not {version}")
    section, item, more = ('  * {}:', '    - {}', '      {}') if form == 'debian' else (
        '- {}:', '  - {}', '    {}')
    log = changelog.Changelog()
    rpm = []
    for number, (release, date, lines) in enumerate(reversed(releases)):
        signed = datetime.datetime.combine(date, datetime.time(), datetime.timezone.utc)
        if number == len(releases) - 1 and newest_time is not None:
            signed = max(signed, datetime.datetime.fromtimestamp(int(newest_time),
                                                                 datetime.timezone.utc))
        changes = []
        for line in lines:
            if line.startswith('### '):
                changes.append(section.format(line[4:]))
            elif line.startswith('- '):
                changes.append(item.format(line[2:]))
            else:
                changes.append(more.format(line.strip()))
        if form == 'debian':
            log.new_block(package='dice', version=release, distributions='unstable',
                          urgency='medium', author=packager,
                          date=email.utils.format_datetime(signed),
                          changes=[''] + changes + [''])
        else:
            rpm.insert(0, f'* {signed:%a %b %d %Y} {packager} - {release}-1\n'
                       + ''.join(f'{change}\n' for change in changes))
    return str(log).rstrip('\n') + '\n' if form == 'debian' else '\n'.join(rpm)


def read_licence():
    """LICENSE's licence, as SPDX names it, its copyright line and its terms."""
    found = re.fullmatch(r'(MIT) License\n\n(?:Copyright \(c\) )?([^\n]*)\n\n(.*)\n',
                         (TOP / 'LICENSE').read_text(encoding='utf-8'), re.DOTALL)
    if not found:
        raise Refusal('LICENSE is not the MIT licence, which the packages say that it is')
    return found.groups()


def licence():
    """The licence of dice, as SPDX names it."""
    return read_licence()[0]


def debian_copyright():
    """The copyright file of the Debian package, in Debian's machine-readable
    format, from LICENSE."""
    name, holder, terms = read_licence()
    text = copyright.Copyright()
    text.header.upstream_name = 'dice'
    text.add_files_paragraph(copyright.FilesParagraph.create(
        ['*'], holder, copyright.License(name, terms)))
    return text.dump()


def file_name(build, form):
    """The name of BUILD's package of FORM."""
    return {'deb': f'dice_{build["version"]}_{build.get("debian")}.deb',
            'rpm': f'dice-{build["version"]}-1.{build.get("rpm")}.rpm',
            'tgz': f'dice-{build["version"]}-Linux-{build["processor"]}.tar.gz',
            'zip': f'dice-{build["version"]}-win64.zip'}[form]


def install(build, stage, prefix, strip):
    """What the install rules of BUILD install under PREFIX, into STAGE."""
    command = ['cmake', '--install', str(build['dir']), '--prefix', prefix]
    if strip:
        command.append('--strip')
    run(*command, env=dict(os.environ, DESTDIR=str(stage)))
    return stage / prefix.lstrip('/')


def settle(tree):
    """Folders and programs 0755, other files 0644, and with
    SOURCE_DATE_EPOCH set, its time for every file, whatever the umask and
    the sources' times."""
    epoch = os.environ.get('SOURCE_DATE_EPOCH')
    paths = sorted(tree.rglob('*')) + [tree]
    for path in paths:
        executable = path.is_dir() or path.stat().st_mode & 0o111
        path.chmod(0o755 if executable else 0o644)
    if epoch:
        for path in paths:
            os.utime(path, (int(epoch), int(epoch)), follow_symlinks=False)


def gzip_file(path):
    """PATH gzipped in place, without a time stamp."""
    run('gzip', '-9n', str(path))


def shed_comment(build, program, source=None, strip=False):
    """PROGRAM, made from SOURCE if given, without the compiler's name and
    version, which strip leaves in and which are of no use to a user."""
    run(build['objcopy'], *(['--strip-all'] if strip else []), '--remove-section=.comment',
        str(source or program), str(program))


def debian_depends(build, work, program):
    """What the Debian package depends on: as dpkg-shlibdeps works it out, or,
    for a cross build, whose C library dpkg knows no package of, the least
    libc6 that serves the program, as the newest glibc symbol version that
    it takes says (Debian's libc6 carries glibc's version)."""
    if build['arch']:
        versions = re.findall(r'Name: GLIBC_([0-9.]+)', run(build['readelf'], '-VW', str(program),
                                                            env=dict(os.environ, LC_ALL='C')))
        if not versions:
            raise Refusal(f'No GLIBC symbol version found in {program}')
        newest = max(versions, key=lambda version: [int(part) for part in version.split('.')])
        return f'libc6 (>= {newest})'
    found = run('dpkg-shlibdeps', '-O', f'-e{program}', cwd=work)
    return re.fullmatch(r'shlibs:Depends=(.*)', found.splitlines()[0])[1]


def installed_size(tree):
    """The Installed-Size of TREE, in KiB, as dpkg counts it: each file's
    size rounded up, and one for every other entry."""
    return sum(-(-path.stat().st_size // 1024) if path.is_file() and not path.is_symlink() else 1
               for path in tree.rglob('*'))


def make_deb(build, work, out, packager, newest_time):
    # dpkg-shlibdeps reads debian/control, and a package's tree in debian/.
    (work / 'debian').mkdir()
    (work / 'debian/control').write_text('Source: dice\n\nPackage: dice\nArchitecture: any\n',
                                         encoding='utf-8')
    root = install(build, work / 'debian/dice', '/usr', strip=True).parent
    program = root / 'usr/bin/dice'
    shed_comment(build, program)
    # Debian keeps manual pages gzipped, the licence in the copyright file and
    # the changelog in its own format.
    for page in (root / 'usr/share/man').rglob('*.[1-9]'):
        gzip_file(page)
    docs = root / 'usr/share/doc/dice'
    (docs / 'LICENSE').unlink()
    (docs / 'copyright').write_text(debian_copyright(), encoding='utf-8')
    (docs / 'changelog').write_text(package_changelog('debian', packager, build['version'],
                                                      newest_time), encoding='utf-8')
    gzip_file(docs / 'changelog')
    control = Deb822()
    control['Package'] = 'dice'
    control['Version'] = build['version']
    control['Architecture'] = build['debian']
    control['Maintainer'] = packager
    control['Installed-Size'] = str(installed_size(root))
    control['Depends'] = debian_depends(build, work, program)
    control['Section'] = 'utils'
    control['Priority'] = 'optional'
    description = (TOP / 'packaging/description.txt').read_text(encoding='utf-8').rstrip('\n')
    control['Description'] = build['summary'] + ''.join(
        f'\n {line}' if line else '\n .' for line in description.split('\n'))
    sums = ''.join(f'{hashlib.md5(path.read_bytes()).hexdigest()}  {path.relative_to(root)}\n'
                   for path in sorted(root.rglob('*')) if path.is_file())
    (root / 'DEBIAN').mkdir()
    (root / 'DEBIAN/control').write_text(control.dump(), encoding='utf-8')
    (root / 'DEBIAN/md5sums').write_text(sums, encoding='utf-8')
    settle(root)
    made = out / file_name(build, 'deb')
    run('dpkg-deb', '--root-owner-group', '--build', str(root), str(made))
    return made


def make_rpm(build, work, out, packager, newest_time):
    stage = work / 'stage'
    root = install(build, stage, '/usr', strip=True).parent
    shed_comment(build, root / 'usr/bin/dice')
    for page in (root / 'usr/share/man').rglob('*.[1-9]'):
        gzip_file(page)
    settle(root)
    (work / 'changelog').write_text(package_changelog('rpm', packager, build['version'],
                                                      newest_time), encoding='utf-8')
    run('rpmbuild', '-bb', '--quiet', '--target', build['rpm'],
        '--define', f'_topdir {work / "rpmbuild"}',
        '--define', f'dice_version {build["version"]}',
        '--define', f'dice_summary {build["summary"]}',
        '--define', f'dice_stage {root}',
        '--define', f'dice_description {TOP / "packaging/description.txt"}',
        '--define', f'dice_changelog {work / "changelog"}',
        '--define', f'packager {packager}',
        str(TOP / 'packaging/dice.rpmbuild'))
    made = out / file_name(build, 'rpm')
    shutil.move(next((work / 'rpmbuild/RPMS').rglob('*.rpm')), made)
    return made


def tree_in_order(top):
    """TOP and all below it, each folder before what it holds, in name order."""
    yield top
    for path in sorted(top.iterdir(), key=lambda path: path.name):
        if path.is_dir() and not path.is_symlink():
            yield from tree_in_order(path)
        else:
            yield path


def make_tgz(build, work, out, packager):
    name = file_name(build, 'tgz').removesuffix('.tar.gz')
    top = install(build, work, f'/{name}', strip=True)
    # The x86-64 tarball is for any Linux, so it carries the static dice;
    # the packages keep the dynamic one, as the distributions ask.
    shed_comment(build, top / 'bin/dice', build['static'] or None, strip=bool(build['static']))
    if build['static']:
        # The static dice holds parts of the C library and of libgcc, whose
        # terms travel with it beside dice's own licence: the notice of
        # what it holds, with the terms of those parts that ask for their
        # own lines, and the LGPL that glibc is under. libgcc's exception
        # asks for no text.
        notices = holdings(build, static=True)
        glibc = glibc_notices(build, notices['glibc'])
        publisher, address = re.fullmatch(r'(.*) <(.*)>', packager).groups()
        docs = top / 'share/doc/dice'
        (docs / 'THIRD-PARTY').write_text(
            fill(TOP / 'notices/THIRD-PARTY.in', notices, version=build['version'],
                 release_date=release_notes()[0][1].isoformat(), packager=publisher,
                 packager_address=address, **{f'glibc_{field}': value
                                              for field, value in glibc.items()}),
            encoding='utf-8')
        shutil.copyfile('/usr/share/common-licenses/LGPL-2.1', docs / 'LGPL-2.1')
    settle(top)
    made = out / file_name(build, 'tgz')
    archive = io.BytesIO()
    with tarfile.open(fileobj=archive, mode='w', format=tarfile.GNU_FORMAT) as tar:
        for path in tree_in_order(top):
            info = tar.gettarinfo(str(path), arcname=str(path.relative_to(work)))
            info.uid = info.gid = 0
            info.uname = info.gname = 'root'
            if info.isfile():
                with path.open('rb') as data:
                    tar.addfile(info, data)
            else:
                tar.addfile(info)
    made.write_bytes(subprocess.run(['gzip', '-9n'], input=archive.getvalue(), check=True,
                                    stdout=subprocess.PIPE).stdout)
    return made


def make_zip(build, work, out):
    name = file_name(build, 'zip').removesuffix('.zip')
    # dice.exe is stripped as it links: strip would stamp a time into it.
    top = install(build, work, f'/{name}', strip=False)
    # What dice.exe holds of the toolchain, and the paragraphs of the
    # mingw-w64 runtime's copyright file that cover the objects that it
    # holds of it, whose Zope licence asks to travel with a binary, as
    # Windows text, with CR LF line ends.
    notices = holdings(build)
    runtime = mingw_notice(build, notices['mingw']).rstrip('\n')
    notice = fill(TOP / 'notices/THIRD-PARTY.txt.in', notices, mingw_copyright_text=runtime)
    (top / 'THIRD-PARTY.txt').write_bytes(notice.replace('\n', '\r\n').encode())
    settle(top)
    made = out / file_name(build, 'zip')
    # The files alone, in name order; a ZIP keeps its times as local time, here UTC.
    with zipfile.ZipFile(made, 'w', zipfile.ZIP_DEFLATED) as archive:
        for path in tree_in_order(top):
            if path.is_file():
                time = datetime.datetime.fromtimestamp(path.stat().st_mtime, datetime.timezone.utc)
                info = zipfile.ZipInfo(str(path.relative_to(work)), time.timetuple()[:6])
                info.external_attr = (stat.S_IFREG | stat.S_IMODE(path.stat().st_mode)) << 16
                info.create_system = 3
                info.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(info, path.read_bytes(), compresslevel=9)
    return made


def read_build(folder):
    """What BUILD's package.json says of it, with the Debian and RPM architectures."""
    if not (folder / 'package.json').is_file():
        raise Refusal(f'{folder} is no configured build of dice: it has no package.json')
    build = json.loads((folder / 'package.json').read_text(encoding='utf-8'))
    build['dir'] = folder
    if build['system'] == 'Linux':
        build['debian'] = build['arch'] or run('dpkg-architecture', '-qDEB_HOST_ARCH')
        arches = json.loads((TOP / 'architectures.json').read_text(encoding='utf-8'))
        build['rpm'] = arches.get(build['debian'], {}).get('rpm', build['processor'])
    return build


def check_formats(build, formats):
    """FORMATS, or all of BUILD's system's; a refusal for one that its system has not."""
    formats = formats or FORMATS[build['system']]
    wrong = [form for form in formats if form not in FORMATS[build['system']]]
    if wrong:
        raise Refusal(f'A {build["system"]} build makes no {", ".join(wrong)}')
    return formats


def shipped_packages(folder, out, formats, shipped):
    """The packages of the build in FOLDER, of FORMATS, as SHIPPED, a
    release's folder, holds them, copied into OUT; their paths."""
    build = read_build(folder)
    made = []
    for form in check_formats(build, formats):
        name = file_name(build, form)
        if not (shipped / name).is_file():
            raise Refusal(f'{shipped} holds no {name}, the {form} of the build in {folder}')
        made.append(Path(shutil.copy(shipped / name, out)))
    return made


def make_packages(folder, out, formats=None):
    """The packages of the build in FOLDER, of FORMATS (all of its system's
    by default), into OUT; their paths."""
    build = read_build(folder)
    packager = maintainer() if build['system'] == 'Linux' else None
    found = commit()
    newest_time = os.environ.get('SOURCE_DATE_EPOCH') or (found[0] if found else None)
    makers = {'deb': lambda work: make_deb(build, work, out, packager, newest_time),
              'rpm': lambda work: make_rpm(build, work, out, packager, newest_time),
              'tgz': lambda work: make_tgz(build, work, out, packager),
              'zip': lambda work: make_zip(build, work, out)}
    made = []
    for form in check_formats(build, formats):
        with tempfile.TemporaryDirectory() as work:
            made.append(makers[form](Path(work)))
    return made


def configure(preset, arch=''):
    """The folder of a new build with PRESET, for the Debian architecture
    ARCH with cross-package, configured."""
    folder = BUILD / (f'{arch}-package' if arch else preset)
    shutil.rmtree(folder, ignore_errors=True)
    subprocess.run(['cmake', '--preset', preset], cwd=TOP, check=True,
                   env=dict(os.environ, DICE_ARCH=arch))
    return folder


def make(folder):
    subprocess.run(['cmake', '--build', str(folder)], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    which = parser.add_mutually_exclusive_group()
    which.add_argument('--arch', help='cross-build for this Debian architecture')
    which.add_argument('--windows', action='store_true', help='build for 64-bit Windows')
    which.add_argument('--build-dir', type=Path, help='package this build, made already')
    parser.add_argument('--out', type=Path, help='with --build-dir, where the packages go')
    parser.add_argument('--format', action='append', choices=('deb', 'rpm', 'tgz', 'zip'),
                        help='with --build-dir, make only this kind of package')
    parser.add_argument('--shipped', type=Path,
                        help="with --build-dir, copy the build's packages from this release's "
                        'folder rather than make them, for their checks')
    arguments = parser.parse_args()
    if bool(arguments.build_dir) != bool(arguments.out) or (
            arguments.format or arguments.shipped) and not arguments.out:
        parser.error('--build-dir and --out go together, and --format and --shipped with them')
    if arguments.build_dir:
        folder, out = arguments.build_dir.resolve(), arguments.out.resolve()
        out.mkdir(parents=True, exist_ok=True)
    else:
        if not arguments.windows:
            maintainer()
        preset = 'windows-package' if arguments.windows else (
            'cross-package' if arguments.arch else 'package')
        folder = out = configure(preset, arguments.arch or '')
        make(folder)
    if arguments.shipped:
        packages = shipped_packages(folder, out, arguments.format, arguments.shipped.resolve())
    else:
        packages = make_packages(folder, out, arguments.format)
    for path in packages:
        print(path)


def report_failures(program):
    """Runs PROGRAM, and ends with a line that says why where it stops."""
    try:
        program()
    except Refusal as refusal:
        sys.exit(f'{sys.argv[0]}: {refusal}')
    except subprocess.CalledProcessError as failure:
        sys.exit(f'{sys.argv[0]}: {failure}\n{failure.stdout or ""}{failure.stderr or ""}')
    except FileNotFoundError as missing:
        sys.exit(f'{sys.argv[0]}: {missing.strerror}: {missing.filename}')


if __name__ == '__main__':
    report_failures(main)
