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
the source archive with its signing key. Every file has the same bytes
however often, wherever and whenever it is made from one commit: every time
stamp is SOURCE_DATE_EPOCH, by default the commit's, the signatures' too.

Run it from a clean clone, or from the source archive with
DICE_SOURCE_ARCHIVE naming it; DEBFULLNAME and DEBEMAIL name whoever makes
the release. It checks all that it can before it builds, on the Debian that
PUBLISHING.md makes releases on, and only then does gpg ask for the key's
password.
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
    about, more = __doc__.split('\n\n', 1)
    argparse.ArgumentParser(description=about, epilog=more,
                            formatter_class=argparse.RawDescriptionHelpFormatter).parse_args()
    report_failures(release.release)
