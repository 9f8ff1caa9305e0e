# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Checks of the sources and of the built binary, run by CTest beside the tests.
if(NOT CMAKE_CROSSCOMPILING)
    # The sources are the same for every target, and valgrind runs only native
    # programs: a cross build leaves these to the native one.
    if(NOT CMAKE_EXPORT_COMPILE_COMMANDS)
        message(FATAL_ERROR "DICE_CHECKS needs CMAKE_EXPORT_COMPILE_COMMANDS for clang-tidy")
    endif()

    # The analysers read what this build compiles; clang-format reads every source.
    set(sources "${PROJECT_SOURCE_DIR}/main.cpp")
    foreach(target dice_test_support dice_cli_test dice_unit_test)
        get_target_property(target_sources ${target} SOURCES)
        list(TRANSFORM target_sources PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
        list(APPEND sources ${target_sources})
    endforeach()
    file(GLOB all_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.[ch]pp")

    # One test a source, so that CTest runs them side by side.
    foreach(source IN LISTS sources)
        get_filename_component(name "${source}" NAME_WE)
        add_test(NAME clang_tidy.${name} COMMAND "${CLANG_TIDY}" -p "${PROJECT_BINARY_DIR}" --quiet "${source}")
    endforeach()
    add_test(NAME clang_format COMMAND "${CLANG_FORMAT}" --dry-run --Werror
                                       "${PROJECT_SOURCE_DIR}/main.cpp" ${all_sources})
    # From 2.11, cppcheck stops following branches early unless told to go on,
    # and says so as a finding.
    execute_process(COMMAND "${CPPCHECK}" --version OUTPUT_VARIABLE cppcheck_version)
    string(REGEX MATCH "[0-9]+\\.[0-9.]+" cppcheck_version "${cppcheck_version}")
    if(cppcheck_version VERSION_GREATER_EQUAL 2.11)
        set(cppcheck_depth --check-level=exhaustive)
    endif()
    add_test(NAME cppcheck
        COMMAND "${CPPCHECK}" --enable=warning,style,performance,portability --error-exitcode=1
                --inline-suppr --quiet --std=c++${DICE_CXX_STANDARD} --language=c++ --library=googletest ${cppcheck_depth}
                # A plain loop over twenty rolls reads as the steps it takes.
                --suppress=useStlAlgorithm
                ${sources})

    # Every shell script, from the top, where their source directives start.
    file(GLOB shell_scripts CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/.ci/*"
         "${PROJECT_SOURCE_DIR}/bench/*.sh" "${CMAKE_CURRENT_SOURCE_DIR}/*.sh")
    list(FILTER shell_scripts EXCLUDE REGEX "\\.txt$")
    add_test(NAME shellcheck COMMAND "${SHELLCHECK}" --external-sources ${shell_scripts}
             WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")

    # Every Python program, as .flake8 sets it.
    file(GLOB python_programs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/*.py"
         "${PROJECT_SOURCE_DIR}/tools/dicepkg/*.py"
         "${CMAKE_CURRENT_SOURCE_DIR}/*.py")
    add_test(NAME flake8 COMMAND "${FLAKE8}" ${python_programs} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
    # The table of what tools/dicepkg/linked.py reads of link maps.
    add_test(NAME linked_reading COMMAND /usr/bin/python3 "${CMAKE_CURRENT_SOURCE_DIR}/linked_test.py")
    # What tools/package.py, tools/release.py and tools/repository.py refuse, each refusal alone.
    add_test(NAME tool_refusals COMMAND /usr/bin/python3 "${CMAKE_CURRENT_SOURCE_DIR}/refusals_test.py")
    # Debian knows each architecture of architectures.json, and those released are those that
    # CHANGELOG.md's notes add and have not removed; and the faults that it must find.
    add_test(NAME architectures COMMAND /usr/bin/python3 "${CMAKE_CURRENT_SOURCE_DIR}/architectures_check.py")
    add_test(NAME architectures_faults COMMAND /usr/bin/python3 "${CMAKE_CURRENT_SOURCE_DIR}/architectures_test.py")
    # The documents and the packages' recipes state the version, the least
    # CMake of each way of building, the C++ standard and the least GoogleTest as their homes
    # do; and the faults that it must find.
    add_test(NAME build_facts COMMAND /usr/bin/python3 "${CMAKE_CURRENT_SOURCE_DIR}/build_facts.py"
                                      --top "${PROJECT_SOURCE_DIR}" --version "${PROJECT_VERSION}" --cmake "${CMAKE_MINIMUM_REQUIRED_VERSION}"
                                      --cxx "${DICE_CXX_STANDARD}" --gtest "${DICE_GTEST_LEAST}")
    add_test(NAME build_facts_faults COMMAND /usr/bin/python3 "${CMAKE_CURRENT_SOURCE_DIR}/build_facts_test.py"
                                             --version "${PROJECT_VERSION}" --cmake "${CMAKE_MINIMUM_REQUIRED_VERSION}" --cxx "${DICE_CXX_STANDARD}"
                                             --gtest "${DICE_GTEST_LEAST}")
    # The faults that tests/sbom_check.py finds in a bill of materials that tools/dicepkg/sbom.py makes.
    add_test(NAME sbom_faults COMMAND /usr/bin/python3 "${CMAKE_CURRENT_SOURCE_DIR}/sbom_test.py")
    # The dates that the packages' changelogs, the release and the manual page read off CHANGELOG.md.
    add_test(NAME changelog_dates COMMAND /usr/bin/python3 "${CMAKE_CURRENT_SOURCE_DIR}/changelog_test.py")
    # The faults that tests/package_promises.py finds in a package, in small packages made for it.
    add_test(NAME package_faults COMMAND /usr/bin/python3 "${CMAKE_CURRENT_SOURCE_DIR}/package_promises_test.py")

    # The benchmark's plain C prints and fails as dice does.
    add_test(NAME bench_reference COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/bench_reference.sh" --cc "${CC}"
                                        --reference "${PROJECT_SOURCE_DIR}/bench/reference.c"
                                        --dice $<TARGET_FILE:dice>)

    add_test(NAME valgrind_memcheck
        COMMAND "${VALGRIND}" --quiet --error-exitcode=1 --leak-check=full --show-leak-kinds=all
                --errors-for-leak-kinds=all $<TARGET_FILE:dice>)
    # With --quiet, any line valgrind writes is a report.
    set_tests_properties(valgrind_memcheck PROPERTIES FAIL_REGULAR_EXPRESSION "==[0-9]+==")

    # A packager's flags, as Debian passes them, against the project's own.
    add_test(NAME packager_flags COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/packager_flags.sh" --cmake "${CMAKE_COMMAND}"
                                        --ninja "${NINJA}" --dpkg-buildflags "${DPKG_BUILDFLAGS}"
                                        --source "${PROJECT_SOURCE_DIR}")

    # The README shows this version of dice alone, in the release files' names and the signed
    # comment, and names the packages that its commands need.
    add_test(NAME readme_version COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/readme_facts.sh"
                                         --readme "${PROJECT_SOURCE_DIR}/README.md" --version "${PROJECT_VERSION}")
    add_test(NAME readme_packages COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/readme_facts.sh"
                                          --readme "${PROJECT_SOURCE_DIR}/README.md"
                                          --packages "${PROJECT_SOURCE_DIR}/.ci/packages.txt")

    # The release files' page names those of this version too.
    add_test(NAME release_files_version COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/readme_facts.sh"
                                                --readme "${PROJECT_SOURCE_DIR}/RELEASE-FILES.md"
                                                --version "${PROJECT_VERSION}")
    # The README's fingerprints of the repository's keys, and its longest freeze, against what makes them.
    add_test(NAME repository_words COMMAND /usr/bin/python3 "${CMAKE_CURRENT_SOURCE_DIR}/repository_words_test.py")
    # What readme_facts.sh takes for a version of dice, and what for another program's; and
    # which quick starts install other packages than .ci/packages.txt's build and test lines.
    add_test(NAME readme_version_cases COMMAND /usr/bin/python3 "${CMAKE_CURRENT_SOURCE_DIR}/readme_facts_test.py")
    # Every workflow says what it does where people choose one; a name alone
    # ends its line at the closing quote.
    add_test(NAME workflow_descriptions COMMAND "${CMAKE_COMMAND}" --workflow --list-presets
             WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
    set_tests_properties(workflow_descriptions PROPERTIES FAIL_REGULAR_EXPRESSION "\"\n")

    # Every file states its copyright and licence in a form that tools read.
    add_test(NAME reuse_lint COMMAND "${REUSE}" lint WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")

    add_test(NAME man_page COMMAND "${GROFF}" -mandoc -ww -z "${PROJECT_BINARY_DIR}/man/dice.1")
    add_test(NAME man_page_lint COMMAND "${MANDOC}" -Tlint -W warning "${PROJECT_BINARY_DIR}/man/dice.1")
    # groff exits 0 even when it warns: any word from either is a finding.
    set_tests_properties(man_page man_page_lint PROPERTIES FAIL_REGULAR_EXPRESSION ".")
endif()

# What the binary's checks expect of its architecture: the flags that Debian
# builds with there, and what the compiler has dice call.
include(DiceArchitecture)
dice_architecture("${DICE_ARCH}" architecture)
list(JOIN architecture_calls " " architecture_calls)
list(JOIN dice_debian_flags " " debian_flags)
add_test(NAME hardening_check COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/hardening_check.sh"
                                      --hardening-check "${HARDENING_CHECK}" --binary $<TARGET_FILE:dice>
                                      --flags "${debian_flags}")
add_test(NAME library_calls COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/library_calls.sh" --nm "${CMAKE_NM}"
                                    --calls "${architecture_calls}" -- $<TARGET_OBJECTS:dice>)
add_test(NAME lean_binary COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/lean_binary.sh"
                                  --readelf "${CMAKE_READELF}" --binary $<TARGET_FILE:dice> -- $<TARGET_OBJECTS:dice>)
# An ARM processor older than ARMv6, as its name says, is one that the tests'
# emulator must be too, or the tests would run code that it cannot.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR MATCHES "^armv[2-5]")
    add_executable(armv6_instruction armv6_instruction.cpp)
    add_test(NAME emulated_processor COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/emulated_processor.sh"
                                            --program $<TARGET_FILE:armv6_instruction> -- ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()

# The scripts run the built and the packaged dice through the emulator, if any.
if(CMAKE_CROSSCOMPILING)
    set(emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()
add_test(NAME install_tree COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/install_tree.sh" --cmake "${CMAKE_COMMAND}"
                                   --packager "${PROJECT_SOURCE_DIR}/tools/package.py" --readelf "${CMAKE_READELF}"
                                   --build "${PROJECT_BINARY_DIR}"
                                   --dice $<TARGET_FILE:dice> -- ${emulator})
add_test(NAME deb_package COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/deb_package.sh"
                                  --packager "${PROJECT_SOURCE_DIR}/tools/package.py" --dpkg-deb "${DPKG_DEB}"
                                  --lintian "${LINTIAN}" --readelf "${CMAKE_READELF}"
                                  --hardening-check "${HARDENING_CHECK}" --flags "${debian_flags}"
                                  --build "${PROJECT_BINARY_DIR}" --dice $<TARGET_FILE:dice> -- ${emulator})
set_tests_properties(install_tree deb_package PROPERTIES ENVIRONMENT SOURCE_DATE_EPOCH=${package_time})
# The source RPM is the same for every architecture: the native build checks it.
if(NOT CMAKE_CROSSCOMPILING)
    add_test(NAME source_rpm COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/source_rpm.sh" --rpm "${RPM}"
                                     --rpmlint "${RPMLINT}" --rpmlint-config "${CMAKE_CURRENT_SOURCE_DIR}/rpmlint.toml"
                                     --build "${PROJECT_BINARY_DIR}")
    set_tests_properties(source_rpm PROPERTIES ENVIRONMENT SOURCE_DATE_EPOCH=${package_time})
endif()
