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
import zipfile
from pathlib import Path

from debian import changelog, copyright
from debian.deb822 import Deb822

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


def owning_package(path):
    """The package that holds the file that PATH leads to, as dpkg names it,
    or None. On a merged /usr, dpkg may know a file of /usr by its older path."""
    path = Path(path)
    if not path.is_absolute() or not path.exists():
        return None
    path = path.resolve()
    for candidate in (str(path), re.sub('^/usr/', '/', str(path))):
        owner = subprocess.run(['dpkg-query', '-S', candidate], capture_output=True, text=True)
        found = re.match(r'([^ ,]+): ', owner.stdout)
        if owner.returncode == 0 and found:
            return found[1]
    return None


def library_origin(compiler, flag, source_pattern):
    """Where the file that COMPILER names when given FLAG, such as
    -print-file-name=libc.a, comes from: the package that holds it and its
    version, its copyright file, and the name (origin), version (source)
    and upstream version of the source package, whose name matches
    SOURCE_PATTERN, that built it; None where dpkg knows no such file. A
    cross package names the source that it was built from in Built-Using."""
    package = owning_package(run(compiler, flag))
    if package is None:
        return None
    fields = subprocess.run(['dpkg-query', '-W', '-f=${Version}\n${Source}\n${Built-Using}',
                             package], check=True, stdout=subprocess.PIPE, text=True).stdout
    version, source, built_using = fields.split('\n')
    # The Source field names the version only where it differs from the package's.
    if ' (' not in source:
        source += f' ({version})'
    for candidate in [source] + built_using.replace('=', '').split(', '):
        found = re.fullmatch(rf'({source_pattern}) \( *([^ )]+)\)', candidate)
        if found:
            upstream = re.sub('-[^-]*$', '', re.sub('^[0-9]+:', '', found[2]))
            return {'package': package, 'version': version,
                    'copyright': Path('/usr/share/doc', package.split(':')[0], 'copyright'),
                    'origin': found[1], 'source': found[2], 'upstream': upstream}
    return None


def origins(build):
    """What the static program of BUILD holds of others' code, by library, as
    library_origin gives it; empty for a build whose programs hold none."""
    compiler = build['compiler']
    if build['system'] == 'Windows':
        wanted = {'mingw': ('-print-file-name=crt2.o', 'mingw-w64'),
                  'gcc': ('-print-libgcc-file-name', 'gcc-[0-9]+')}
    elif build['static']:
        wanted = {'glibc': ('-print-file-name=libc.a', 'glibc'),
                  'gcc': ('-print-libgcc-file-name', 'gcc-[0-9]+')}
    else:
        return {}
    found = {name: library_origin(compiler, *query) for name, query in wanted.items()}
    missing = [name for name, origin in found.items() if origin is None]
    if missing:
        raise Refusal(f'dpkg knows no package of what {compiler} links in of '
                      f'{", ".join(missing)}, so the notice cannot name what the program holds')
    return found


def fill(template, notices, **values):
    """The text of TEMPLATE with each @LIBRARY_FIELD@ replaced by that field
    of NOTICES' LIBRARY, as origins gives them, and each other @NAME@ by
    VALUES' NAME."""
    values.update({f'{library}_{field}': value for library, origin in notices.items()
                   for field, value in origin.items()})
    return re.sub(r'@([A-Za-z_]+)@', lambda match: str(values[match[1]]),
                  Path(template).read_text(encoding='utf-8'))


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


def debian_copyright():
    """The copyright file of the Debian package, in Debian's machine-readable
    format, from LICENSE."""
    found = re.fullmatch(r'MIT License\n\n(?:Copyright \(c\) )?([^\n]*)\n\n(.*)\n',
                         (TOP / 'LICENSE').read_text(encoding='utf-8'), re.DOTALL)
    text = copyright.Copyright()
    text.header.upstream_name = 'dice'
    text.add_files_paragraph(copyright.FilesParagraph.create(
        ['*'], found[1], copyright.License('MIT', found[2])))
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


def make_tgz(build, work, out, notices):
    name = file_name(build, 'tgz').removesuffix('.tar.gz')
    top = install(build, work, f'/{name}', strip=True)
    # The x86-64 tarball is for any Linux, so it carries the static dice;
    # the packages keep the dynamic one, as the distributions ask.
    shed_comment(build, top / 'bin/dice', build['static'] or None, strip=bool(build['static']))
    if build['static']:
        # The static dice holds the C library and libgcc, whose terms travel
        # with it beside dice's own licence: what it holds, the LGPL that
        # glibc is under, and glibc's copyright file, with the BSD notices of
        # its parts. libgcc's exception asks for no text.
        docs = top / 'share/doc/dice'
        (docs / 'THIRD-PARTY').write_text(fill(TOP / 'notices/THIRD-PARTY.in', notices,
                                               version=build['version']), encoding='utf-8')
        shutil.copyfile('/usr/share/common-licenses/LGPL-2.1', docs / 'LGPL-2.1')
        shutil.copyfile(notices['glibc']['copyright'], docs / 'glibc-copyright')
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


def make_zip(build, work, out, notices):
    name = file_name(build, 'zip').removesuffix('.zip')
    # dice.exe is stripped as it links: strip would stamp a time into it.
    top = install(build, work, f'/{name}', strip=False)
    # What dice.exe holds of the toolchain, and the mingw-w64 runtime's
    # copyright file, which the Zope licence of its stubs asks for, as
    # Windows text, with CR LF line ends.
    runtime = notices['mingw']['copyright'].read_text(encoding='utf-8').rstrip('\n')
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
    notices = origins(build)
    makers = {'deb': lambda work: make_deb(build, work, out, packager, newest_time),
              'rpm': lambda work: make_rpm(build, work, out, packager, newest_time),
              'tgz': lambda work: make_tgz(build, work, out, notices),
              'zip': lambda work: make_zip(build, work, out, notices)}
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
