#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""A table of faults that tests/build_facts.py must find in a copy of the
files that it reads, each of a fact changed in its home or one copy of it
left stale, where it finds none in the files as they are."""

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
               | {'CMakePresets.json'})
HOMES = {'cmake': '3.18', 'cxx': '17', 'gtest': '1.10'}
PRESETS = json.loads((TOP / 'CMakePresets.json').read_text(encoding='utf-8'))


def edit(name, old, new):
    def change(top):
        path = top / name
        text = path.read_text(encoding='utf-8')
        if old not in text:
            raise AssertionError(f'{name} holds no "{old}" to change')
        path.write_text(text.replace(old, new), encoding='utf-8')
    return change


def presets(minor):
    def change(top):
        raised = dict(PRESETS, cmakeMinimumRequired=dict(PRESETS['cmakeMinimumRequired'],
                                                         minor=minor))
        (top / 'CMakePresets.json').write_text(json.dumps(raised), encoding='utf-8')
    return change


# Each fault: its name, the homes as the configure passes them, a change to
# the files or None, and the words that its failure must print, each on a line.
FAULTS = [
    ('as they are', HOMES, None, []),
    ('C++20 and CMake 3.20 in the homes alone', dict(HOMES, cmake='3.20', cxx='20'), None, [
        'CONTRIBUTING.md says "run, needs CMake 3.18 or later, a C++17 compiler", where the '
        'least CMake of the plain sequence is 3.20, as cmake_minimum_required in CMakeLists.txt '
        'says: change CONTRIBUTING.md with cmake_minimum_required in CMakeLists.txt',
        'CONTRIBUTING.md says "run, needs CMake 3.18 or later, a C++17 compiler", where the C++ '
        'standard is 20',
        'notices/THIRD-PARTY.in says "with CMake 3.18 or later and a C++17 compiler", where the '
        'least CMake of the plain sequence is 3.20',
        'notices/THIRD-PARTY.in says "with CMake 3.18 or later and a C++17 compiler", where the '
        'C++ standard is 20',
        'packaging/dice.spec says "BuildRequires: cmake >= 3.18", where the least CMake of the '
        'plain sequence is 3.20']),
    ('the presets\' CMake raised alone', HOMES, presets(26), [
        'README.md says "the presets need CMake 3.25 or later", where the least CMake of the '
        'presets is 3.26, as cmakeMinimumRequired in CMakePresets.json says']),
    ('GoogleTest 1.11 in its home alone', dict(HOMES, gtest='1.11'), None, [
        'CONTRIBUTING.md says "the tests too, which need GoogleTest 1.10 or later", where the '
        'least GoogleTest is 1.11',
        'packaging/dice.spec says "BuildRequires: gtest-devel >= 1.10", where the least '
        'GoogleTest is 1.11']),
    ('the RPM recipe\'s CMake alone', HOMES,
     edit('packaging/dice.spec', 'cmake >= 3.18', 'cmake >= 3.16'),
     ['packaging/dice.spec says "BuildRequires: cmake >= 3.16", where the least CMake of the '
      'plain sequence is 3.18']),
    ('another standard in a document that the table does not hold', HOMES,
     edit('RELEASE-FILES.md', '\n## ', '\nBuilt as C++14.\n\n## '),
     ['RELEASE-FILES.md says "C++14", where the C++ standard is 17']),
    ('another least CMake in the manual page', HOMES,
     edit('man/dice.1.in', '.Sh SYNOPSIS', 'It builds with CMake 3.10 or later.\n.Sh SYNOPSIS'),
     ['man/dice.1.in says "CMake 3.10 or later", which is neither the least CMake of the plain '
      'sequence, 3.18 (cmake_minimum_required in CMakeLists.txt), nor the least CMake of the '
      'presets, 3.25']),
    ('the notice\'s statement reworded', HOMES,
     edit('notices/THIRD-PARTY.in', 'with CMake 3.18 or later', 'with CMake 3.18 and later'),
     ['notices/THIRD-PARTY.in no longer states the least CMake of the plain sequence in the '
      'words that tests/build_facts.py looks for']),
]


class BuildFacts(unittest.TestCase):
    def test_each_fault_is_found_and_the_files_as_they_are_have_none(self):
        for name, homes, change, words in FAULTS:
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
    unittest.main()
