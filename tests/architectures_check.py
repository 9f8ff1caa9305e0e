#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Fails unless dpkg-architecture knows each architecture of
architectures.json, and CHANGELOG.md names each released one by its
Debian name, as a word; prints what to mend, for every architecture at once."""

import json
import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'tools'))
from dicepkg import TOP, Refusal, dpkg_architecture  # noqa: E402


def findings():
    arches = json.loads((TOP / 'architectures.json').read_text(encoding='utf-8'))
    changelog = (TOP / 'CHANGELOG.md').read_text(encoding='utf-8')
    for arch, facts in arches.items():
        try:
            dpkg_architecture(arch, 'GNU_TYPE')
        except Refusal as refusal:
            yield str(refusal)
        if facts.get('released', True) and not re.search(rf'\b{re.escape(arch)}\b', changelog):
            yield (f'CHANGELOG.md does not name {arch}, a released architecture of '
                   'architectures.json: add a line for it under ## [Unreleased]')


def main():
    found = list(findings())
    for finding in found:
        print(finding)
    if found:
        sys.exit(1)
    print('dpkg-architecture knows every architecture of architectures.json, '
          'and CHANGELOG.md names each that is released')


if __name__ == '__main__':
    main()
