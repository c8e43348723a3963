# Header-only libraries for a cross build, from the host's Debian packages
# (libcli11-dev, nlohmann-json3-dev): the headers are the same for every
# target. Only their own folders are put on the include path, never the
# host's /usr/include, whose C library headers would shadow the target's.
# Without the headers the target is left undefined.
function(vora_header_only_for_target target header_folder)
    if(TARGET ${target})
        return()
    endif()
    find_path(folder_parent NAMES ${header_folder} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT folder_parent)
        unset(folder_parent CACHE)
        return()
    endif()
    set(include_root ${CMAKE_BINARY_DIR}/host-headers/${target})
    string(REPLACE "::" "_" include_root ${include_root})
    file(MAKE_DIRECTORY ${include_root})
    file(CREATE_LINK ${folder_parent}/${header_folder} ${include_root}/${header_folder} SYMBOLIC)
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${include_root})
    unset(folder_parent CACHE)
endfunction()
