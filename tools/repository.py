#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""Adds the packages of dice's releases to its apt repository.

REPOSITORY is a folder that any static web server can serve. Each RELEASE
folder's Debian packages and source package go into pool/, beside those of
earlier releases, so that apt can still install an older version; one that
stands there already must be the same. So does the keyring package of
keys/dice-archive.asc, version N for the Nth commit that changed the file;
the file itself goes beside dists/, for a user's first install.
apt-ftparchive indexes the pool in dists/stable/, and gpg signs the index
with the keys' signing keys, of each of which it must hold the secret half;
a key that signs no more within {refuse} days is refused, and one within
{warn} days named.

The index is valid for --days days, so that an old one cannot be served for
ever in place of a newer one: run it again before then, with no RELEASE, to
sign the same packages anew.
"""

import argparse
import sys

# A checkout must stay as committed, which a __pycache__ folder would change.
sys.dont_write_bytecode = True
from dicepkg import keys, repository, report_failures  # noqa: E402

if __name__ == '__main__':
    about, more = __doc__.format(refuse=keys.REFUSE_DAYS, warn=keys.WARN_DAYS).split('\n\n', 1)
    parser = argparse.ArgumentParser(description=about, epilog=more,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('repository', metavar='REPOSITORY')
    parser.add_argument('releases', metavar='RELEASE', nargs='*')
    parser.add_argument('--days', type=int, default=14,
                        help='how many days the index is valid for (default: %(default)s)')
    arguments = parser.parse_args()
    report_failures(lambda: print(repository.update(arguments.repository, arguments.releases,
                                                    arguments.days)))
