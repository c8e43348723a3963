# The version, the application id and the title in every file that carries
# them, as the build wrote them (the Windows manifest, the desktop entry, the
# metainfo) or as they are committed (the manual pages, the catalogues'
# headers), against their homes: the project's version and VORA_APP_ID in the
# top CMakeLists.txt, the title in window/ApplicationTitle.h.
#   cmake -DVERSION=<x.y> -DAPP_ID=<id> -DTITLE_HEADER=<ApplicationTitle.h> -DMANIFEST=<file>
#         -DDESKTOP_ENTRY=<file> -DMETAINFO=<file> -DMAN_PAGES=<a;b> -DCATALOGUES=<a;b> -P identity_test.cmake

file(STRINGS "${TITLE_HEADER}" title_line REGEX "^#define VORA_APPLICATION_TITLE \"")
string(REGEX REPLACE "^#define VORA_APPLICATION_TITLE \"(.*)\"$" "\\1" title "${title_line}")
if(title STREQUAL "" OR title STREQUAL title_line)
    message(FATAL_ERROR "FAIL: no title in ${TITLE_HEADER}")
endif()
string(REPLACE "." ";" numbers "${VERSION}")
list(GET numbers 0 major)
list(GET numbers 1 minor)

set(failures 0)
# expect(FILE TEXT): FILE holds TEXT, word for word.
function(expect file text)
    file(READ "${file}" content)
    string(FIND "${content}" "${text}" at)
    if(at EQUAL -1)
        message(SEND_ERROR "FAIL: ${file} does not say: ${text}")
    else()
        message(STATUS "ok: ${file}: ${text}")
    endif()
endfunction()

expect("${MANIFEST}" "name=\"${APP_ID}\" version=\"${major}.${minor}.0.0\"")
expect("${MANIFEST}" "<description>${title}</description>")
expect("${DESKTOP_ENTRY}" "\nIcon=${APP_ID}\n")
expect("${METAINFO}" "<id>${APP_ID}</id>")
expect("${METAINFO}" ">${APP_ID}.desktop</launchable>")
foreach(page IN LISTS MAN_PAGES)
    expect("${page}" "\"vora_gui ${VERSION}\" \"User Commands\"")
endforeach()
foreach(catalogue IN LISTS CATALOGUES)
    expect("${catalogue}" "\"Project-Id-Version: vora_gui ${VERSION}\\n\"")
endforeach()
