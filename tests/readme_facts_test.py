#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""A table of texts that tests/readme_facts.sh --version reads: which of
them show a version of dice other than project()'s, and the words that
name what to mend, or that pass though they show other programs' versions."""

import subprocess
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parent / 'readme_facts.sh'
VERSION = '1.3.0'

# Each text: its name, the text, and the words of its failure, or None where it passes.
TEXTS = [
    ('a release file of another version', '| `dice_1.3.0_ARCH.deb` |\n| `dice-1.2.0-win64.zip` |\n',
     ':2: dice-1.2.0 shows 1.2.0, where project() gives 1.3.0'),
    ('the signed comment of another version',
     'comment: dice 1.2.0 SHA256SUMS`, and `dice-1.3.0.tar.gz`',
     ':1: dice 1.2.0 shows 1.2.0, where project() gives 1.3.0'),
    ('the signed comment across two lines', 'the signed comment, `Trusted comment: dice\n'
     '1.2.0 SHA256SUMS`, and `dice-1.3.0.tar.gz`', ':2: dice 1.2.0 shows 1.2.0'),
    ('dice in code, then its version', '`dice-1.3.0.tar.gz` holds `dice` 1.2.0',
     ':1: dice` 1.2.0 shows 1.2.0'),
    ('the version that the check of one file means', 'v=1.2.0 f=dice-1.3.0-1.x86_64.rpm\n',
     ':1: v=1.2.0 shows 1.2.0'),
    ('no version of dice', 'Debian 12 (glibc 2.36) and `dice`\n', 'shows no version of dice'),
    ('other programs\' versions beside dice\'s',
     'glibc 2.36, CMake 3.25, GoogleTest 1.10, Linux 3.2.0, libdice-2.0, dice\'s 2.0 rolls,\n'
     'CycloneDX 1.6 and `dice-1.3.0-1.PROCESSOR.rpm`, dice 1.3.0\n', None),
]


class Version(unittest.TestCase):
    def test_each_text_fails_where_it_shows_another_version(self):
        for name, text, words in TEXTS:
            with self.subTest(name), tempfile.TemporaryDirectory() as top:
                readme = Path(top, 'README.md')
                readme.write_text(text)
                done = subprocess.run(['sh', str(SCRIPT), '--readme', str(readme),
                                       '--version', VERSION], capture_output=True, text=True)
                if words is None:
                    self.assertEqual(done.returncode, 0, done.stderr)
                else:
                    self.assertNotEqual(done.returncode, 0, done.stdout)
                    self.assertIn(words, done.stderr)


if __name__ == '__main__':
    unittest.main()
