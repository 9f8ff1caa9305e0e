# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Reads CHANGELOG.md ("Keep a Changelog" layout), where release notes are
# written once, for what the packages need of it.

# Reads the changelog into a list of its lines. Brackets and semicolons would
# bend a CMake list, so they stand as placeholders until dice_changelog_text.
function(dice_changelog_lines changelog out)
    file(READ "${changelog}" text)
    string(REPLACE "[" "<dice-open>" text "${text}")
    string(REPLACE "]" "<dice-close>" text "${text}")
    string(REPLACE ";" "<dice-semicolon>" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(dice_changelog_text text out)
    string(REPLACE "<dice-open>" "[" text "${text}")
    string(REPLACE "<dice-close>" "]" text "${text}")
    string(REPLACE "<dice-semicolon>" ";" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(dice_release_heading "^## <dice-open>([^<]+)<dice-close> - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")

# What date -u prints, given ARGS, in the C locale, which no builder's
# locale may change, into OUT.
function(dice_date out)
    execute_process(COMMAND env LC_ALL=C date -u ${ARGN} OUTPUT_VARIABLE text
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The time of the commit that the source folder TOP holds, in seconds since
# 1970 UTC, into TIME, and its hash into HASH: git archive writes both into
# cmake/commit.txt (export-subst in .gitattributes), and a checkout asks
# git. Both empty where neither can say.
function(dice_commit top time hash)
    file(STRINGS "${top}/cmake/commit.txt" commit LIMIT_COUNT 1)
    if(NOT commit MATCHES "^[0-9]+ [0-9a-f]+$")
        set(commit "")
        find_program(git git NO_CACHE)
        if(git)
            execute_process(COMMAND "${git}" -C "${top}" log -1 "--format=%ct %H" OUTPUT_VARIABLE commit
                            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        endif()
    endif()
    if(commit MATCHES "^([0-9]+) ([0-9a-f]+)$")
        set(${time} "${CMAKE_MATCH_1}" PARENT_SCOPE)
        set(${hash} "${CMAKE_MATCH_2}" PARENT_SCOPE)
    else()
        set(${time} "" PARENT_SCOPE)
        set(${hash} "" PARENT_SCOPE)
    endif()
endfunction()

# The changelog in the FORMAT (DEBIAN or RPM) of a package's own changelog:
# an entry for each release, signed by MAINTAINER at midnight UTC of the
# release date, with its sections and their items as lists. The newest entry
# is signed at NEWEST_TIME instead (seconds since 1970), where that is given
# and not before its release date, so that a release made later on the day
# of the one before it is dated after it.
function(dice_package_changelog changelog format package maintainer newest_time out)
    dice_changelog_lines("${changelog}" lines)
    if(format STREQUAL "DEBIAN")
        set(section "  * %s:")
        set(item "    - %s")
        set(more "      %s")
    else()
        set(section "- %s:")
        set(item "  - %s")
        set(more "    %s")
    endif()
    set(result "")
    set(trailer "")
    set(in_release FALSE)
    foreach(line IN LISTS lines)
        if(line MATCHES "^## ")
            string(APPEND result "${trailer}")
            set(trailer "")
            set(in_release FALSE)
            if(line MATCHES "${dice_release_heading}")
                set(in_release TRUE)
                set(version "${CMAKE_MATCH_1}")
                dice_date(signed -d "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}" +%s)
                if(result STREQUAL "" AND newest_time MATCHES "^[0-9]+$" AND newest_time GREATER signed)
                    set(signed "${newest_time}")
                endif()
                if(format STREQUAL "DEBIAN")
                    dice_date(stamp -d "@${signed}" -R)
                    string(APPEND result "${package} (${version}) unstable; urgency=medium\n\n")
                    set(trailer "\n -- ${maintainer}  ${stamp}\n\n")
                else()
                    dice_date(stamp -d "@${signed}" "+%a %b %d %Y")
                    string(APPEND result "* ${stamp} ${maintainer} - ${version}-1\n")
                    set(trailer "\n")
                endif()
            endif()
        elseif(NOT in_release OR line STREQUAL "")
            continue()
        elseif(line MATCHES "^### (.*)")
            string(REPLACE "%s" "${CMAKE_MATCH_1}" line "${section}")
            string(APPEND result "${line}\n")
        elseif(line MATCHES "^- (.*)")
            string(REPLACE "%s" "${CMAKE_MATCH_1}" line "${item}")
            string(APPEND result "${line}\n")
        else()
            string(STRIP "${line}" line)
            string(REPLACE "%s" "${line}" line "${more}")
            string(APPEND result "${line}\n")
        endif()
    endforeach()
    string(APPEND result "${trailer}")
    string(REGEX REPLACE "\n\n$" "\n" result "${result}")
    dice_changelog_text("${result}" result)
    set(${out} "${result}" PARENT_SCOPE)
endfunction()
