# A Debian package and a tarball of what the install rules install.
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME dice)
set(CPACK_PACKAGE_VENDOR "The dice developers")
set(CPACK_PACKAGE_CONTACT "The dice developers <dice@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Prints die rolls as drawn, sorted with qsort, and where bsearch finds a six.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian keeps its manual pages gzip-compressed.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/compress_man_pages.cmake")
include(CPack)
