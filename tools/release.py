#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Makes a release of dice in build/dist.

It holds the Debian package, the RPM and the tarball for Linux on each
released architecture of architectures.json, the ZIP for Windows, the
source archive, the source of the C library in the static x86-64 dice, a
buildinfo of what made them all, a bill of materials of what each file
holds, in CycloneDX JSON, and SHA256SUMS over them, which it signs when
DICE_SIGNING_KEY names the secret half of keys/dice.pub. Every file has
the same bytes however often, wherever and whenever it is made from one
commit.

Run from a clone, or from the source archive with DICE_SOURCE_ARCHIVE
naming it; DEBFULLNAME and DEBEMAIL name whoever makes the release.
"""

import base64
import concurrent.futures
import datetime
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile
from pathlib import Path

try:
    import apt_pkg
    from debian.deb822 import Deb822
except ImportError as missing:
    sys.exit(f'{sys.argv[0]}: Debian\'s python3 lacks {missing.name}: the release needs the '
             'packages python3-apt and python3-debian (apt-get install python3-apt python3-debian)')

# A checkout must stay as committed, which a __pycache__ folder would change.
sys.dont_write_bytecode = True
import package  # noqa: E402
import sbom  # noqa: E402
from package import Refusal, run  # noqa: E402

TOP = package.TOP
DIST = package.BUILD / 'dist'
# The public half of the one key that signs the project's releases, which
# users take from the repository, never from a release.
PROJECT_KEY = TOP / 'keys/dice.pub'
# The lines of .ci/packages.txt that hold what a release needs.
NEEDS = ('build', 'package', 'windows', 'release')


def architectures():
    """The released Debian architectures but this machine's, each with its GNU triplet."""
    native = run('dpkg-architecture', '-qDEB_BUILD_ARCH')
    arches = json.loads((TOP / 'architectures.json').read_text(encoding='utf-8'))
    # It warns that the host's compiler is not the architecture's.
    return {arch: run('dpkg-architecture', '-a', arch, '-qDEB_HOST_GNU_TYPE',
                      stderr=subprocess.DEVNULL)
            for arch, facts in arches.items()
            if facts.get('released', True) and arch != native}


def needed_packages(cross):
    """What .ci/packages.txt lists for a release, and each cross compiler."""
    needs = {}
    for line in (TOP / '.ci/packages.txt').read_text(encoding='utf-8').splitlines():
        need, colon, packages = line.partition(':')
        if colon and not line.startswith('#'):
            needs[need] = packages.split()
    packages = [package for need in NEEDS for package in needs[need]]
    return packages + ['g++-' + triplet.replace('_', '-') for triplet in cross.values()]


def check_installed(cache, packages):
    missing = [package for package in packages
               if package not in cache or not cache[package].current_ver]
    if missing:
        raise Refusal('A release needs these packages, which are not installed: '
                      + ' '.join(missing)
                      + '\nInstall them with: apt-get install ' + ' '.join(missing))


def check_dates(version):
    """The release is dated no later than today; the build dates the manual
    page as CHANGELOG.md dates it."""
    releases = package.release_notes()
    if not releases or releases[0][0] != version:
        raise Refusal(f'CHANGELOG.md\'s newest release is not {version}: add its notes there first')
    released = releases[0][1]
    # By the clock of the machine that makes it, as the release can be no older.
    today = datetime.datetime.now(datetime.timezone.utc).date()
    if released > today:
        raise Refusal(f'CHANGELOG.md dates {version} on {released}, after today, {today}')


def commit():
    """The time and hash of the commit that the source folder holds, and
    whether it is a git checkout, whose work tree must hold no changes."""
    found = package.commit()
    if found is None:
        raise Refusal('Neither git nor cmake/commit.txt names this commit; make the release '
                      'from a clone or from its source archive.')
    time, hash_, checkout = found
    if checkout:
        changes = run('git', '-C', str(TOP), 'status', '--porcelain')
        if changes:
            raise Refusal('The work tree has changes that are not committed; a release is made '
                          f'of one commit:\n{changes}')
    return time, hash_, checkout


