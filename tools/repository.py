#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Adds the packages of dice's releases to its apt repository.

REPOSITORY is a folder that any static web server can serve: each RELEASE
folder's Debian packages, every architecture, and its source package go
into pool/, beside those of earlier releases, which stay, so that apt can
upgrade and still install an older version; a package that stands there
already must be the same.
The keyring package, dice-archive-keyring, which installs the keys of
keys/dice-archive.asc as /usr/share/keyrings/dice-archive-keyring.asc, goes
into pool/ too, with its source package, its version the number of commits
that changed that file, and the file itself beside dists/, for a user's
first install.
apt-ftparchive then indexes the pool in dists/stable/ anew, packages and
sources. gpg signs the Release, as InRelease and Release.gpg, with each
signing key and subkey of each key of keys/dice-archive.asc but those
revoked, so that a client that knows any of them goes on through a change
of keys.
gpg must hold the secret half of each; a key that signs no more within
{refuse} days is refused, and one within {warn} days named.

The Release is valid for --days days: apt refuses it after that, so that an
old index cannot be served for ever in place of a newer one. Run it again
before then, with no RELEASE, to sign the same packages anew.
"""

import argparse
import sys

# A checkout must stay as committed, which a __pycache__ folder would change.
sys.dont_write_bytecode = True
from dicepkg import keys, repository, report_failures  # noqa: E402

if __name__ == '__main__':
    text = __doc__.format(refuse=keys.REFUSE_DAYS, warn=keys.WARN_DAYS)
    parser = argparse.ArgumentParser(description=text.split('\n\n')[0],
                                     epilog=text.split('\n\n', 1)[1],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('repository', metavar='REPOSITORY')
    parser.add_argument('releases', metavar='RELEASE', nargs='*')
    parser.add_argument('--days', type=int, default=14,
                        help='how many days the index is valid for (default: %(default)s)')
    arguments = parser.parse_args()
    report_failures(lambda: print(repository.update(arguments.repository, arguments.releases,
                                                    arguments.days)))
