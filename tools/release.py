#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Makes a release of dice in build/dist.

It holds the Debian package and the tarball for Linux on each released
architecture of architectures.json, the ZIP for Windows, the source
archive, its Debian source package and source RPM, a buildinfo of what
made them all, a bill of materials of what each file holds, in CycloneDX
JSON, and SHA256SUMS over them. Where DICE_SIGNING_KEY names a key of
keys/dice-archive.asc by its primary fingerprint, gpg signs SHA256SUMS and
the source archive with its signing key, as SHA256SUMS.asc and
dice-VERSION.tar.gz.asc. Every file has the same bytes however often,
wherever and whenever it is made from one commit: every time stamp is
SOURCE_DATE_EPOCH, by default the commit's, the signatures' too.

Run from a clean clone, or from the source archive with DICE_SOURCE_ARCHIVE
naming it; DEBFULLNAME and DEBEMAIL name whoever makes the release. Before
it builds, it checks that they name no address in the domains kept for
examples, which the package tests refuse; that this is the Debian that
PUBLISHING.md makes releases on; that the key, where one signs, is the
project's, with no user ID in those domains, and gpg holds its secret
signing key; and that every package that
.ci/packages.txt lists for a release is installed, with each
architecture's cross compiler; once the native build is configured, that
CHANGELOG.md's newest release is its version, dated no later than today.
Only then does gpg ask for the key's password, where it has one.
"""

import argparse
import sys

# A checkout must stay as committed, which a __pycache__ folder would change.
sys.dont_write_bytecode = True
try:
    from dicepkg import release, report_failures
except ImportError as missing:
    if missing.name not in ('apt_pkg', 'debian'):
        raise
    sys.exit(f'{sys.argv[0]}: Debian\'s python3 lacks {missing.name}: the release needs the '
             'packages python3-apt and python3-debian (apt-get install python3-apt python3-debian)')

if __name__ == '__main__':
    argparse.ArgumentParser(description=__doc__.split('\n\n')[0],
                            epilog=__doc__.split('\n\n', 1)[1],
                            formatter_class=argparse.RawDescriptionHelpFormatter).parse_args()
    report_failures(release.release)
