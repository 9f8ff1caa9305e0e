# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""What makes dice's packages, releases and repositories: a module for each
job, which its head names; `python3 -m pydoc dicepkg`, in tools/, lists them."""

import re
import subprocess
import sys
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent.parent
BUILD = TOP / 'build'
# What the package tests refuse in a package, and the release in its
# maintainer and its keys: an address in the domains kept for examples, one
# extended regular expression a line.
INVENTED_ADDRESSES = TOP / 'tools/dicepkg/invented-addresses.txt'


class Refusal(Exception):
    """What stops the work, said to whoever runs it with how to mend it."""


def run(*command, **options):
    """What COMMAND prints, without its last line end; a failure stops."""
    options.setdefault('stderr', subprocess.PIPE)
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True,
                          **options).stdout.rstrip('\n')


def invented_address(text):
    """The first address in TEXT in a domain kept for examples, or None."""
    for pattern in INVENTED_ADDRESSES.read_text(encoding='utf-8').splitlines():
        found = re.search(pattern, text)
        if found:
            return found[0]
    return None


def dpkg_architecture(arch, variable):
    """dpkg-architecture's DEB_HOST_VARIABLE of ARCH, or its words on why it refuses ARCH."""
    done = subprocess.run(['dpkg-architecture', '-a', arch, f'-qDEB_HOST_{variable}'],
                          check=False, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode:
        # It warns where the host's compiler is not the architecture's, which matters not here.
        said = '\n'.join(line for line in done.stderr.splitlines() if ': warning: ' not in line)
        raise Refusal(f'dpkg-architecture refuses {arch}, an architecture of architectures.json:\n'
                      f'{said}')
    return done.stdout.rstrip('\n')


def report_failures(program):
    """Runs PROGRAM, and ends with a line that says why where it stops."""
    try:
        program()
    except Refusal as refusal:
        sys.exit(f'{sys.argv[0]}: {refusal}')
    except subprocess.CalledProcessError as failure:
        sys.exit(f'{sys.argv[0]}: {failure}\n{failure.stdout or ""}{failure.stderr or ""}')
    except FileNotFoundError as missing:
        sys.exit(f'{sys.argv[0]}: {missing.strerror}: {missing.filename}')
