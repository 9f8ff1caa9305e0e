#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""A table of faults that tests/build_facts.py must find in a copy of the
files that it reads, each of a fact changed in its home or one copy of it
left stale, where it finds none in the files as they are, which state the
homes that the configure passes in, as to build_facts.py.
Usage: build_facts_test.py --version VERSION --cmake VERSION --cxx STANDARD --gtest VERSION"""

import argparse
import json
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import build_facts  # noqa: E402

TOP = HERE.parent
FILES = sorted({name for name, _, _ in build_facts.STATEMENTS} | set(build_facts.DOCUMENTS)
               | {'CMakePresets.json', 'debian/control'})
PRESETS = json.loads((TOP / 'CMakePresets.json').read_text(encoding='utf-8'))


def edit(name, old, new):
    def change(top):
        path = top / name
        text = path.read_text(encoding='utf-8')
        if old not in text:
            raise AssertionError(f'{name} holds no "{old}" to change')
        path.write_text(text.replace(old, new), encoding='utf-8')
    return change


def presets(version):
    def change(top):
        major, minor = map(int, version.split('.'))
        raised = dict(PRESETS, cmakeMinimumRequired={'major': major, 'minor': minor, 'patch': 0})
        (top / 'CMakePresets.json').write_text(json.dumps(raised), encoding='utf-8')
    return change


def raised(version, by):
    major, minor = version.split('.')[:2]
    return f'{major}.{int(minor) + by}'


def faults(homes):
    """Each fault: its name, the homes as the configure passes them, a
    change to the files or None, and the words that its failure must print,
    each on a line; the files as they are state HOMES."""
    version, cmake, cxx, gtest = homes['version'], homes['cmake'], homes['cxx'], homes['gtest']
    presets_least = build_facts.presets_least(TOP)
    newer = dict(homes, cmake=raised(cmake, 2), cxx=str(int(cxx) + 3))
    next_version = raised(version, 1)
    return [
        ('as they are', homes, None, []),
        (f'C++{newer["cxx"]} and CMake {newer["cmake"]} in the homes alone', newer, None, [
            f'CONTRIBUTING.md says "run, needs CMake {cmake} or later, a C++{cxx} compiler", '
            f'where the least CMake of the plain sequence is {newer["cmake"]}, as '
            'cmake_minimum_required in CMakeLists.txt says: change CONTRIBUTING.md with '
            'cmake_minimum_required in CMakeLists.txt',
            f'CONTRIBUTING.md says "run, needs CMake {cmake} or later, a C++{cxx} compiler", '
            f'where the C++ standard is {newer["cxx"]}',
            f'packaging/dice.spec says "BuildRequires: cmake >= {cmake}", where the least CMake '
            f'of the plain sequence is {newer["cmake"]}']),
        (f'version {next_version} in project() alone', dict(homes, version=next_version), None,
         [f'debian/changelog says "dice ({version}-',
          f'where the version of dice is {next_version}, as project() in CMakeLists.txt says: '
          'change debian/changelog with project() in CMakeLists.txt']),
        ('Build-Depends\' CMake raised alone', homes,
         edit('debian/control', ' cmake,', f' cmake (>= {raised(cmake, 2)}),'),
         [f'debian/control\'s Build-Depends says "cmake (>= {raised(cmake, 2)})", where the least '
          f'CMake of the plain sequence is {cmake}, as cmake_minimum_required in CMakeLists.txt '
          'says']),
        ('Build-Depends\' GoogleTest at its least', homes,
         edit('debian/control', 'libgtest-dev <', f'libgtest-dev (>= {gtest}) <'), []),
        ('a least version in Build-Depends that no fact holds', homes,
         edit('debian/control', 'ninja-build,', 'ninja-build (>= 1.10),'),
         ['debian/control\'s Build-Depends says "ninja-build (>= 1.10)", which no fact holds']),
        ('the presets\' CMake raised alone', homes, presets(raised(presets_least, 1)), [
            f'README.md says "the presets need CMake {presets_least} or later", where the least '
            f'CMake of the presets is {raised(presets_least, 1)}, as cmakeMinimumRequired in '
            'CMakePresets.json says']),
        ('GoogleTest raised in its home alone', dict(homes, gtest=raised(gtest, 1)), None, [
            f'CONTRIBUTING.md says "the tests too, which need GoogleTest {gtest} or later", '
            f'where the least GoogleTest is {raised(gtest, 1)}',
            f'packaging/dice.spec says "BuildRequires: gtest-devel >= {gtest}", where the '
            f'least GoogleTest is {raised(gtest, 1)}']),
        ('the RPM recipe\'s CMake alone', homes,
         edit('packaging/dice.spec', f'cmake >= {cmake}', 'cmake >= 2.8'),
         ['packaging/dice.spec says "BuildRequires: cmake >= 2.8", where the least CMake of '
          f'the plain sequence is {cmake}']),
        ('another standard in a document that the table does not hold', homes,
         edit('RELEASE-FILES.md', '\n## ', '\nBuilt as C++98.\n\n## '),
         [f'RELEASE-FILES.md says "C++98", where the C++ standard is {cxx}']),
        ('another least CMake in the manual page', homes,
         edit('man/dice.1.in', '.Sh SYNOPSIS', 'It builds with CMake 2.8 or later.\n.Sh SYNOPSIS'),
         ['man/dice.1.in says "CMake 2.8 or later", which is neither the least CMake of the '
          f'plain sequence, {cmake} (cmake_minimum_required in CMakeLists.txt), nor the least '
          f'CMake of the presets, {presets_least}']),
        ('the README\'s statement reworded', homes,
         edit('README.md', f'the presets need CMake {presets_least} or later',
              f'the presets need CMake {presets_least} and later'),
         ['README.md no longer states the least CMake of the presets in the words that '
          'tests/build_facts.py looks for']),
    ]


class BuildFacts(unittest.TestCase):
    def test_each_fault_is_found_and_the_files_as_they_are_have_none(self):
        for name, homes, change, words in faults(HOMES):
            with self.subTest(name), tempfile.TemporaryDirectory() as top:
                top = Path(top)
                for file in FILES:
                    (top / file).parent.mkdir(parents=True, exist_ok=True)
                    shutil.copyfile(TOP / file, top / file)
                if change:
                    change(top)
                done = subprocess.run(
                    ['/usr/bin/python3', str(HERE / 'build_facts.py'), '--top', str(top)]
                    + [f'--{fact}={value}' for fact, value in homes.items()],
                    capture_output=True, text=True)
                if not words:
                    self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                    continue
                self.assertNotEqual(done.returncode, 0, done.stdout)
                for line in words:
                    self.assertIn(line, done.stdout)


if __name__ == '__main__':
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n', 1)[0])
    for fact in ('version', 'cmake', 'cxx', 'gtest'):
        parser.add_argument(f'--{fact}', required=True)
    HOMES = vars(parser.parse_args())
    unittest.main(argv=sys.argv[:1])
