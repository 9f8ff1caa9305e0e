# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# The manual page is dated as the newest release is in CHANGELOG, the first
# under a heading with a date: sets OUT to that date as a page writes it,
# as "December 15, 2026".
function(dice_page_date changelog out)
    file(STRINGS "${changelog}" released REGEX "^## \\[[0-9.]+\\] - [0-9]+-[0-9]+-[0-9]+$")
    if(NOT released MATCHES "^## \\[[0-9.]+\\] - ([0-9]+)-0?([0-9]+)-0?([0-9]+)")
        message(FATAL_ERROR "CHANGELOG.md has no release under a heading ## [VERSION] - YYYY-MM-DD")
    endif()
    set(months January February March April May June July August September October November December)
    math(EXPR month "${CMAKE_MATCH_2} - 1")
    list(GET months ${month} month)
    set(${out} "${month} ${CMAKE_MATCH_3}, ${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
