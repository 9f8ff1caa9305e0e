#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""A table of faults that tests/architectures_check.py must find, each of
one change made to an architectures.json and a CHANGELOG.md of its own with
a step left out, where it finds none in the files as they are, nor in a
change made with all its steps. The project's own files are not read: a
release renames their ## [Unreleased]."""

import json
import subprocess
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
ARCHES = {'amd64': {'calls': []}, 'armel': {'calls': []}, 's390x': {'calls': []}}
CHANGELOG = """# Changelog

## [Unreleased]

### Added

- Packages for 32-bit ARM with software floating point (armel).

## [1.1.0] - 2026-12-10

### Added

- Packages for IBM Z (s390x).

## [1.0.0] - 2026-12-01

### Added

- Packages for x86-64 (amd64).
"""
UNRELEASED = '## [Unreleased]\n'


def without(arch):
    return {name: facts for name, facts in ARCHES.items() if name != arch}


def noted(part, line):
    """CHANGELOG with LINE under a ### PART of its own, first in ## [Unreleased]."""
    return CHANGELOG.replace(UNRELEASED, f'{UNRELEASED}\n### {part}\n\n- {line}\n', 1)


# Each change: its name, the architectures and the changelog that it makes,
# and the words of its failure, or None where it passes.
CHANGES = [
    ('as they are', ARCHES, CHANGELOG, None),
    ('s390x dropped without a line', without('s390x'), CHANGELOG,
     'architectures.json does not release s390x, which CHANGELOG.md adds in [1.1.0] and no '
     '### Removed names since: add a line that names s390x under ### Removed in ## [Unreleased]'),
    ('s390x dropped with its line', without('s390x'), noted('Removed', 'No more IBM Z (s390x).'),
     None),
    ('s390x dropped with a line under Changed', without('s390x'),
     noted('Changed', 'No more IBM Z (s390x).'), 'which CHANGELOG.md adds in [1.1.0]'),
    ('armel no longer released, without a line',
     dict(ARCHES, armel=dict(ARCHES['armel'], released=False)), CHANGELOG,
     'does not release armel, which CHANGELOG.md adds in [Unreleased]'),
    ('armel no longer released, without a line, once released',
     dict(ARCHES, armel=dict(ARCHES['armel'], released=False)),
     CHANGELOG.replace(UNRELEASED, '## [1.2.0] - 2026-12-15\n'),
     'does not release armel, which CHANGELOG.md adds in [1.2.0]'),
    ('mips64el added without a line', dict(ARCHES, mips64el={'calls': []}), CHANGELOG,
     'architectures.json releases mips64el, which no ### Added of CHANGELOG.md names since it '
     'was last removed: add a line that names mips64el under ### Added in ## [Unreleased]'),
    ('mips64el added with its line', dict(ARCHES, mips64el={'calls': []}),
     noted('Added', 'Packages for 64-bit MIPS (mips64el).'), None),
    ('mips64el added, not released, without a line',
     dict(ARCHES, mips64el={'calls': [], 'released': False}), CHANGELOG, None),
    ('s390x removed in the notes alone', ARCHES, noted('Removed', 'IBM Z (s390x).'),
     'architectures.json releases s390x, which no ### Added'),
    ('an architecture that Debian does not know', dict(ARCHES, dice64={'calls': []}),
     noted('Added', 'dice64.'), 'dpkg-architecture refuses dice64'),
]


class Architectures(unittest.TestCase):
    def test_each_change_fails_where_it_leaves_a_step_out(self):
        for name, arches, changelog, words in CHANGES:
            with self.subTest(name), tempfile.TemporaryDirectory() as top:
                Path(top, 'architectures.json').write_text(json.dumps(arches), encoding='utf-8')
                Path(top, 'CHANGELOG.md').write_text(changelog, encoding='utf-8')
                done = subprocess.run(['/usr/bin/python3', str(HERE / 'architectures_check.py'),
                                       top], capture_output=True, text=True)
                if words is None:
                    self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                else:
                    self.assertNotEqual(done.returncode, 0, done.stdout)
                    self.assertIn(words, done.stdout)


if __name__ == '__main__':
    unittest.main()
