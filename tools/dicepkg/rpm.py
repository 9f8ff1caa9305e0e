# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The RPM of a Linux build, made by rpmbuild from packaging/dice.rpmbuild."""

import shutil

from dicepkg import TOP, build as builds, changelog, run


def make(build, work, out, packager, newest_time):
    root = builds.install(build, work / 'stage', '/usr', strip=True).parent
    builds.shed_comment(build, root / 'usr/bin/dice')
    builds.gzip_pages(root)
    builds.settle(root)
    (work / 'changelog').write_text(changelog.rpm(packager, build.version, newest_time),
                                    encoding='utf-8')
    run('rpmbuild', '-bb', '--quiet', '--target', build.rpm,
        '--define', f'_topdir {work / "rpmbuild"}',
        '--define', f'dice_version {build.version}',
        '--define', f'dice_summary {build.summary}',
        '--define', f'dice_stage {root}',
        '--define', f'dice_description {TOP / "packaging/description.txt"}',
        '--define', f'dice_changelog {work / "changelog"}',
        '--define', f'packager {packager}',
        str(TOP / 'packaging/dice.rpmbuild'))
    made = out / build.file_name('rpm')
    shutil.move(next((work / 'rpmbuild/RPMS').rglob('*.rpm')), made)
    return made
