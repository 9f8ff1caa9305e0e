# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The RPMs of dice, made by rpmbuild from packaging/dice.spec with its
values filled in: the source RPM of the release's source archive and the
RPM that rpmbuild builds and tests from it, and the RPM of a build made
already, such as a cross build, which rpmbuild cannot make."""

import os
import shutil

from debian.deb822 import Deb822

from dicepkg import TOP, changelog, run

# What makes one source give the same bytes in any folder, on any number of
# cores: given to rpmbuild here, so that the recipe in the source RPM
# rebuilds as its builder's rpm is set up.
SAME_BYTES = (
    ('_buildhost', 'reproducible'),
    ('use_source_date_epoch_as_buildtime', '1'),
    ('clamp_mtime_to_source_date_epoch', '1'),
    # The file names hold the release alone, whatever rpm's configuration adds.
    ('dist', '%{nil}'),
    # Links by build ID would make the package own folders of /usr/lib.
    ('_build_id_links', 'none'),
    # No -debuginfo package, which Debian 13's rpm makes and the release
    # does not serve: the install strips dice.
    ('_enable_debug_packages', '0'),
    # rpm 4.18 keeps dice.spec, expanded, in the source RPM: the jobs as
    # the shell counts them, not as many as this machine has cores.
    ('_smp_mflags', '-j${RPM_BUILD_NCPUS}'),
    # The build ID, which strip leaves, is a hash of the debugging
    # information too, and that names the folder of the build.
    ('build_cxxflags', '%{optflags} -ffile-prefix-map=%{_builddir}=.'),
    # Debian 12's brp-compress reads with bash's read -d but names /bin/sh,
    # which is dash there: it left the manual page as it was.
    ('__brp_compress', '/bin/bash %{_rpmconfigdir}/brp-compress %{?_prefix}'),
)


def rpmbuild(packager, *arguments, cwd=None):
    defines = [word for name, value in SAME_BYTES + (('packager', packager),)
               for word in ('--define', f'{name} {value}')]
    # Debian's rpm database holds nothing that apt installed, and so none of
    # dice.spec's BuildRequires.
    run('rpmbuild', '--quiet', '--nodeps', *defines, *arguments, cwd=cwd)


def description():
    """The synopsis and the description of the Debian package, as text."""
    with open(TOP / 'debian/control', encoding='utf-8') as control:
        field = list(Deb822.iter_paragraphs(control))[1]['Description']
    summary, _, lines = field.partition('\n')
    return summary, '\n'.join('' if line == ' .' else line[1:] for line in lines.splitlines())


def spec(build, packager, newest_time):
    """packaging/dice.spec with BUILD's version, the Debian package's
    synopsis and description, and the changelog, as a source RPM holds it."""
    text = (TOP / 'packaging/dice.spec').read_text(encoding='utf-8')
    summary, described = description()
    # rpm expands a macro anywhere in a spec: a % of the texts, as in the
    # notes' %license, must come through as written.
    for mark, value in (('@VERSION@', build.version), ('@SUMMARY@', summary),
                        ('@DESCRIPTION@', described)):
        text = text.replace(mark, value.replace('%', '%%'))
    return text + changelog.rpm(packager, build.version, newest_time).replace('%', '%%')


def make(build, work, out, packager, newest_time):
    """The RPM of BUILD, as its own install rules install it; rpm's own
    passes over the files, which strip, use BUILD's toolchain, as rpm's
    strip knows only this machine's processor."""
    (work / 'dice.spec').write_text(spec(build, packager, newest_time), encoding='utf-8')
    tools = build.objcopy.removesuffix('objcopy')
    times = []
    if 'SOURCE_DATE_EPOCH' in os.environ:
        # cmake --install gives a file the time of its source, which in a
        # checkout is whenever git wrote it, and rpm moves only later ones.
        times = ['--define', '__arch_install_post '
                 'find "$RPM_BUILD_ROOT" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +']
    rpmbuild(packager, '-bb', '--target', build.rpm, '--define', f'_topdir {work}',
             '--define', f'dice_build_dir {build.dir}',
             '--define', f'__strip {tools}strip', '--define', f'__objdump {tools}objdump',
             *times, str(work / 'dice.spec'))
    made = out / build.file_name('rpm')
    shutil.move(work / 'RPMS' / build.rpm / made.name, made)
    return made


def make_source(build, archive, work, out, packager, newest_time):
    """The source RPM of ARCHIVE, the source archive of the machine's own
    BUILD, and the RPM that rpmbuild builds from it; their paths."""
    for folder in ('SOURCES', 'SPECS'):
        (work / folder).mkdir()
    shutil.copy(archive, work / 'SOURCES')
    (work / 'SPECS/dice.spec').write_text(spec(build, packager, newest_time), encoding='utf-8')
    # The source RPM holds its spec as rpm expanded it, with the folders
    # that rpmbuild works in: relative to WORK, the same on every machine.
    rpmbuild(packager, '-bs', '--define', '_topdir .', 'SPECS/dice.spec', cwd=work)
    source = out / f'dice-{build.version}-1.src.rpm'
    shutil.move(work / 'SRPMS' / source.name, source)
    # An RPM of -ba would carry a digest of the source RPM that it made. The
    # workflows run the tests, and CI a rebuild of the source RPM with them.
    rpmbuild(packager, '--rebuild', '--without', 'check',
             '--define', f'_topdir {work / "rebuild"}', str(source))
    made = out / build.file_name('rpm')
    shutil.move(work / 'rebuild/RPMS' / build.rpm / made.name, made)
    return [source, made]
