#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Fails unless the documents, the notice that ships and the packages'
recipes state each fact of the build as its home does: the version of dice
(project()), the least CMake of the plain sequence (cmake_minimum_required),
that of the presets (CMakePresets.json), the C++ standard and the least
GoogleTest, which the configure passes in. Each statement of the table
below must stand where it says, every "C++NN" and "CMake X or later" in the
documents must be one of the facts, and so must each least version in
debian/control's Build-Depends. Prints every stale statement at once, each
with its file and what to mend.
Usage: build_facts.py --top TOP --version VERSION --cmake VERSION --cxx STANDARD
    --gtest VERSION"""

import argparse
import json
import re
import sys
from pathlib import Path

from debian import deb822

# Each fact: what it is, and its home.
FACTS = {
    'version': ('the version of dice', 'project() in CMakeLists.txt'),
    'cmake': ('the least CMake of the plain sequence', 'cmake_minimum_required in CMakeLists.txt'),
    'presets': ('the least CMake of the presets', 'cmakeMinimumRequired in CMakePresets.json'),
    'cxx': ('the C++ standard', 'DICE_CXX_STANDARD in cmake/DiceBuildOptions.cmake'),
    'gtest': ('the least GoogleTest', 'DICE_GTEST_LEAST in tests/CMakeLists.txt'),
}
# Where each fact is stated: the file, the words, with the fact in the
# group, as they read with each run of white space one space, and the fact.
STATEMENTS = [
    ('README.md', r'the presets need CMake ([0-9.]+) or later', 'presets'),
    ('CONTRIBUTING.md', r'run, needs CMake ([0-9.]+) or later, a C\+\+\d+ compiler', 'cmake'),
    ('CONTRIBUTING.md', r'run, needs CMake [0-9.]+ or later, a C\+\+(\d+) compiler', 'cxx'),
    ('CONTRIBUTING.md', r'the tests too, which need GoogleTest ([0-9.]+) or later', 'gtest'),
    ('packaging/dice.spec', r'BuildRequires: cmake >= ([0-9.]+)', 'cmake'),
    ('packaging/dice.spec', r'BuildRequires: gtest-devel >= ([0-9.]+)', 'gtest'),
    # The newest entry's, the upstream part of its version.
    ('debian/changelog', r'^dice \(([^)]*)-[^-)]*\)', 'version'),
]
# The fact that the least version of each package in Build-Depends must be.
BUILD_DEPENDS = {'cmake': 'cmake', 'libgtest-dev': 'gtest'}
# The documents in which any C++ standard, or any least CMake, is one of the facts.
DOCUMENTS = ['README.md', 'CONTRIBUTING.md', 'RELEASE-FILES.md', 'man/dice.1.in',
             'notices/THIRD-PARTY.txt.in', 'windows/README.txt']


def presets_least(top):
    presets = json.loads((top / 'CMakePresets.json').read_text(encoding='utf-8'))
    least = presets['cmakeMinimumRequired']
    patch = f'.{least["patch"]}' if least.get('patch') else ''
    return f'{least["major"]}.{least["minor"]}{patch}'


def findings(top, facts):
    def flat(name):
        return ' '.join((top / name).read_text(encoding='utf-8').split())

    held = {}
    for name, words, fact in STATEMENTS:
        what, home = FACTS[fact]
        stated = list(re.finditer(words, flat(name)))
        held.setdefault(name, []).extend(found.span(1) for found in stated)
        if not stated:
            yield (f'{name} no longer states {what} in the words that tests/build_facts.py looks '
                   f'for, /{words}/: state it there again, or change the table of the check')
        for found in stated:
            if found[1] != facts[fact]:
                yield (f'{name} says "{found[0]}", where {what} is {facts[fact]}, as {home} '
                       f'says: change {name} with {home}')
    control = next(deb822.Deb822.iter_paragraphs((top / 'debian/control').read_text(
        encoding='utf-8').splitlines(True)))
    for alternatives in deb822.PkgRelation.parse_relations(control['Build-Depends']):
        for package in alternatives:
            operator, version = package['version'] or (None, None)
            if operator not in ('>=', '>>'):
                continue
            fact = BUILD_DEPENDS.get(package['name'])
            stated = f'{package["name"]} ({operator} {version})'
            if not fact:
                yield (f'debian/control\'s Build-Depends says "{stated}", which no fact holds: '
                       'take the version out, or hold it in tests/build_facts.py')
            elif version != facts[fact]:
                what, home = FACTS[fact]
                yield (f'debian/control\'s Build-Depends says "{stated}", where {what} is '
                       f'{facts[fact]}, as {home} says: change debian/control with {home}')
    # The rest, which the table does not hold.
    for name in DOCUMENTS:
        text = flat(name)

        def unheld(pattern):
            return (found for found in re.finditer(pattern, text)
                    if found.span(1) not in held.get(name, []))

        for found in unheld(r'\b[Cc]\+\+ ?(\d\d)\b'):
            if found[1] != facts['cxx']:
                yield (f'{name} says "{found[0]}", where the C++ standard is {facts["cxx"]}, as '
                       f'{FACTS["cxx"][1]} says: change {name} with it')
        for found in unheld(r'CMake ([0-9.]+) or later'):
            if found[1] not in (facts['cmake'], facts['presets']):
                yield (f'{name} says "{found[0]}", which is neither {FACTS["cmake"][0]}, '
                       f'{facts["cmake"]} ({FACTS["cmake"][1]}), nor {FACTS["presets"][0]}, '
                       f'{facts["presets"]} ({FACTS["presets"][1]}): change {name} with them')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n', 1)[0])
    parser.add_argument('--top', type=Path, required=True)
    parser.add_argument('--version', required=True)
    parser.add_argument('--cmake', required=True)
    parser.add_argument('--cxx', required=True)
    parser.add_argument('--gtest', required=True)
    given = parser.parse_args()
    facts = {'version': given.version, 'cmake': given.cmake, 'cxx': given.cxx, 'gtest': given.gtest,
             'presets': presets_least(given.top)}
    found = list(findings(given.top, facts))
    for finding in found:
        print(finding)
    if found:
        sys.exit(1)
    print("The documents, the notice and the packages' recipes state the facts of the build as "
          'their homes do: '
          + ', '.join(f'{FACTS[fact][0]} {value}' for fact, value in facts.items()))


if __name__ == '__main__':
    main()
