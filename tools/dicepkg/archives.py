# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The tarball of a Linux build and the ZIP of a Windows one, made here:
the files in name order, owned by root, with fixed modes and times."""

import datetime
import io
import stat
import subprocess
import tarfile
import zipfile
from pathlib import Path

from dicepkg import TOP, build as builds, notices


def owned_by_root(info):
    info.uid = info.gid = 0
    info.uname = info.gname = 'root'
    return info


def make_tgz(build, work, out):
    name = build.file_name('tgz').removesuffix('.tar.gz')
    top = builds.install(build, work, f'/{name}', strip=True)
    builds.shed_comment(build, top / 'bin/dice')
    builds.settle(top)
    made = out / build.file_name('tgz')
    archive = io.BytesIO()
    with tarfile.open(fileobj=archive, mode='w', format=tarfile.GNU_FORMAT) as tar:
        # It adds each folder before what it holds, in name order.
        tar.add(top, arcname=name, filter=owned_by_root)
    made.write_bytes(subprocess.run(['gzip', '-9n'], input=archive.getvalue(), check=True,
                                    stdout=subprocess.PIPE).stdout)
    return made


def make_zip(build, work, out):
    name = build.file_name('zip').removesuffix('.zip')
    # dice.exe is stripped as it links: strip would stamp a time into it.
    top = builds.install(build, work, f'/{name}', strip=False)
    # What dice.exe holds of the toolchain, and the mingw-w64 runtime's
    # copyright file, whole, for the terms of its parts; as Windows text.
    held = notices.contents(build)
    notice = notices.fill(TOP / 'notices/THIRD-PARTY.txt.in', held, mingw_copyright_text=Path(
        held['mingw']['copyright']).read_text(encoding='utf-8').rstrip('\n'))
    (top / 'THIRD-PARTY.txt').write_bytes(notice.replace('\n', '\r\n').encode())
    builds.settle(top)
    made = out / build.file_name('zip')
    # The files alone, in name order; a ZIP keeps its times as local time, here UTC.
    with zipfile.ZipFile(made, 'w', zipfile.ZIP_DEFLATED) as archive:
        for path in [top] + sorted(top.rglob('*')):
            if path.is_file():
                time = datetime.datetime.fromtimestamp(path.stat().st_mtime, datetime.timezone.utc)
                info = zipfile.ZipInfo(str(path.relative_to(work)), time.timetuple()[:6])
                info.external_attr = (stat.S_IFREG | stat.S_IMODE(path.stat().st_mode)) << 16
                info.create_system = 3
                info.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(info, path.read_bytes(), compresslevel=9)
    return made
