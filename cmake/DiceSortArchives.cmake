# Run by CPack after it has made each package. CPack puts the entries of a
# tarball or a ZIP in the order in which the file system lists a folder, which
# differs from one file system to the next, so each is made again with its
# entries sorted by name and the modes that the staging script gave them.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.(tar\\.gz|zip)$")
        continue()
    endif()
    set(unpacked "${package}.unpacked")
    file(REMOVE_RECURSE "${unpacked}")
    file(MAKE_DIRECTORY "${unpacked}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${package}"
                    WORKING_DIRECTORY "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
    # Unpacking applies the umask again.
    execute_process(COMMAND find . ( -type d -o -type f -perm /111 ) -exec chmod 0755 {} +
                    WORKING_DIRECTORY "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND find . -type f ! -perm /111 -exec chmod 0644 {} +
                    WORKING_DIRECTORY "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE "${package}")

    if(package MATCHES "\\.tar\\.gz$")
        # The top folder, which CPack leaves out, is made by the unpacking, at
        # the time of packing; every other entry has the time of the sources.
        set(mtime "")
        if(DEFINED ENV{SOURCE_DATE_EPOCH})
            set(mtime "--mtime=@$ENV{SOURCE_DATE_EPOCH}")
        endif()
        file(GLOB top RELATIVE "${unpacked}" "${unpacked}/*")
        execute_process(COMMAND tar --create --file=- --format=gnu --sort=name --owner=root:0
                                    --group=root:0 ${mtime} ${top}
                        COMMAND gzip -9n
                        WORKING_DIRECTORY "${unpacked}" OUTPUT_FILE "${package}" COMMAND_ERROR_IS_FATAL ANY)
    else()
        # A ZIP of the files alone, in name order, as file(GLOB) gives them.
        file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${unpacked}" "${unpacked}/*")
        execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${package}" --format=zip -- ${files}
                        WORKING_DIRECTORY "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
    file(REMOVE_RECURSE "${unpacked}")
endforeach()
