# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Each package of a build, made by the module of its format."""

import os
import shutil
import tempfile
from pathlib import Path

from dicepkg import Refusal, archives, build as builds, changelog, debian

FORMATS = {'Linux': ('deb', 'tgz'), 'Windows': ('zip',)}


def formats(build, asked):
    """ASKED, or all of BUILD's system's formats."""
    asked = asked or FORMATS[build.system]
    wrong = [form for form in asked if form not in FORMATS[build.system]]
    if wrong:
        raise Refusal(f'A {build.system} build makes no {", ".join(wrong)}')
    return asked


def deb(build, work, out, packager, newest_time):
    """The Debian package of BUILD's architecture, built anew from a copy of the source."""
    tree = debian.copy_source(work / 'dice')
    debian.complete(tree, packager, build.version, newest_time)
    debian.build(tree, build.arch)
    return Path(shutil.move(work / build.file_name('deb'), out))


def newest_time():
    """The newest changelog entry's time: SOURCE_DATE_EPOCH, the commit's, or None."""
    found = builds.commit()
    return os.environ.get('SOURCE_DATE_EPOCH') or (found.time if found else None)


def make(folder, out, asked=None, shipped=None):
    """The packages of the build in FOLDER, of the formats ASKED, into OUT;
    the Debian package built anew, as only dpkg-buildpackage builds one; or,
    for their checks, copied from SHIPPED, a release's folder."""
    build = builds.read(folder)
    makers = {'deb': lambda work: deb(build, work, out, changelog.maintainer(), newest_time()),
              'tgz': lambda work: archives.make_tgz(build, work, out),
              'zip': lambda work: archives.make_zip(build, work, out)}
    made = []
    for form in formats(build, asked):
        if shipped:
            name = build.file_name(form)
            if not (shipped / name).is_file():
                raise Refusal(f'{shipped} holds no {name}, the {form} of the build in {folder}')
            made.append(Path(shutil.copy(shipped / name, out)))
            continue
        with tempfile.TemporaryDirectory() as work:
            made.append(makers[form](Path(work)))
    return made
