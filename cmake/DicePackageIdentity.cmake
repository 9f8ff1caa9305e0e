# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# A Debian package and an RPM name their maintainer, who is whoever makes
# them, as Debian's own tools name that person: from DEBFULLNAME and DEBEMAIL.
# The release and the package presets ask first, and CPack reads this file
# before it makes each package.

# "NAME <ADDRESS>" from DEBFULLNAME and DEBEMAIL into OUT, or a stop that
# says what is wrong with each.
function(dice_maintainer out)
    set(name "$ENV{DEBFULLNAME}")
    set(address "$ENV{DEBEMAIL}")
    set(wrong "")
    if(name STREQUAL "")
        string(APPEND wrong "\n  DEBFULLNAME is unset or empty: set it to your name.")
    elseif(name MATCHES "[<>\n]")
        string(APPEND wrong "\n  DEBFULLNAME is \"${name}\": a name holds no < > or line end.")
    endif()
    if(address STREQUAL "")
        string(APPEND wrong "\n  DEBEMAIL is unset or empty: set it to your e-mail address.")
    elseif(NOT address MATCHES "^[^ <>@\n]+@[^ <>@.\n]+(\\.[^ <>@.\n]+)+$")
        string(APPEND wrong "\n  DEBEMAIL is \"${address}\", which is no e-mail address: it takes the "
                            "form user@host.domain, without a name or < >.")
    endif()
    if(NOT wrong STREQUAL "")
        message(FATAL_ERROR "The packages name whoever makes them as their maintainer:${wrong}")
    endif()
    set(${out} "${name} <${address}>" PARENT_SCOPE)
endfunction()

if(CPACK_GENERATOR MATCHES "^(DEB|RPM)$")
    dice_maintainer(CPACK_PACKAGE_CONTACT)
    if(CPACK_GENERATOR STREQUAL "RPM")
        string(APPEND CPACK_RPM_SPEC_MORE_DEFINE "\n%define packager ${CPACK_PACKAGE_CONTACT}")
    endif()
endif()
