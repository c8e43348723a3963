# The documents installed with the programs: the manual pages, and the
# copyright file and changelog that a Debian package carries, all made at
# build time from their sources (LICENSE, changelog.in, man/*.1) and
# compressed as Debian wants them (gzip -9n: no name, no time stamp).

find_program(GZIP_PROGRAM gzip REQUIRED)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/vora-gui)
set(documents_bin ${CMAKE_CURRENT_BINARY_DIR}/documents)
file(MAKE_DIRECTORY ${documents_bin})

# The copyright file in Debian's machine-readable format, with the licence
# text of LICENSE after its copyright line.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set(holder "")
set(body "")
foreach(line IN LISTS license_lines)
    if(line MATCHES "^Copyright \\(c\\) (.+)$")
        set(holder "${CMAKE_MATCH_1}")
    elseif(NOT holder STREQUAL "")
        if(line STREQUAL "")
            string(APPEND body " .\n")
        else()
            string(APPEND body " ${line}\n")
        endif()
    endif()
endforeach()
string(REGEX REPLACE "^( \\.\n)+" "" body "${body}")
file(CONFIGURE OUTPUT ${documents_bin}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: vora_gui

Files: *
Copyright: ${holder}
License: BSD-2-Clause
${body}" @ONLY)
install(FILES ${documents_bin}/copyright DESTINATION ${doc_dir})

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/changelog.in ${documents_bin}/changelog @ONLY)

# name: the file to compress (in documents_bin); source: where it comes from.
set(compressed "")
foreach(page vora_gui.1 vora_brand.1 changelog)
    if(page STREQUAL "changelog")
        set(source ${documents_bin}/changelog)
    else()
        set(source ${CMAKE_CURRENT_SOURCE_DIR}/man/${page})
    endif()
    add_custom_command(OUTPUT ${documents_bin}/${page}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${documents_bin}/${page}.tmp
        COMMAND ${GZIP_PROGRAM} -9nf ${documents_bin}/${page}.tmp
        COMMAND ${CMAKE_COMMAND} -E rename ${documents_bin}/${page}.tmp.gz ${documents_bin}/${page}.gz
        DEPENDS ${source}
        VERBATIM)
    list(APPEND compressed ${documents_bin}/${page}.gz)
endforeach()
add_custom_target(vora_documents ALL DEPENDS ${compressed})
install(FILES ${documents_bin}/vora_gui.1.gz ${documents_bin}/vora_brand.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${documents_bin}/changelog.gz DESTINATION ${doc_dir})