def check_source_archive(version, time, hash_, checkout):
    """The source archive that a release made from one holds, as it holds every
    file of the release that it makes again; None from a checkout."""
    archive = os.environ.get('DICE_SOURCE_ARCHIVE', '')
    if checkout:
        if archive:
            raise Refusal('DICE_SOURCE_ARCHIVE names a source archive, and a clone makes its own')
        return None
    archive = Path(archive)
    if archive.name != f'dice-{version}.tar.gz' or not archive.is_file():
        raise Refusal('Not a git clone: set DICE_SOURCE_ARCHIVE to the path of the '
                      f'dice-{version}.tar.gz that this folder was unpacked from.')
    with tarfile.open(archive) as tar:
        try:
            archived = tar.extractfile(f'dice-{version}/cmake/commit.txt').read().decode().strip()
        except KeyError:
            raise Refusal(f'{archive} holds no dice-{version}/cmake/commit.txt: it is no '
                          'source archive of a release') from None
    if archived != f'{time} {hash_}':
        raise Refusal(f'{archive} holds commit "{archived}", not this folder\'s, "{time} {hash_}"')
    return archive


def make_source_archive(version, checkout, archive):
    """The source archive, made by git from a checkout, or the one that the
    release was made from."""
    if not checkout:
        shutil.copy(archive, DIST)
        return
    made = DIST / f'dice-{version}.tar.gz'
    # Folders and programs 0755, other files 0644, as in every package.
    run('git', '-C', str(TOP), '-c', 'tar.umask=0022', 'archive', '--format=tar.gz',
        f'--prefix=dice-{version}/', '-o', str(made), 'HEAD')


def dependency_closure(cache, seeds):
    """The installed packages that the packages SEEDS need, as Debian's own
    buildinfo counts them: the seeds, the Essential set, and all that those
    depend on or pre-depend on, through the first alternative that is
    installed, or that an installed package provides; each as
    'NAME (= VERSION)', with ':ARCH' after a NAME of a foreign architecture,
    in name order."""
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


def os_release():
    """The fields of os-release(5), which name the Debian release that makes the release."""
    release = dict(line.split('=', 1) for line in
                   Path('/etc/os-release').read_text(encoding='utf-8').splitlines() if '=' in line)
    return {key: value.strip('"') for key, value in release.items()}


def write_buildinfo(cache, version, hash_, arches, seeds, built_using, release, path):
    """What made every file of the release, as deb-buildinfo(5) lays it out,
    on RELEASE, os-release's fields, with no time of building, no path and
    no host name, so that two releases made in one environment give the
    same file."""
    made = sorted(path.name for path in DIST.iterdir())
    sums = {}
    for algorithm in ('md5', 'sha1', 'sha256'):
        sums[algorithm] = ''.join(
            f'\n {hashlib.new(algorithm, (DIST / name).read_bytes()).hexdigest()} '
            f'{(DIST / name).stat().st_size} {name}' for name in made)
    info = Deb822()
    info['Format'] = '1.0'
    info['Source'] = 'dice'
    info['Binary'] = 'dice'
    info['Architecture'] = ' '.join(arches)
    info['Version'] = version
    info['Checksums-Md5'] = sums['md5']
    info['Checksums-Sha1'] = sums['sha1']
    info['Checksums-Sha256'] = sums['sha256']
    info['Build-Origin'] = release['ID']
    info['Build-Architecture'] = run('dpkg', '--print-architecture')
    info['Installed-Build-Depends'] = '\n ' + ',\n '.join(dependency_closure(cache, seeds))
    # The variables that the release reads, which change its bytes, and
    # those of Debian's build tools, as dpkg-buildflags reads them.
    variables = ['DEBEMAIL', 'DEBFULLNAME', 'SOURCE_DATE_EPOCH'] + sorted(
        variable for variable in os.environ if variable.startswith('DEB_'))
    info['Environment'] = ''.join(f'\n {variable}="{os.environ.get(variable, "")}"'
                                  for variable in variables)
    info['X-Dice-Debian-Release'] = (f"{release.get('VERSION_ID', '')} "
                                     f"({release.get('VERSION_CODENAME', '')})")
    info['X-Dice-Commit'] = hash_
    # The sources of what each program holds of others' code, as Built-Using names them.
    info['X-Dice-Built-Using'] = ''.join(
        f'\n {arch}: ' + ', '.join(sorted(f'{origin["origin"]} (= {origin["source"]})'
                                          for origin in using.values()))
        for arch, using in built_using.items())
    path.write_text(info.dump(), encoding='utf-8')


