# The web edition's build (build-web/, configured with emcmake; see
# docs/WEB.md): the engine, the window model and the page's view compiled to
# WebAssembly with Emscripten, and the page's static files beside them. The
# top-level CMakeLists.txt includes this file alone when the compiler is
# Emscripten's.

set(VORA_LINUX_BUILD "" CACHE PATH
    "A Linux build folder of this project, whose make_payload generates the payload and whose tools the page's tests use")
if(NOT VORA_LINUX_BUILD)
    message(FATAL_ERROR "The web build takes the payload from a Linux build: configure with -DVORA_LINUX_BUILD=<its folder>")
endif()
option(VORA_REPRODUCIBLE "Build the same bytes from the same source in any folder (the release, scripts/package.sh)" OFF)
if(VORA_REPRODUCIBLE)
    include(cmake/reproducible.cmake)
endif()

# Emscripten's linker runs its JavaScript tools on node, which need Debian's
# node modules (acorn, /usr/share/nodejs): a node that is not Debian's does
# not look there by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

add_compile_options(-Wall -Wextra)
# The engine reports every failure as an exception, which the window model
# catches: Emscripten leaves catching out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

include(CTest)
add_subdirectory(platform)
add_subdirectory(conversion)
add_subdirectory(resources)
add_subdirectory(window)
add_subdirectory(web)
