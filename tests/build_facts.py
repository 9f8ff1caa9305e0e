#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Fails unless the documents, the notice that ships and the RPM recipe
state each fact of the build as its home does: the least CMake of the plain
sequence (cmake_minimum_required), that of the presets (CMakePresets.json),
the C++ standard and the least GoogleTest, which the configure passes in.
Each statement of the table below must stand where it says, and every
"C++NN" and "CMake X or later" in the documents must be one of the facts.
Prints every stale statement at once, each with its file and what to mend.
Usage: build_facts.py --top TOP --cmake VERSION --cxx STANDARD --gtest VERSION"""

import argparse
import json
import re
import sys
from pathlib import Path

# Each fact: what it is, and its home.
FACTS = {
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
]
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
    parser.add_argument('--cmake', required=True)
    parser.add_argument('--cxx', required=True)
    parser.add_argument('--gtest', required=True)
    given = parser.parse_args()
    facts = {'cmake': given.cmake, 'cxx': given.cxx, 'gtest': given.gtest,
             'presets': presets_least(given.top)}
    found = list(findings(given.top, facts))
    for finding in found:
        print(finding)
    if found:
        sys.exit(1)
    print('The documents, the notice and the RPM recipe state the facts of the build as their '
          'homes do: ' + ', '.join(f'{FACTS[fact][0]} {value}' for fact, value in facts.items()))


if __name__ == '__main__':
    main()
