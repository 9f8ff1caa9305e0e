#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Tables of faults that tests/sbom_check.py must find in a bill of
materials that tools/dicepkg/sbom.py makes, each of one element taken away or
changed, where it finds none in the bill as made: of the elements, of the
files' checksums, of the texts of its licences, as the release holds them,
and of the licences, by tools/dicepkg/linked.py, that the ZIP's notice, by
its template, states."""

import base64
import copy
import hashlib
import json
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'tools'))
sys.path.insert(0, str(Path(__file__).resolve().parent))
from dicepkg import linked, sbom  # noqa: E402
import sbom_check  # noqa: E402

# The runtime's copyright file, a text of the release's own.
MINGW_COPYRIGHT = ('Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n'
                   '\nFiles: *\nLicense: ZPL-2.1\n')
SYSTEM = {'ID': 'debian', 'VERSION_ID': '12', 'NAME': 'Debian GNU/Linux',
          'HOME_URL': 'https://www.debian.org/'}
GLIBC = {'package': 'libc6-dev', 'version': '2.36-9+deb12u1', 'origin': 'glibc',
         'source': '2.36-9+deb12u1', 'licence': linked.LICENCES['glibc'],
         'holds': 'Scrt1.o and crti.o'}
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
WINDOWS = 'dice-1.0.0-win64.zip'
TOP = Path(__file__).resolve().parent.parent
# The ZIP's notice, as its template words the licences.
NOTICE = (TOP / 'notices/THIRD-PARTY.txt.in').read_text(encoding='utf-8').replace(
    '@mingw_copyright_text@', MINGW_COPYRIGHT.rstrip('\n'))
# What each file of the release holds, as tools/release.py hands it over.
FILES = {'dice-1.0.0.tar.gz': 'dice',
         'dice-1.0.0-Linux-x86_64.tar.gz': {'glibc': GLIBC, 'gcc': GCC},
         'dice_1.0.0_amd64.deb': {'glibc': GLIBC, 'gcc': GCC},
         'dice_1.0.0_i386.deb': {'glibc': GLIBC},
         WINDOWS: {'mingw': MINGW, 'gcc': MINGW_GCC},
         'dice-1.0.0.buildinfo': None}


def component(bom, reference):
    return next(part for part in sbom_check.within([bom['metadata']['component']]
                                                   + bom['components'])
                if part['bom-ref'] == reference)


def dependency(bom, reference):
    return next(entry for entry in bom['dependencies'] if entry['ref'] == reference)


# The sources that the buildinfo says that the ZIP holds.
SOURCES = {WINDOWS: {library['origin']: library['source'] for library in FILES[WINDOWS].values()}}
LINUX_GLIBC = 'dice_1.0.0_amd64.deb#glibc'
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
        lambda bom: component(bom, LINUX_GLIBC).update(version='2.36-9'),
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
    'a library without licence': (
        lambda bom: component(bom, LINUX_GLIBC).pop('licenses'),
        'names no licence'),
}


def release(work):
    """In the folder WORK, a release of FILES, each made of bytes of its own
    but the ZIP, whose notice ends with the runtime's copyright file, and
    the buildinfo; with its bill and SHA256SUMS. Gives the bill, the SHA-256
    of each file, and the texts of the licences, as the check reads them
    off the release."""
    for number, name in enumerate(FILES):
        Path(work, name).write_bytes(bytes([number]))
    with zipfile.ZipFile(work / WINDOWS, 'w') as archive:
        archive.writestr('dice-1.0.0-win64/THIRD-PARTY.txt', NOTICE.replace('\n', '\r\n'))
    (work / 'dice-1.0.0.buildinfo').write_text(
        'Build-Origin: debian\nX-Dice-Debian-Release: 12\nBuild-Architecture: amd64\n'
        'X-Dice-Built-Using:\n win64: ' + ', '.join(
            f'{origin} (= {version})' for origin, version in SOURCES[WINDOWS].items()) + '\n')
    sums = {name: hashlib.sha256((work / name).read_bytes()).hexdigest() for name in FILES}
    bill = sbom.bill(work, '1.0.0', '0' * 40, '0', 'MIT', FILES, SYSTEM,
                     'dice CI <ci@dice.test>', 'dice-1.0.0.buildinfo')
    (work / 'dice-1.0.0.cdx.json').write_text(bill, encoding='utf-8')
    (work / 'SHA256SUMS').write_text(''.join(
        f'{checksum}  {name}\n' for name, checksum in dict(sums, **{
            'dice-1.0.0.cdx.json': hashlib.sha256(bill.encode()).hexdigest()}).items()))
    return json.loads(bill), sums, sbom_check.release_texts(sbom_check.notice_of(work / WINDOWS))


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
        lambda bom, sums: sums.pop('dice_1.0.0_i386.deb'),
        "files that the release does not have: ['dice_1.0.0_i386.deb']"),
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


MINGW_TEXT = text_of(WINDOWS_MINGW, 'LicenseRef-mingw-w64-copyright')
# Each licence of the bill's own without the text that the release holds,
# as a change to the bill, and the words of what the check must say of it.
UNHELD = {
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
    MINGW_TEXT(bom).update(content='The terms of the runtime\'s copyright file.')
    bill.write_text(json.dumps(bom))


def zip_left_out(work):
    """The release without its ZIP, in SHA256SUMS and in the bill alike."""
    (work / WINDOWS).unlink()
    sums = work / 'SHA256SUMS'
    sums.write_text(re.sub(rf'^.*  {re.escape(WINDOWS)}\n', '', sums.read_text(),
                           flags=re.MULTILINE))
    bill = work / 'dice-1.0.0.cdx.json'
    bom = json.loads(bill.read_text())
    bom['components'].remove(component(bom, WINDOWS))
    bill.write_text(json.dumps(bom))


# Each fault of a release that the check, run on its folder, must find, as
# a change to the folder, and the words of what the check must say of it.
RELEASE_FAULTS = {
    'a file whose SHA-256 SHA256SUMS gives otherwise': (
        summed_otherwise, 'does not hold the files of SHA256SUMS:\n  it gives dice_1.0.0_i386.deb'),
    "the runtime's copyright file as words that name it": (
        billed_otherwise, 'does not carry the texts of its licences as the release holds them:'
        f'\n  {WINDOWS_MINGW} defines LicenseRef-mingw-w64-copyright with'),
    'a release without its ZIP': (zip_left_out, 'lists 0 ZIPs for Windows, not one'),
}


class Release(unittest.TestCase):
    def failure(self, change):
        """What the check says of a release of FILES, changed by CHANGE; None where it passes."""
        with tempfile.TemporaryDirectory() as work:
            release(Path(work))
            change(Path(work))
            run = subprocess.run(
                ['/usr/bin/python3', str(TOP / 'tests/sbom_check.py'), work, '--commit', '0' * 40],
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
        licensed(WINDOWS_GCC, 'GPL-3.0-only WITH GCC-exception-3.1'),
        f'{WINDOWS_GCC} is under GPL-3.0-only'),
    'the runtime under the LGPL': (
        licensed(WINDOWS_MINGW, 'LGPL-2.1-or-later AND LicenseRef-mingw-w64-copyright'),
        f'{WINDOWS_MINGW} is under LGPL-2.1-or-later'),
    'a notice without the runtime exception': (
        lambda bom, notice: notice.replace('Runtime Library', 'Library'),
        f'{WINDOWS_GCC} is under GCC-exception-3.1'),
}


class Unstated(unittest.TestCase):
    def test_each_licence_that_the_notice_does_not_state_is_found(self):
        made, _, _ = made_bill()
        self.assertEqual(sbom_check.unstated(component(made, WINDOWS), NOTICE), [])
        for fault, (change, said) in UNSTATED.items():
            with self.subTest(fault):
                bom = copy.deepcopy(made)
                notice = change(bom, NOTICE)
                found = sbom_check.unstated(component(bom, WINDOWS), notice)
                self.assertTrue(any(said in problem for problem in found), found)


if __name__ == '__main__':
    unittest.main()