def key_id(path):
    """The key ID of the minisign public key in PATH, as minisign prints it:
    the eight bytes after the algorithm on its second line, read as a
    little-endian number, in hexadecimal capitals without leading zeros."""
    lines = path.read_text(encoding='utf-8').splitlines()
    try:
        raw = base64.b64decode(lines[1], validate=True)
    except (IndexError, ValueError):
        raw = b''
    if len(raw) < 10:
        raise Refusal(f'{path} is no minisign public key')
    return f'{int.from_bytes(raw[2:10], "little"):X}'


def signing_key():
    """The minisign secret key file that DICE_SIGNING_KEY names, which must be
    the secret half of the project's key, PROJECT_KEY; or None."""
    key = os.environ.get('DICE_SIGNING_KEY')
    if not key:
        return None
    if not Path(key).is_file():
        raise Refusal(f'DICE_SIGNING_KEY names {key}, which is no file: it names the '
                      'minisign secret key that signs SHA256SUMS, or is unset for a release '
                      'without a signature')
    if not PROJECT_KEY.is_file():
        raise Refusal(f'The project has no public key, {PROJECT_KEY.relative_to(TOP)}, to sign '
                      'with: commit the public half of your minisign key there first, as '
                      'CONTRIBUTING.md shows, or unset DICE_SIGNING_KEY for a release without '
                      'a signature')
    project = key_id(PROJECT_KEY)
    # Its public half, which minisign makes again from it, asking for its password.
    with tempfile.TemporaryDirectory() as work:
        public = Path(work) / 'public'
        subprocess.run(['minisign', '-R', '-s', key, '-p', str(public)], check=True)
        if public.read_text(encoding='utf-8').splitlines()[1:2] != \
                PROJECT_KEY.read_text(encoding='utf-8').splitlines()[1:2]:
            raise Refusal(f'DICE_SIGNING_KEY names {key}, the secret key of key ID '
                          f'{key_id(public)}, and the project\'s key, '
                          f'{PROJECT_KEY.relative_to(TOP)}, is key ID {project}: a release is '
                          'signed with the project\'s key alone')
    return Path(key).resolve(), project


def sign(key, version):
    """SHA256SUMS signed with KEY, and the signature checked with the
    project's key; the signed comment, which minisign shows as it verifies,
    names the release. No release carries a public key: whoever changed its
    files could change that too."""
    sums = DIST / 'SHA256SUMS'
    # minisign asks for the password of a key that has one.
    subprocess.run(['minisign', '-S', '-s', str(key), '-m', str(sums),
                    '-t', f'dice {version} SHA256SUMS'], check=True)
    subprocess.run(['minisign', '-V', '-q', '-p', str(PROJECT_KEY), '-m', str(sums)], check=True)


def configured_and_made(preset, arch):
    folder = package.configure(preset, arch)
    package.make(folder)
    return folder


