#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Tables of faults that tests/sbom_check.py must find in a bill of
materials that tools/dicepkg/sbom.py makes, each of one element taken away or
changed, where it finds none in the bill as made: of the elements, of the
files' checksums, of the texts of its licences, as the release holds them,
and of the licences, by tools/dicepkg/linked.py, that the static tarball's
notice, by its template, states."""

import base64
import copy
import hashlib
import io
import json
import re
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'tools'))
sys.path.insert(0, str(Path(__file__).resolve().parent))
from dicepkg import linked, sbom  # noqa: E402
import sbom_check  # noqa: E402

# Texts of the release's own: glibc's LICENSES, the copyright file of the
# package of its source, and the runtime's copyright file.
LICENSES = 'This file contains the copying permission notices for various files in the\n'
SOURCE_COPYRIGHT = 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n'
MINGW_COPYRIGHT = SOURCE_COPYRIGHT + '\nFiles: *\nLicense: ZPL-2.1\n'
SYSTEM = {'ID': 'debian', 'VERSION_ID': '12', 'NAME': 'Debian GNU/Linux',
          'HOME_URL': 'https://www.debian.org/'}
GLIBC = {'package': 'libc6-dev', 'version': '2.36-9+deb12u1', 'origin': 'glibc',
         'source': '2.36-9+deb12u1', 'licence': linked.LICENCES['glibc'],
         'holds': 'Scrt1.o and crti.o'}
STATIC_GLIBC = dict(GLIBC, licence=f'{linked.LICENCES["glibc"]} AND LicenseRef-glibc-LICENSES',
                    texts={'LicenseRef-glibc-LICENSES': LICENSES},
                    holds='crt1.o and 90 members of libc.a')
MINGW = {'package': 'mingw-w64-x86-64-dev', 'version': '10.0.0-3', 'origin': 'mingw-w64',
         'source': '10.0.0-3', 'licence': 'LicenseRef-mingw-w64-copyright',
         'texts': {'LicenseRef-mingw-w64-copyright': MINGW_COPYRIGHT},
         'holds': 'crt2.o'}
GCC = {'package': 'libgcc-12-dev', 'version': '12.2.0-14', 'origin': 'gcc-12',
       'source': '12.2.0-14', 'licence': linked.LICENCES['gcc'],
       'holds': 'crtbeginS.o'}
# The cross compiler's runtime is a package of another source, which names
# the source of GCC that it was built from.
MINGW_GCC = dict(GCC, package='gcc-mingw-w64-x86-64-posix-runtime', version='12.2.0-14+25.2',
                 holds='crtbegin.o')
SOURCE_DEB = 'glibc-source_2.36-9+deb12u1_all.deb'
WINDOWS = 'dice-1.0.0-win64.zip'
STATIC = 'dice-1.0.0-Linux-x86_64.tar.gz'
TOP = Path(__file__).resolve().parent.parent
# The static tarball's notice, as its template words the licences.
NOTICE = (TOP / 'notices/THIRD-PARTY.in').read_text(encoding='utf-8')
# What each file of the release holds, as tools/release.py hands it over.
FILES = {'dice-1.0.0.tar.gz': 'dice',
         STATIC: {'glibc': STATIC_GLIBC, 'gcc': GCC},
         'dice_1.0.0_amd64.deb': {'glibc': GLIBC, 'gcc': GCC},
         'dice_1.0.0_i386.deb': {'glibc': GLIBC},
         WINDOWS: {'mingw': MINGW, 'gcc': MINGW_GCC},
         SOURCE_DEB: ('source', GLIBC),
         'dice-1.0.0.buildinfo': None}


def component(bom, reference):
    return next(part for part in sbom_check.within([bom['metadata']['component']]
                                                   + bom['components'])
                if part['bom-ref'] == reference)


def dependency(bom, reference):
    return next(entry for entry in bom['dependencies'] if entry['ref'] == reference)


# The sources that the buildinfo says that the static tarball and the ZIP hold.
SOURCES = {name: {library['origin']: library['source'] for library in FILES[name].values()}
           for name in (STATIC, WINDOWS)}
LINUX_GLIBC = 'dice_1.0.0_amd64.deb#glibc'
SOURCE = f'{SOURCE_DEB}#glibc'
LINUX_GCC = 'dice_1.0.0_amd64.deb#gcc'
WINDOWS_GCC = 'dice-1.0.0-win64.zip#gcc'
WINDOWS_MINGW = 'dice-1.0.0-win64.zip#mingw'
# Each fault, as a change to the bill, and words of what the check must say of it.
FAULTS = {
    'no author': (lambda bom: bom['metadata'].pop('authors'), 'no author'),
    'no time': (lambda bom: bom['metadata'].pop('timestamp'), 'no time'),
    'no supplier of the release': (lambda bom: bom['metadata'].pop('supplier'),
                                   'no supplier of the release'),
    'no tool': (lambda bom: bom['metadata'].pop('tools'), 'no tool'),
    'a library without supplier': (
        lambda bom: component(bom, 'dice_1.0.0_amd64.deb#glibc').pop('supplier'),
        'dice_1.0.0_amd64.deb#glibc names no supplier'),
    'a library without version': (lambda bom: component(bom, LINUX_GLIBC).pop('version'),
                                  f'{LINUX_GLIBC} has no version'),
    'a file without hash': (lambda bom: component(bom, 'dice_1.0.0_i386.deb').pop('hashes'),
                            'dice_1.0.0_i386.deb has no identifier'),
    'dice without a package URL': (
        lambda bom: component(bom, 'dice-1.0.0.tar.gz#dice').pop('purl'),
        'dice-1.0.0.tar.gz#dice has no identifier'),
    'two dice of one package URL': (
        lambda bom: component(bom, 'dice_1.0.0_i386.deb#dice').update(
            purl=component(bom, 'dice_1.0.0_amd64.deb#dice')['purl']),
        'the same package URL'),
    'dice of another version': (
        lambda bom: component(bom, 'dice-1.0.0-win64.zip#dice').update(
            purl='pkg:generic/dice@0.9.0', version='0.9.0'),
        'nor dice 1.0.0'),
    'a package URL without distro': (
        lambda bom: component(bom, 'dice-1.0.0-win64.zip#mingw').update(
            purl=component(bom, 'dice-1.0.0-win64.zip#mingw')['purl'].split('&distro')[0]),
        'distro=debian-12'),
    'a package URL of another version': (
        lambda bom: component(bom, SOURCE).update(version='2.36-9'),
        'its package URL'),
    'a file left out of the dependencies': (
        lambda bom: dependency(bom, 'dice')['dependsOn'].pop(),
        'made of every file'),
    'a library left out of what holds it': (
        lambda bom: dependency(bom, 'dice_1.0.0_amd64.deb')['dependsOn'].pop(),
        'the dependencies give dice_1.0.0_amd64.deb as made of'),
    'a component without dependencies': (
        lambda bom: bom['dependencies'].remove(dependency(bom, LINUX_GLIBC)),
        f'the dependencies give {LINUX_GLIBC}'),
    'a reference of its own undefined': (
        lambda bom: component(bom, 'dice-1.0.0-win64.zip#mingw').pop('evidence'),
        'LicenseRef-mingw-w64-copyright'),
    'gcc named by its binary package': (
        lambda bom: component(bom, LINUX_GCC).update(
            name='libgcc-12-dev',
            purl='pkg:deb/debian/libgcc-12-dev@12.2.0-14?arch=source&distro=debian-12'),
        f'{LINUX_GCC} is libgcc-12-dev, which is no Debian source package of gcc'),
    "gcc's package URL of a binary package": (
        lambda bom: component(bom, LINUX_GCC).update(
            purl='pkg:deb/debian/gcc-12@12.2.0-14?arch=amd64&distro=debian-12'),
        f'{LINUX_GCC} has the package URL'),
    "gcc at its cross runtime's version": (
        lambda bom: component(bom, WINDOWS_GCC).update(
            version='12.2.0-14+25.2',
            purl='pkg:deb/debian/gcc-12@12.2.0-14%2B25.2?arch=source&distro=debian-12'),
        f'{WINDOWS_GCC} is gcc-12 12.2.0-14+25.2, and the release names the sources'),
    'mingw-w64 named by its binary package': (
        lambda bom: component(bom, WINDOWS_MINGW).update(
            name='mingw-w64-x86-64-dev',
            purl='pkg:deb/debian/mingw-w64-x86-64-dev@10.0.0-3?arch=source&distro=debian-12'),
        f'{WINDOWS_MINGW} is mingw-w64-x86-64-dev, which is no Debian source package'),
    "mingw-w64's package URL of the package for all architectures": (
        lambda bom: component(bom, WINDOWS_MINGW).update(
            purl='pkg:deb/debian/mingw-w64@10.0.0-3?arch=all&distro=debian-12'),
        f'{WINDOWS_MINGW} has the package URL'),
    'dice in another file': (
        lambda bom: component(bom, 'dice_1.0.0_i386.deb#dice').update(
            purl='pkg:generic/dice@1.0.0?file_name=dice-1.0.0.buildinfo'),
        'dice_1.0.0_i386.deb#dice has the package URL'),
    'the release as a file': (
        lambda bom: bom['metadata']['component'].update(
            purl='pkg:generic/dice@1.0.0?file_name=dice-1.0.0.buildinfo'),
        'dice has the package URL'),
    'the source without licence': (
        lambda bom: component(bom, SOURCE).pop('licenses'),
        'names no licence'),
    "the source's package URL without distro": (
        lambda bom: component(bom, SOURCE).update(
            purl=component(bom, SOURCE)['purl'].split('&distro')[0]),
        f'{SOURCE}: the package URL'),
    "glibc's LICENSES undefined": (
        lambda bom: component(bom, 'dice-1.0.0-Linux-x86_64.tar.gz#glibc').pop('evidence'),
        'LicenseRef-glibc-LICENSES'),
}


def glibc_source_deb(path, licenses, copyright_text):
    """At PATH, a package of glibc's source, as Debian's glibc-source, whose
    tarball of the source holds LICENSES, unless None, in its top folder,
    after another LICENSES in a folder below it, as glibc 2.41's of Linux;
    and whose copyright file is COPYRIGHT_TEXT."""
    files = {'glibc-2.36/linux/LICENSES': 'Linux\'s own\n'}
    if licenses is not None:
        files['glibc-2.36/LICENSES'] = licenses
    source = io.BytesIO()
    with tarfile.open(fileobj=source, mode='w:xz') as tar:
        for name, text in files.items():
            entry = tarfile.TarInfo(name)
            entry.size = len(text.encode())
            tar.addfile(entry, io.BytesIO(text.encode()))
    with tempfile.TemporaryDirectory() as root:
        for name, content in {'DEBIAN/control': 'Package: glibc-source\nVersion: 2.36-9+deb12u1\n'
                              'Architecture: all\nMaintainer: A <a@dice.test>\nDescription: s\n',
                              'usr/share/doc/glibc-source/copyright': copyright_text,
                              'usr/src/glibc/glibc-2.36.tar.xz': source.getvalue()}.items():
            Path(root, name).parent.mkdir(parents=True, exist_ok=True)
            Path(root, name).write_bytes(content.encode() if isinstance(content, str) else content)
        subprocess.run(['dpkg-deb', '--root-owner-group', '--build', root, str(path)],
                       check=True, capture_output=True)


def release(work):
    """In the folder WORK, a release of FILES, each made of bytes of its own
    but the package of glibc's source, the ZIP, whose notice ends with the
    runtime's copyright file, the static tarball with its notice, and the
    buildinfo; with its bill and SHA256SUMS. Gives the bill, the SHA-256 of
    each file, and the texts of the licences, as the check reads them off
    the release."""
    for number, name in enumerate(FILES):
        Path(work, name).write_bytes(bytes([number]))
    glibc_source_deb(work / SOURCE_DEB, LICENSES, SOURCE_COPYRIGHT)
    notice = (TOP / 'notices/THIRD-PARTY.txt.in').read_text(encoding='utf-8').replace(
        '@mingw_copyright_text@', MINGW_COPYRIGHT.rstrip('\n'))
    with zipfile.ZipFile(work / WINDOWS, 'w') as archive:
        archive.writestr('dice-1.0.0-win64/THIRD-PARTY.txt', notice.replace('\n', '\r\n'))
    with tarfile.open(work / STATIC, 'w:gz') as tar:
        entry = tarfile.TarInfo('dice-1.0.0-Linux-x86_64/share/doc/dice/THIRD-PARTY')
        entry.size = len(NOTICE.encode())
        tar.addfile(entry, io.BytesIO(NOTICE.encode()))
    (work / 'dice-1.0.0.buildinfo').write_text(
        'Build-Origin: debian\nX-Dice-Debian-Release: 12\nBuild-Architecture: amd64\n'
        'X-Dice-Built-Using:\n' + ''.join(
            f' {arch}: ' + ', '.join(f'{origin} (= {version})'
                                     for origin, version in SOURCES[name].items()) + '\n'
            for arch, name in (('amd64', STATIC), ('win64', WINDOWS))))
    sums = {name: hashlib.sha256((work / name).read_bytes()).hexdigest() for name in FILES}
    bill = sbom.bill(work, '1.0.0', '0' * 40, '0', 'MIT', FILES, SYSTEM,
                     'dice CI <ci@dice.test>', 'dice-1.0.0.buildinfo')
    (work / 'dice-1.0.0.cdx.json').write_text(bill, encoding='utf-8')
    (work / 'SHA256SUMS').write_text(''.join(
        f'{checksum}  {name}\n' for name, checksum in dict(sums, **{
            'dice-1.0.0.cdx.json': hashlib.sha256(bill.encode()).hexdigest()}).items()))
    return json.loads(bill), sums, sbom_check.release_texts(
        work / SOURCE_DEB, sbom_check.notice_of(work / WINDOWS))


def made_bill():
    """The bill of a release of FILES, the SHA-256 of each file, and the
    texts of the licences, as the check reads them off the release."""
    with tempfile.TemporaryDirectory() as work:
        return release(Path(work))


class Faults(unittest.TestCase):
    def test_each_fault_is_found_and_the_bill_as_made_has_none(self):
        made, sums, _ = made_bill()
        self.assertEqual({file['name']: file['hashes'] for file in made['components']},
                         {name: [{'alg': 'SHA-256', 'content': checksum}]
                          for name, checksum in sums.items()})
        self.assertEqual(sbom_check.problems(made, 'debian-12', '1.0.0', SOURCES), [])
        for fault, (change, said) in FAULTS.items():
            with self.subTest(fault):
                bom = copy.deepcopy(made)
                change(bom)
                found = sbom_check.problems(bom, 'debian-12', '1.0.0', SOURCES)
                self.assertTrue(any(said in problem for problem in found), found)


def with_sum(name, checksum):
    """A change that gives the file NAME of the bill CHECKSUM."""
    def change(bom, sums):
        component(bom, name)['hashes'][0]['content'] = checksum
    return change


# Each file of the bill that is not one of SHA256SUMS, as a change to the
# bill or to SHA256SUMS, and the words of what the check must say of it.
UNSUMMED = {
    'a file whose SHA-256 differs': (
        with_sum('dice_1.0.0_i386.deb', hashlib.sha256(b'other').hexdigest()),
        'it gives dice_1.0.0_i386.deb the SHA-256 '),
    'a file without its SHA-256': (
        lambda bom, sums: component(bom, WINDOWS).pop('hashes'),
        f'it gives {WINDOWS} the SHA-256 None'),
    'a file that SHA256SUMS does not list': (
        lambda bom, sums: sums.pop(SOURCE_DEB),
        f"files that the release does not have: ['{SOURCE_DEB}']"),
    'a file of SHA256SUMS that the bill leaves out': (
        lambda bom, sums: sums.update({'dice-1.0.0.zip': sums[WINDOWS]}),
        "leaves out: ['dice-1.0.0.zip']"),
}


class Found(unittest.TestCase):
    def each_found(self, check, faults, bom, other):
        """CHECK finds nothing in BOM with OTHER, what it reads beside the
        bill, and each of FAULTS, each as a change to a copy of both."""
        self.assertEqual(check(bom, other), [])
        for fault, (change, said) in faults.items():
            with self.subTest(fault):
                changed, beside = copy.deepcopy(bom), copy.deepcopy(other)
                change(changed, beside)
                found = check(changed, beside)
                self.assertTrue(any(said in problem for problem in found), found)


class Unsummed(Found):
    def test_each_file_not_as_sha256sums_lists_it_is_found(self):
        made, made_sums, _ = made_bill()
        self.each_found(sbom_check.unsummed, UNSUMMED, made, made_sums)


def text_of(reference, name):
    """The text of the licence NAME that the component REFERENCE of a bill defines."""
    return lambda bom: next(choice['license']['text'] for choice in component(
        bom, reference)['evidence']['licenses'] if choice['license']['name'] == name)


STATIC_LICENSES = text_of(f'{STATIC}#glibc', 'LicenseRef-glibc-LICENSES')
SOURCE_COPYRIGHT_TEXT = text_of(SOURCE, 'LicenseRef-glibc-source-copyright')
MINGW_TEXT = text_of(WINDOWS_MINGW, 'LicenseRef-mingw-w64-copyright')
# Each licence of the bill's own without the text that the release holds,
# as a change to the bill, and the words of what the check must say of it.
UNHELD = {
    "glibc's LICENSES without its text": (
        lambda bom: STATIC_LICENSES(bom).pop('content'),
        'defines LicenseRef-glibc-LICENSES without its text'),
    "glibc's LICENSES as words that name it": (
        lambda bom: STATIC_LICENSES(bom).update(content='The terms of glibc\'s LICENSES.'),
        'defines LicenseRef-glibc-LICENSES with another text than the LICENSES of '
        './usr/src/glibc/glibc-2.36.tar.xz'),
    "glibc's LICENSES of Linux, in a folder below the top one": (
        lambda bom: STATIC_LICENSES(bom).update(content='Linux\'s own\n'),
        'defines LicenseRef-glibc-LICENSES with another text'),
    "the source's copyright file with glibc's LICENSES": (
        lambda bom: SOURCE_COPYRIGHT_TEXT(bom).update(content=LICENSES),
        f'defines LicenseRef-glibc-source-copyright with another text than the copyright '
        f'file of {SOURCE_DEB}'),
    "the runtime's copyright file less its last line end": (
        lambda bom: MINGW_TEXT(bom).update(content=MINGW_COPYRIGHT.rstrip('\n')),
        "defines LicenseRef-mingw-w64-copyright with another text than the end of the ZIP's "
        'notice'),
    "the runtime's copyright file in base64": (
        lambda bom: MINGW_TEXT(bom).update(
            encoding='base64', content=base64.b64encode(MINGW_COPYRIGHT.encode()).decode()),
        'defines LicenseRef-mingw-w64-copyright with another text'),
    'a reference whose text the release holds nowhere': (
        lambda bom: component(bom, WINDOWS_MINGW)['evidence']['licenses'][0]['license'].update(
            name='LicenseRef-mingw-w64-notice'),
        'defines LicenseRef-mingw-w64-notice, whose text the release holds nowhere'),
}


class Unheld(Found):
    def test_each_licence_without_the_text_that_the_release_holds_is_found(self):
        made, _, texts = made_bill()
        self.each_found(sbom_check.unheld, {
            fault: (lambda bom, _, change=change: change(bom), said)
            for fault, (change, said) in UNHELD.items()}, made, texts)


def summed_otherwise(work):
    sums = work / 'SHA256SUMS'
    sums.write_text(re.sub(r'^[0-9a-f]{64}(?=  dice_1\.0\.0_i386\.deb$)', '0' * 64,
                           sums.read_text(), flags=re.MULTILINE))


def billed_otherwise(work):
    bill = work / 'dice-1.0.0.cdx.json'
    bom = json.loads(bill.read_text())
    STATIC_LICENSES(bom).update(content='The terms of glibc\'s LICENSES.')
    bill.write_text(json.dumps(bom))


# Each fault of a release that the check, run on its folder, must find, as
# a change to the folder, and the words of what the check must say of it.
RELEASE_FAULTS = {
    'a file whose SHA-256 SHA256SUMS gives otherwise': (
        summed_otherwise, 'does not hold the files of SHA256SUMS:\n  it gives dice_1.0.0_i386.deb'),
    "glibc's LICENSES as words that name it": (
        billed_otherwise, 'does not carry the texts of its licences as the release holds them:'
        f'\n  {STATIC}#glibc defines LicenseRef-glibc-LICENSES with'),
}


class Release(unittest.TestCase):
    def failure(self, change):
        """What the check says of a release of FILES, changed by CHANGE; None where it passes."""
        with tempfile.TemporaryDirectory() as work:
            release(Path(work))
            change(Path(work))
            run = subprocess.run(
                ['/usr/bin/python3', str(TOP / 'tests/sbom_check.py'), work, '--commit', '0' * 40,
                 '--static-tarball', STATIC, '--glibc', GLIBC['source']],
                capture_output=True, text=True)
            if run.returncode:
                return run.stderr or 'it failed, and said nothing'
            return None

    def test_each_fault_of_a_release_is_found_and_the_release_as_made_has_none(self):
        self.assertIsNone(self.failure(lambda work: None))
        for fault, (change, said) in RELEASE_FAULTS.items():
            with self.subTest(fault):
                self.assertIn(said, self.failure(change) or 'the check passed')


def licensed(reference, expression):
    """A change that puts REFERENCE of the bill under EXPRESSION, and keeps the notice."""
    def change(bom, notice):
        component(bom, reference)['licenses'][0]['expression'] = expression
        return notice
    return change


# Each licence that the notice does not state, as a change to the bill or
# to the notice, and the words of what the check must say of it.
UNSTATED = {
    'gcc under the GPL 3 only': (
        licensed(f'{STATIC}#gcc', 'GPL-3.0-only WITH GCC-exception-3.1'),
        f'{STATIC}#gcc is under GPL-3.0-only'),
    'glibc under the GPL': (
        licensed(f'{STATIC}#glibc', 'GPL-2.0-or-later AND LicenseRef-glibc-LICENSES'),
        f'{STATIC}#glibc is under GPL-2.0-or-later'),
    'a notice without the runtime exception': (
        lambda bom, notice: notice.replace('Runtime Library', 'Library'),
        f'{STATIC}#gcc is under GCC-exception-3.1'),
}


class Unstated(unittest.TestCase):
    def test_each_licence_that_the_notice_does_not_state_is_found(self):
        made, _, _ = made_bill()
        static = component(made, STATIC)
        self.assertEqual(sbom_check.unstated(static, NOTICE), [])
        for fault, (change, said) in UNSTATED.items():
            with self.subTest(fault):
                bom = copy.deepcopy(made)
                notice = change(bom, NOTICE)
                found = sbom_check.unstated(component(bom, STATIC), notice)
                self.assertTrue(any(said in problem for problem in found), found)


if __name__ == '__main__':
    unittest.main()
