#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""What the documents say of the project's keys and its apt repository,
held to what makes them: the fingerprints that the key step of
PUBLISHING.md's page compares, to the keys of keys/dice-archive.asc, or
to none while none is published; the page's days of an index's
validity and of the longest freeze, to the days that
tools/repository.py makes an index valid for; and
RELEASE-FILES.md's words that no key is published, to
keys/dice-archive.asc. The project's own words first, then a table of
faults, each of which must be named with what to mend."""

import os
import re
import subprocess
import tempfile
import unittest
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent
NONE_YET = '(no key is published yet)'
NO_RELEASE_KEY = '(none is published yet)'


def fingerprints(keys):
    """The primary keys' fingerprints of the file KEYS, in its order."""
    listed = subprocess.run(['gpg', '--batch', '--with-colons', '--show-keys', str(keys)],
                            check=True, capture_output=True, text=True).stdout.splitlines()
    return [line.split(':')[9] for previous, line in zip([''] + listed, listed)
            if line.startswith('fpr:') and previous.startswith('pub:')]


def faults(page, keys, days):
    """What PAGE, PUBLISHING.md's text, says otherwise than the file KEYS,
    which may be missing, and an index valid for DAYS days."""
    found = []
    held = fingerprints(keys) if keys.exists() else ['FINGERPRINT']
    shown = re.search(r"^printf '%s\\n' (.*) \| sort >dice\.fpr", page, re.MULTILINE)
    if not shown:
        found.append("PUBLISHING.md's key step compares no fingerprints: printf '%s\\n' "
                     'FINGERPRINTS | sort >dice.fpr')
    elif sorted(shown[1].split()) != sorted(held):
        found.append(f'PUBLISHING.md\'s key step compares {shown[1]}, where {keys.name} '
                     f'gives {" ".join(held)}: write the keys\' fingerprints there')
    found += unpublished('PUBLISHING.md', page, keys, NONE_YET)
    # Sentences wrap anywhere in Markdown.
    words = ' '.join(page.split())
    for stated in re.findall(r'(?:valid for|for) (\d+) days', words):
        if int(stated) != days:
            found.append(f'PUBLISHING.md says {stated} days, where tools/repository.py makes an '
                         f'index valid for {days}')
    if not re.search(rf'valid for {days} days', words):
        found.append(f'PUBLISHING.md does not say that an index is valid for {days} days')
    return found


def unpublished(name, text, key, words):
    """What the page NAME, of TEXT, says otherwise than the file KEY of
    whether a key is published, which WORDS deny."""
    if key.exists() != (words in ' '.join(text.split())):
        return []
    return [f'{name} says {words}, and {key.name} holds one: take the words out'
            if key.exists() else f'{name} does not say {words}, and there is no {key.name}']


def index_days():
    """The days that tools/repository.py makes an index valid for, as its help says."""
    helped = subprocess.run([str(TOP / 'tools/repository.py'), '--help'], check=True,
                            capture_output=True, text=True).stdout
    return int(re.search(r'valid for \(default: (\d+)\)', helped)[1])


PAGE = (TOP / 'PUBLISHING.md').read_text(encoding='utf-8')
DAYS = index_days()


def unsaid(text):
    """TEXT without its words that no key is published yet."""
    return re.sub(r' \(no key is\s+published yet\)', '', text)


# Each fault: its name, what it does to the page (given the key's
# fingerprint), whether keys are committed, and the words that name it.
FAULTS = [
    ('a key committed, its fingerprint not on the page', lambda text, key: text, True,
     'compares FINGERPRINT, where dice-archive.asc gives'),
    ('a key committed, the page still saying none is',
     lambda text, key: text.replace('FINGERPRINT', key), True, 'take the words out'),
    ('another key\'s fingerprint',
     lambda text, key: unsaid(text).replace('FINGERPRINT', key[::-1]), True,
     'write the keys\' fingerprints there'),
    ('no key, the page saying one is', lambda text, key: unsaid(text), False,
     f'does not say {NONE_YET}'),
    ('no comparison of fingerprints',
     lambda text, key: text.replace('| sort >dice.fpr', '>dice.fpr'), False,
     'compares no fingerprints'),
    ('another freeze',
     lambda text, key: text.replace(f'for {DAYS} days at most', f'for {DAYS + 21} days at most'),
     False, f'says {DAYS + 21} days, where tools/repository.py makes an index valid for {DAYS}'),
]


class Words(unittest.TestCase):
    def test_the_documents_say_what_makes_the_repository(self):
        self.assertEqual(faults(PAGE, TOP / 'keys/dice-archive.asc', DAYS), [])

    def test_the_release_files_say_whether_a_key_is_published(self):
        text = (TOP / 'RELEASE-FILES.md').read_text(encoding='utf-8')
        self.assertEqual(unpublished('RELEASE-FILES.md', text, TOP / 'keys/dice-archive.asc',
                                     NO_RELEASE_KEY), [])
        with tempfile.TemporaryDirectory() as top:
            key = Path(top, 'dice-archive.asc')
            key.write_text('a key\n')
            self.assertIn('take the words out',
                          ' '.join(unpublished('RELEASE-FILES.md', text, key, NO_RELEASE_KEY)))
            self.assertIn(f'does not say {NO_RELEASE_KEY}', ' '.join(unpublished(
                'RELEASE-FILES.md', text.replace(f' {NO_RELEASE_KEY}', ''), Path(top, 'none'),
                NO_RELEASE_KEY)))

    def test_each_fault_is_named(self):
        with tempfile.TemporaryDirectory() as top:
            home = Path(top, 'gnupg')
            home.mkdir(mode=0o700)
            gpg = ['gpg', '--batch', '--homedir', str(home), '--passphrase', '']
            subprocess.run(gpg + ['--quick-gen-key', 'dice <dice@dice.test>', 'ed25519', 'sign',
                                  '1y'], check=True, capture_output=True)
            keys = Path(top, 'dice-archive.asc')
            keys.write_bytes(subprocess.run(gpg + ['--armor', '--export'], check=True,
                                            capture_output=True).stdout)
            key = fingerprints(keys)[0]
            self.assertEqual(faults(unsaid(PAGE).replace('FINGERPRINT', key), keys, DAYS), [])
            for name, page, committed, words in FAULTS:
                with self.subTest(name):
                    found = faults(page(PAGE, key), keys if committed else Path(top, 'none'), DAYS)
                    self.assertTrue(any(words in fault for fault in found), found)


if __name__ == '__main__':
    os.environ.pop('GNUPGHOME', None)
    unittest.main()