def release():
    # Whatever the caller's, folders and programs 0755 and other files 0644,
    # as every package holds them.
    os.umask(0o022)
    package.maintainer()
    signer = signing_key()
    cross = architectures()
    apt_pkg.init()
    cache = apt_pkg.Cache(None)
    packages = needed_packages(cross)
    check_installed(cache, packages)
    time, hash_, checkout = commit()
    # The builds, configured anew: the native one first, the Windows one,
    # and one for each other architecture.
    builds = [package.configure('package')]
    native = package.read_build(builds[0])
    version = native['version']
    check_dates(version)
    # Every time stamp in the packages, and in the source archive, which git
    # gives the commit's time, is the time of the release's commit, which a
    # checkout and its source archive both hold, so that both give one release.
    os.environ.setdefault('SOURCE_DATE_EPOCH', time)
    archive = check_source_archive(version, time, hash_, checkout)
    print(f'Releasing dice {version}, with SOURCE_DATE_EPOCH={os.environ["SOURCE_DATE_EPOCH"]}',
          flush=True)

    shutil.rmtree(DIST, ignore_errors=True)
    DIST.mkdir(parents=True)
    # The static dice goes nowhere without the source of the C library
    # inside it, which its link map names, so that comes first; fetched
    # anew, for apt to check it against the archive's index of today.
    package.make(builds[0])
    static = package.holdings(native, static=True)
    shutil.copy(package.glibc_source(static['glibc'], fresh=True), DIST)
    # The other builds are small and mostly the configure's checks, one
    # after another: side by side, they keep the cores busy.
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        builds += pool.map(configured_and_made,
                           ['windows-package'] + ['cross-package'] * len(cross), [''] + list(cross))
    windows = package.read_build(builds[1])
    # What each file holds, as the bill of materials gives it: what the
    # build's program holds, or, in the static tarball, its static one.
    files = {}
    for folder in builds:
        build = package.read_build(folder)
        held = {False: package.contents(build)}
        if build['static']:
            held[True] = package.contents(build, static=True)
        for made in package.make_packages(folder, DIST):
            files[made.name] = held[bool(build['static'])
                                    and made.name == package.file_name(build, 'tgz')]
    make_source_archive(version, checkout, archive)
    files[f'dice-{version}.tar.gz'] = 'dice'
    source = f'glibc-source_{static["glibc"]["source"]}_all.deb'
    files[source] = ('source', static['glibc'], package.copyright_text(DIST / source))
    # What the static dice and dice.exe hold of others' code.
    built_using = {native['debian']: files[package.file_name(native, 'tgz')],
                   'win64': files[package.file_name(windows, 'zip')]}
    buildinfo = DIST / f'dice-{version}.buildinfo'
    system = os_release()
    write_buildinfo(cache, version, hash_, sorted([native['debian']] + list(cross)), packages,
                    built_using, system, buildinfo)
    files[buildinfo.name] = None
    (DIST / f'dice-{version}.cdx.json').write_text(
        sbom.bill(DIST, version, {'hash': hash_, 'time': os.environ['SOURCE_DATE_EPOCH']},
                  package.licence(), files, system, package.maintainer()), encoding='utf-8')

    sums = ''.join(f'{hashlib.sha256(path.read_bytes()).hexdigest()}  {path.name}\n'
                   for path in sorted(DIST.iterdir()))
    (DIST / 'SHA256SUMS').write_text(sums, encoding='utf-8')
    if signer:
        sign(signer[0], version)
    # What the umask gave them would differ from one builder to the next.
    DIST.chmod(0o755)
    for path in DIST.iterdir():
        path.chmod(0o644)
    print(f'Release files in {DIST}:\n{sums}', end='')
    if signer:
        print(f'SHA256SUMS is signed with {signer[0]}, the secret half of '
              f'{PROJECT_KEY.relative_to(TOP)}, key ID {signer[1]}: SHA256SUMS.minisig')
    else:
        print('This release is unsigned: SHA256SUMS has no signature, as DICE_SIGNING_KEY '
              'names no minisign secret key.')


if __name__ == '__main__':
    package.report_failures(release)
