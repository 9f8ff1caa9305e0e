# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
"""The source RPM of the release's source archive, made by rpmbuild from
packaging/dice.spec with its values filled in."""

import shutil

from debian.deb822 import Deb822

from dicepkg import TOP, changelog, run

# What makes one source give the same bytes in any folder, on any number of
# cores: given here, so that the source RPM's recipe rebuilds as its builder's rpm is set up.
SAME_BYTES = (
    ('_buildhost', 'reproducible'),
    ('use_source_date_epoch_as_buildtime', '1'),
    ('clamp_mtime_to_source_date_epoch', '1'),
    # The file name holds the release alone, whatever rpm's configuration adds.
    ('dist', '%{nil}'),
    # rpm 4.18 keeps dice.spec, expanded, in the source RPM: the install strips
    # dice where no -debuginfo package does, and the jobs are the builder's.
    ('_enable_debug_packages', '0'),
    ('_smp_mflags', '-j${RPM_BUILD_NCPUS}'),
)


def description():
    """The Debian package's synopsis and description, as text."""
    with open(TOP / 'debian/control', encoding='utf-8') as control:
        field = list(Deb822.iter_paragraphs(control))[1]['Description']
    summary, _, lines = field.partition('\n')
    return summary, '\n'.join('' if line == ' .' else line[1:] for line in lines.splitlines())


def spec(build, packager, newest_time):
    """packaging/dice.spec filled in, as the source RPM holds it."""
    text = (TOP / 'packaging/dice.spec').read_text(encoding='utf-8')
    summary, described = description()
    # rpm expands a macro anywhere in a spec: a % of the texts, as in the
    # notes' %license, must come through as written.
    for mark, value in (('@VERSION@', build.version), ('@SUMMARY@', summary),
                        ('@DESCRIPTION@', described)):
        text = text.replace(mark, value.replace('%', '%%'))
    return text + changelog.rpm(packager, build.version, newest_time).replace('%', '%%')


def make_source(build, archive, work, out, packager, newest_time):
    """The source RPM of ARCHIVE, the source archive of BUILD, in OUT; its path."""
    for folder in ('SOURCES', 'SPECS'):
        (work / folder).mkdir()
    shutil.copy(archive, work / 'SOURCES')
    (work / 'SPECS/dice.spec').write_text(spec(build, packager, newest_time), encoding='utf-8')
    # The source RPM holds its spec as rpm expanded it, with the folders
    # that rpmbuild works in: relative to WORK, the same on every machine.
    defines = [word for name, value in SAME_BYTES + (('packager', packager), ('_topdir', '.'))
               for word in ('--define', f'{name} {value}')]
    # Debian's rpm database holds nothing that apt installed, and so none of
    # dice.spec's BuildRequires.
    run('rpmbuild', '--quiet', '--nodeps', *defines, '-bs', 'SPECS/dice.spec', cwd=work)
    source = out / f'dice-{build.version}-1.src.rpm'
    shutil.move(work / 'SRPMS' / source.name, source)
    return source
