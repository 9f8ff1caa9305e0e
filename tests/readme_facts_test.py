#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Tables of texts that tests/readme_facts.sh reads. With --version: which
of them show a version of dice other than project()'s, and the words that
name what to mend, or that pass though they show other programs' versions.
With --packages: which quick starts install other packages than the build
and test lines of .ci/packages.txt."""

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


LINES = 'build: g++ cmake\ntest: ninja-build  libgtest-dev\nchecks: cppcheck\n'
QUICK_START = '## Quick start\n\n```sh\napt-get update && apt-get install {}\n```\n\n## Output\n'
# Each quick start: its name, the packages that it installs, the lines of
# .ci/packages.txt, and the words of its failure, or None where it passes.
QUICK_STARTS = [
    ('the build and test lines', 'g++ cmake ninja-build libgtest-dev', LINES, None),
    ('a package left out', 'g++ cmake libgtest-dev', LINES,
     "quick start installs: g++ cmake libgtest-dev\n"
     "the build and test lines of"),
    ('a package of the checks too', 'g++ cmake ninja-build libgtest-dev cppcheck', LINES,
     'quick start installs: g++ cmake ninja-build libgtest-dev cppcheck'),
    ('a package added to the build line alone', 'g++ cmake ninja-build libgtest-dev',
     LINES.replace('cmake', 'cmake make'), ': g++ cmake make ninja-build libgtest-dev'),
    ('another order', 'cmake g++ ninja-build libgtest-dev', LINES,
     'quick start installs: cmake g++ ninja-build libgtest-dev'),
]


class Packages(unittest.TestCase):
    def test_each_quick_start_fails_where_it_installs_other_packages(self):
        for name, installed, lines, words in QUICK_STARTS:
            with self.subTest(name), tempfile.TemporaryDirectory() as top:
                readme, packages = Path(top, 'README.md'), Path(top, 'packages.txt')
                readme.write_text(QUICK_START.format(installed))
                packages.write_text(lines)
                done = subprocess.run(['sh', str(SCRIPT), '--readme', str(readme),
                                       '--packages', str(packages)], capture_output=True, text=True)
                if words is None:
                    self.assertEqual(done.returncode, 0, done.stderr)
                else:
                    self.assertNotEqual(done.returncode, 0, done.stdout)
                    self.assertIn(words, done.stderr)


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
