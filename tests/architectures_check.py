#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Fails unless dpkg-architecture knows each architecture of
architectures.json, and the released ones are those that CHANGELOG.md's
notes hold: each architecture that dpkg-architecture knows, named as a word
under ### Added of a release (or of ## [Unreleased]), is held from that
release on, until one names it under ### Removed. Prints what to mend, for
every architecture at once.
Usage: architectures_check.py [TOP], the folder of architectures.json and
CHANGELOG.md, the source's own if not given."""

import json
import re
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'tools'))
from dicepkg import TOP, Refusal, dpkg_architecture  # noqa: E402


def held(changelog, known):
    """What each release held, by CHANGELOG's notes, oldest first: (the
    release, the architectures that it held, and the release that last added
    each)."""
    releases = re.split(r'^## \[', changelog, flags=re.MULTILINE)[1:]
    holding, added_in = set(), {}
    history = []
    for release in reversed(releases):
        name = release.split(']', 1)[0]
        parts = re.findall(r'^### (\w+)\n(.*?)(?=^##|\Z)', release, re.MULTILINE | re.DOTALL)
        for part, change in (('Added', holding.update), ('Removed', holding.difference_update)):
            notes = ' '.join(text for heading, text in parts if heading == part)
            named = set(re.findall(r'[a-z0-9][a-z0-9-]*[a-z0-9]', notes)) & known
            change(named)
            if part == 'Added':
                added_in.update(dict.fromkeys(named, name))
        history.append((name, set(holding), dict(added_in)))
    return history


def findings(top):
    arches = json.loads((top / 'architectures.json').read_text(encoding='utf-8'))
    changelog = (top / 'CHANGELOG.md').read_text(encoding='utf-8')
    for arch in arches:
        try:
            dpkg_architecture(arch, 'GNU_TYPE')
        except Refusal as refusal:
            yield str(refusal)
    known = set(subprocess.run(['dpkg-architecture', '-L'], check=True, stdout=subprocess.PIPE,
                               text=True).stdout.split()) | set(arches)
    released = {arch for arch, facts in arches.items() if facts.get('released', True)}
    _, notes, added_in = held(changelog, known)[-1]
    for arch in sorted(released - notes):
        yield (f'architectures.json releases {arch}, which no ### Added of CHANGELOG.md names '
               f'since it was last removed: add a line that names {arch} under ### Added in '
               '## [Unreleased]')
    for arch in sorted(notes - released):
        yield (f'architectures.json does not release {arch}, which CHANGELOG.md adds in '
               f'[{added_in[arch]}] and no ### Removed names since: add a line that names {arch} '
               'under ### Removed in ## [Unreleased]')


def main():
    found = list(findings(Path(sys.argv[1]) if len(sys.argv) > 1 else TOP))
    for finding in found:
        print(finding)
    if found:
        sys.exit(1)
    print('dpkg-architecture knows every architecture of architectures.json, and those '
          'released are those that CHANGELOG.md adds and has not removed')


if __name__ == '__main__':
    main()
