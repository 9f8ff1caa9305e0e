# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""A build of dice, as its package.json describes it; the version and the
commit of the source folder; and a build's installed tree staged for a package."""

import dataclasses
import json
import os
import re
import shutil
import subprocess
from pathlib import Path

from dicepkg import BUILD, TOP, Refusal, debian, run


@dataclasses.dataclass(frozen=True)
class Build:
    """package.json, with the Debian architecture of a Linux build."""
    dir: Path
    version: str
    system: str
    processor: str
    arch: str
    objcopy: str
    debian: str = ''

    def file_name(self, form):
        if form == 'deb':
            # Its revision is debian/changelog's, which a build of another version has not.
            return f'dice_{self.version}-{debian.revision(self.version)}_{self.debian}.deb'
        return {'tgz': f'dice-{self.version}-Linux-{self.processor}.tar.gz',
                'zip': f'dice-{self.version}-win64.zip'}[form]


@dataclasses.dataclass(frozen=True)
class Commit:
    """The source folder's commit, and whether a checkout, not an archive, gave it."""
    time: str
    hash: str
    checkout: bool


def read(folder):
    """The build in FOLDER."""
    if not (folder / 'package.json').is_file():
        raise Refusal(f'{folder} is no configured build of dice: it has no package.json')
    facts = json.loads((folder / 'package.json').read_text(encoding='utf-8'))
    if set(facts) != {field.name for field in dataclasses.fields(Build)} - {'dir', 'debian'}:
        raise Refusal(f'{folder}/package.json is not as this source writes it: configure the '
                      'build again')
    build = Build(dir=folder, **facts)
    if build.system != 'Linux':
        return build
    return dataclasses.replace(build, debian=build.arch or run('dpkg-architecture',
                                                               '-qDEB_HOST_ARCH'))


def version():
    """The version of dice that project() in CMakeLists.txt gives."""
    found = re.search(r'^project\(dice VERSION ([0-9.]+)[ )]',
                      (TOP / 'CMakeLists.txt').read_text(encoding='utf-8'), re.MULTILINE)
    if not found:
        raise Refusal('CMakeLists.txt has no project(dice VERSION ...) to read the version off')
    return found[1]


def configure(preset):
    folder = BUILD / preset
    shutil.rmtree(folder, ignore_errors=True)
    subprocess.run(['cmake', '--preset', preset], cwd=TOP, check=True)
    return folder


def make(folder):
    subprocess.run(['cmake', '--build', str(folder)], check=True)
    return folder


def commit():
    """The source folder's commit, or None: git archive writes it into
    cmake/commit.txt (export-subst in .gitattributes), and a checkout asks git."""
    archived = (TOP / 'cmake/commit.txt').read_text(encoding='utf-8').strip()
    if re.fullmatch(r'\d+ [0-9a-f]+', archived):
        return Commit(*archived.split(), checkout=False)
    try:
        return Commit(*run('git', '-C', str(TOP), 'log', '-1', '--format=%ct %H').split(),
                      checkout=True)
    except (OSError, subprocess.CalledProcessError):
        return None


def install(build, stage, prefix, strip):
    """What the install rules of BUILD install under PREFIX, into STAGE."""
    command = ['cmake', '--install', str(build.dir), '--prefix', prefix]
    if strip:
        command.append('--strip')
    run(*command, env=dict(os.environ, DESTDIR=str(stage)))
    return stage / prefix.lstrip('/')


def settle(tree):
    """Folders and programs 0755, other files 0644, and SOURCE_DATE_EPOCH's
    time, where set, whatever the umask and the sources' times."""
    epoch = os.environ.get('SOURCE_DATE_EPOCH')
    for path in sorted(tree.rglob('*')) + [tree]:
        executable = path.is_dir() or path.stat().st_mode & 0o111
        path.chmod(0o755 if executable else 0o644)
        if epoch:
            os.utime(path, (int(epoch), int(epoch)), follow_symlinks=False)


def shed_comment(build, program):
    """PROGRAM without the compiler's name and version, which strip leaves in."""
    run(build.objcopy, '--remove-section=.comment', str(program))
