# Writes the AppStream metainfo from its template. AppStream takes screenshots
# only as web addresses, so the screenshot (docs/screenshot.png) goes in when
# the build is told where it is published, and is left out otherwise.
#
# Used by packaging/CMakeLists.txt, and on its own (as the packaging test does):
#   cmake -DVORA_APP_ID=<id> -DOUTPUT=<file> [-DSCREENSHOT_URL=https://...] -P metainfo.cmake

function(vora_write_metainfo output screenshot_url)
    if(screenshot_url STREQUAL "")
        set(VORA_SCREENSHOTS "")
    elseif(screenshot_url MATCHES "^https://[^ <>&\"]+$")
        string(CONCAT VORA_SCREENSHOTS
            "  <screenshots>\n"
            "    <screenshot type=\"default\">\n"
            "      <caption>The window, with the Starsat brand picked and its menu preview</caption>\n"
            "      <image>${screenshot_url}</image>\n"
            "    </screenshot>\n"
            "  </screenshots>\n")
    else()
        message(FATAL_ERROR "the screenshot's address must be an https URL: '${screenshot_url}'")
    endif()
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/metainfo.xml.in ${output} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    if(NOT OUTPUT OR NOT VORA_APP_ID)
        message(FATAL_ERROR "usage: cmake -DVORA_APP_ID=<id> -DOUTPUT=<file> [-DSCREENSHOT_URL=https://...] -P metainfo.cmake")
    endif()
    vora_write_metainfo("${OUTPUT}" "${SCREENSHOT_URL}")
endif()
