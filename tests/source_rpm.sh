#!/bin/sh
# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Makes the source RPM of an archive as the release makes it from packaging/dice.spec,
# or takes the release's with DICE_PACKAGES, and fails unless its fields are set, its
# changelog holds each release and each % of the notes, signed by the packager, and
# rpmlint under the project's configuration finds nothing but the missing signature.
# Usage: source_rpm.sh --rpm RPM --rpmlint RPMLINT --rpmlint-config RPMLINT_CONFIG --build BUILD_DIR
# shellcheck disable=SC2154 # options sets the variable of each option that it names.
set -eu
# shellcheck source=tests/package_common.sh
. "$(dirname "$0")/package_common.sh"
options '--rpm --rpmlint --rpmlint-config --build' "$@"
top=$(dirname "$0")/..
if [ -n "${DICE_PACKAGES:-}" ]; then
    package=$(find "$DICE_PACKAGES" -maxdepth 1 -name 'dice-*.src.rpm')
else
    # rpmbuild -bs only packs the archive: an empty tarball will do.
    package=$(DEBFULLNAME=$maintainer_name DEBEMAIL=$maintainer_email /usr/bin/python3 - "$top/tools" "$build" "$work" <<'END'
import sys
import tarfile
from pathlib import Path
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
from dicepkg import build, changelog, packages, rpm
made, work = build.read(Path(sys.argv[2])), Path(sys.argv[3])
archive = work / f'dice-{made.version}.tar.gz'
tarfile.open(archive, 'w:gz').close()
(work / 'rpm').mkdir()
print(rpm.make_source(made, archive, work / 'rpm', work, changelog.maintainer(), packages.newest_time()))
END
    )
fi
[ -f "$package" ] || fail "no single source RPM: $package"
version=$("$rpm" -qp --queryformat '%{VERSION}' "$package")
[ "$(basename "$package")" = "dice-$version-1.src.rpm" ] || fail "not named as RPM names it: $package"
fields=$("$rpm" -qp --queryformat 'License=%{LICENSE}\nURL=%{URL}\nPackager=%{PACKAGER}\n' "$package")
printf '%s\n' "$fields"
printf '%s\n' "$fields" | grep -qx 'License=MIT' || fail "the licence is not MIT"
# The project has no home yet, and the packager is whoever makes the package.
printf '%s\n' "$fields" | grep -qx 'URL=(none)' || fail "a URL"
printf '%s\n' "$fields" | grep -qxF "Packager=$maintainer" || fail "the packager is not the one who made it"
"$rpm" -qpi "$package" >"$work/info"
no_invented_address "$work/info"
no_defaults <"$work/info"
"$rpm" -qp --queryformat '%{DESCRIPTION}' "$package" | grep -q 'bsearch' || fail "no description of dice"
changelog=$("$rpm" -qp --changelog "$package")
printf '%s\n' "$changelog" | no_defaults
printf '%s\n' "$changelog" | head -n 1 | grep -q "^\* .* $maintainer - $version-1\$" ||
    fail "the changelog does not start with $version, signed by the packager"
# rpm expands a macro in its build recipe, and so in a changelog pasted into it: a
# % of the notes, as in %license, must come through as written.
released_notes=$(sed -n '/^## \[[0-9]/,$p' "$top/CHANGELOG.md")
[ "$(printf '%s' "$changelog" | tr -cd % | wc -c)" = "$(printf '%s' "$released_notes" | tr -cd % | wc -c)" ] ||
    fail "the changelog does not hold each % of the release notes"
sh "$(dirname "$0")/lint_packages.sh" --rpmlint "$rpmlint" --rpmlint-config "$rpmlint_config" -- "$package"
