# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The tarball of a Linux build and the ZIP of a Windows one, made here:
the files in name order, owned by root, with fixed modes and times."""

import datetime
import io
import re
import shutil
import stat
import subprocess
import tarfile
import zipfile
from pathlib import Path

from dicepkg import TOP, build as builds, changelog, notices


def tree_in_order(top):
    """TOP and all below it, each folder before what it holds, in name order."""
    yield top
    for path in sorted(top.iterdir(), key=lambda path: path.name):
        if path.is_dir() and not path.is_symlink():
            yield from tree_in_order(path)
        else:
            yield path


def make_tgz(build, work, out, packager):
    name = build.file_name('tgz').removesuffix('.tar.gz')
    top = builds.install(build, work, f'/{name}', strip=True)
    # The x86-64 tarball is for any Linux, so it carries the static dice;
    # the packages keep the dynamic one, as the distributions ask.
    builds.shed_comment(build, top / 'bin/dice', build.static or None, strip=bool(build.static))
    if build.static:
        # The static dice holds parts of the C library and of libgcc, whose
        # terms travel with it beside dice's own licence: the notice of
        # what it holds, with glibc's LICENSES, the notices of its parts
        # under other terms, which glibc asks to go with any binary of it,
        # and the LGPL that glibc is under. libgcc's exception asks for no
        # text.
        held = notices.contents(build, static=True)
        publisher, address = re.fullmatch(r'(.*) <(.*)>', packager).groups()
        docs = top / 'share/doc/dice'
        (docs / 'THIRD-PARTY').write_text(
            notices.fill(TOP / 'notices/THIRD-PARTY.in', held, version=build.version,
                         release_date=changelog.newest(build.version).date.isoformat(),
                         packager=publisher, packager_address=address,
                         glibc_licenses=notices.glibc_licenses(
                             notices.glibc_source(held['glibc'])).rstrip('\n')),
            encoding='utf-8')
        shutil.copyfile('/usr/share/common-licenses/LGPL-2.1', docs / 'LGPL-2.1')
    builds.settle(top)
    made = out / build.file_name('tgz')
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
    name = build.file_name('zip').removesuffix('.zip')
    # dice.exe is stripped as it links: strip would stamp a time into it.
    top = builds.install(build, work, f'/{name}', strip=False)
    # What dice.exe holds of the toolchain, and Debian's copyright file of
    # the mingw-w64 runtime, whole, which gives the terms of each of its
    # parts, as Windows text, with CR LF line ends.
    held = notices.contents(build)
    notice = notices.fill(TOP / 'notices/THIRD-PARTY.txt.in', held, mingw_copyright_text=Path(
        held['mingw']['copyright']).read_text(encoding='utf-8').rstrip('\n'))
    (top / 'THIRD-PARTY.txt').write_bytes(notice.replace('\n', '\r\n').encode())
    builds.settle(top)
    made = out / build.file_name('zip')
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
