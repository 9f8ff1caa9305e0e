# SPDX-FileCopyrightText: 2026 The dice developers
# SPDX-License-Identifier: MIT
# Run by CPack after it has made each package. CPack puts the entries of a
# tarball or a ZIP in the order in which the file system lists a folder, which
# differs from one file system to the next, so each is made again, with its
# entries sorted by name, from the staging tree that it was made of, as the
# staging script left it.
get_filename_component(top "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" NAME)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.tar\\.gz$")
        execute_process(COMMAND tar --create --file=- --format=gnu --sort=name --owner=root:0
                                    --group=root:0 "${top}"
                        COMMAND gzip -9n
                        WORKING_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}" OUTPUT_FILE "${package}"
                        COMMAND_ERROR_IS_FATAL ANY)
    elseif(package MATCHES "\\.zip$")
        # The files alone, in name order, as file(GLOB) gives them.
        file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${CPACK_TOPLEVEL_DIRECTORY}"
             "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
        file(REMOVE "${package}")
        execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${package}" --format=zip -- ${files}
                        WORKING_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
