# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""What made every file of a release, as deb-buildinfo(5) lays it out, with
no time, path or host name, so that one environment gives one file."""

import hashlib
import os
import platform

import apt_pkg
from debian.deb822 import Deb822

from dicepkg import run


def dependency_closure(cache, seeds):
    """The installed packages that SEEDS need, as Debian's buildinfo counts
    them: the seeds, the Essential set and their (pre-)dependencies, through
    the first installed alternative or provider; as 'NAME[:ARCH] (= VERSION)'."""
    native = apt_pkg.config.find('APT::Architecture')
    queue = [package for package in cache.packages
             if package.current_ver and package.essential and package.architecture == native]
    queue += [cache[seed] for seed in seeds]
    seen = set()
    closure = []
    while queue:
        package = queue.pop(0)
        if package.id in seen or not package.current_ver:
            continue
        seen.add(package.id)
        version = package.current_ver
        name = package.name
        if version.arch not in (native, 'all'):
            name += f':{version.arch}'
        closure.append(f'{name} (= {version.ver_str})')
        for kind in ('PreDepends', 'Depends'):
            for group in version.depends_list.get(kind, []):
                installed = [target for dependency in group for target in dependency.all_targets()
                             if target.parent_pkg.current_ver == target]
                if installed:
                    queue.append(installed[0].parent_pkg)
    return sorted(closure)


# The fields of os-release(5), which name the Debian release that makes the release.
os_release = platform.freedesktop_os_release


def write(dist, cache, version, commit, arches, seeds, built_using, system, path):
    """The buildinfo of the files in DIST into PATH; BUILT_USING gives, by
    architecture, notices.contents of its program."""
    made = sorted(path.name for path in dist.iterdir())
    info = Deb822()
    info['Format'] = '1.0'
    info['Source'] = 'dice'
    info['Binary'] = 'dice'
    info['Architecture'] = ' '.join(arches)
    info['Version'] = version
    for field, algorithm in (('Md5', 'md5'), ('Sha1', 'sha1'), ('Sha256', 'sha256')):
        info[f'Checksums-{field}'] = ''.join(
            f'\n {hashlib.new(algorithm, (dist / name).read_bytes()).hexdigest()} '
            f'{(dist / name).stat().st_size} {name}' for name in made)
    info['Build-Origin'] = system['ID']
    info['Build-Architecture'] = run('dpkg', '--print-architecture')
    info['Installed-Build-Depends'] = '\n ' + ',\n '.join(dependency_closure(cache, seeds))
    # The variables that the release reads, which change its bytes, and
    # those of Debian's build tools, as dpkg-buildflags reads them.
    variables = ['DEBEMAIL', 'DEBFULLNAME', 'SOURCE_DATE_EPOCH'] + sorted(
        variable for variable in os.environ if variable.startswith('DEB_'))
    info['Environment'] = ''.join(f'\n {variable}="{os.environ.get(variable, "")}"'
                                  for variable in variables)
    info['X-Dice-Debian-Release'] = (f"{system.get('VERSION_ID', '')} "
                                     f"({system.get('VERSION_CODENAME', '')})")
    info['X-Dice-Commit'] = commit.hash
    # The sources of what each program holds of others' code, as Built-Using names them.
    info['X-Dice-Built-Using'] = ''.join(
        f'\n {arch}: ' + ', '.join(sorted(f'{origin["origin"]} (= {origin["source"]})'
                                          for origin in using.values()))
        for arch, using in built_using.items())
    path.write_text(info.dump(), encoding='utf-8')
