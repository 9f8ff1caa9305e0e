# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Each package of a build, made by the module of its format, in a folder
of its own, the Debian package by dpkg-buildpackage anew; with
SOURCE_DATE_EPOCH set, the same build gives the same bytes."""

import os
import shutil
import tempfile
from pathlib import Path

from dicepkg import Refusal, archives, build as builds, changelog, debian

FORMATS = {'Linux': ('deb', 'tgz'), 'Windows': ('zip',)}


def formats(build, asked):
    """ASKED, or all of BUILD's system's formats; none that its system has not."""
    asked = asked or FORMATS[build.system]
    wrong = [form for form in asked if form not in FORMATS[build.system]]
    if wrong:
        raise Refusal(f'A {build.system} build makes no {", ".join(wrong)}')
    return asked


def shipped(folder, out, asked, release):
    """The packages of the build in FOLDER, of the formats ASKED, as RELEASE,
    a release's folder, holds them, copied into OUT; their paths."""
    build = builds.read(folder)
    made = []
    for form in formats(build, asked):
        name = build.file_name(form)
        if not (release / name).is_file():
            raise Refusal(f'{release} holds no {name}, the {form} of the build in {folder}')
        made.append(Path(shutil.copy(release / name, out)))
    return made


def deb(build, work, out, packager, newest_time):
    """The Debian package of BUILD's architecture, built anew by
    dpkg-buildpackage from a copy of the source, into OUT."""
    tree = debian.copy_source(work / 'dice')
    debian.complete(tree, packager, build.version, newest_time)
    debian.build(tree, build.arch)
    return Path(shutil.move(work / build.file_name('deb'), out))


def newest_time():
    """The time of the newest release's changelog entry: SOURCE_DATE_EPOCH,
    or the source's commit's, or None."""
    found = builds.commit()
    return os.environ.get('SOURCE_DATE_EPOCH') or (found.time if found else None)


def make(folder, out, asked=None):
    """The packages of the build in FOLDER, of the formats ASKED, into OUT;
    their paths. The Debian package is built anew, as only dpkg-buildpackage
    builds one."""
    build = builds.read(folder)
    packager = changelog.maintainer() if build.system == 'Linux' else None
    makers = {'deb': lambda work: deb(build, work, out, packager, newest_time()),
              'tgz': lambda work: archives.make_tgz(build, work, out),
              'zip': lambda work: archives.make_zip(build, work, out)}
    made = []
    for form in formats(build, asked):
        with tempfile.TemporaryDirectory() as work:
            made.append(makers[form](Path(work)))
    return made
