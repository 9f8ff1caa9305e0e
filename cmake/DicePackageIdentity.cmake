# Read by CPack before it makes each package. A Debian package and an RPM
# name their maintainer, who is whoever makes them, as Debian's own tools
# name that person: from DEBFULLNAME and DEBEMAIL.
if(CPACK_GENERATOR MATCHES "^(DEB|RPM)$")
    if("$ENV{DEBFULLNAME}" STREQUAL "" OR NOT "$ENV{DEBEMAIL}" MATCHES "^[^ <>@]+@[^ <>@]+$")
        message(FATAL_ERROR "The ${CPACK_GENERATOR} package names its maintainer: set DEBFULLNAME to "
                            "your name and DEBEMAIL to your e-mail address.")
    endif()
    set(CPACK_PACKAGE_CONTACT "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    if(CPACK_GENERATOR STREQUAL "RPM")
        string(APPEND CPACK_RPM_SPEC_MORE_DEFINE "\n%define packager ${CPACK_PACKAGE_CONTACT}")
    endif()
endif()
