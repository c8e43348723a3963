# The exploit mitigations that every program of ours carries, in the
# release and in the everyday builds alike: the programs read images that
# users pass around, so a future slip in a parser should not become an
# exploit. tests/hardening/ checks each shipped program for them.
#
# Linux (GCC or Clang): Debian's hardening=+all. The flags come from
# dpkg-buildflags where it is installed (package dpkg-dev), so that they
# follow what Debian builds its own packages with; where it is not, from the
# same set written out below. PIE is the compiler's own default on Debian,
# as dpkg-buildflags counts on too.
# Windows (MinGW-w64): the stack protector, with libssp linked into the
# executable (the toolchain file links statically), _FORTIFY_SOURCE, which
# this MinGW-w64 supports (its string.h, stdio.h and io.h check through
# libssp), and the linker's ASLR and DEP settings written out, for 64- and
# 32-bit Windows.
# Any other target (the page built with Emscripten) or compiler gets none
# of these.
#
# Everywhere, every warning about a format string and its arguments is an
# error, not only the one about a format that is no literal.
#
# _FORTIFY_SOURCE only works with optimization (the C library warns of it
# in every file otherwise), so a Debug build goes without it. The build under
# the sanitizers goes without it too: their runtimes do not intercept the
# checked *_chk variants, so fortified calls would escape AddressSanitizer.

# tests/hardening/ reads every file's flags from compile_commands.json.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(vora_hardening_fallback_cpp -D_FORTIFY_SOURCE=2)
set(vora_hardening_fallback_cxx -fstack-protector-strong -Wformat -Werror=format-security)
set(vora_hardening_fallback_link -Wl,-z,relro -Wl,-z,now)

# vora_dpkg_hardening(VARIABLE OUT): the flags dpkg-buildflags adds to
# VARIABLE (CPPFLAGS, CXXFLAGS, LDFLAGS) for hardening=+all, that is those it
# gives with all hardening and not without: its -g -O2 and path maps are the
# build type's and the release's business here. It runs with nothing of the
# caller's environment but PATH, so that a DEB_* setting or a user's
# buildflags.conf cannot change the release's flags.
function(vora_dpkg_hardening variable out)
    foreach(hardening IN ITEMS +all -all)
        execute_process(
            COMMAND env -i PATH=$ENV{PATH} LC_ALL=C DEB_BUILD_MAINT_OPTIONS=hardening=${hardening}
                ${VORA_DPKG_BUILDFLAGS} --get ${variable}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
        if(NOT status EQUAL 0)
            set(${out} "" PARENT_SCOPE)
            return()
        endif()
        separate_arguments(flags_${hardening} UNIX_COMMAND "${flags}")
    endforeach()
    list(REMOVE_ITEM flags_+all ${flags_-all})
    set(${out} ${flags_+all} PARENT_SCOPE)
endfunction()

set(vora_cxx $<COMPILE_LANGUAGE:CXX>)
set(vora_optimized $<NOT:$<CONFIG:Debug>>)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    find_program(VORA_DPKG_BUILDFLAGS dpkg-buildflags)
    if(VORA_DPKG_BUILDFLAGS)
        vora_dpkg_hardening(CPPFLAGS cpp)
        vora_dpkg_hardening(CXXFLAGS cxx)
        vora_dpkg_hardening(LDFLAGS link)
    endif()
    if(cxx AND link)
        set(source "dpkg-buildflags, hardening=+all")
    else()
        set(cpp ${vora_hardening_fallback_cpp})
        set(cxx ${vora_hardening_fallback_cxx})
        set(link ${vora_hardening_fallback_link})
        set(source "no dpkg-buildflags (or it failed); Debian's hardening=+all as written in cmake/hardening.cmake")
    endif()
    include(CheckCXXSourceCompiles)
    check_cxx_source_compiles("#ifndef __PIE__\n#error not PIE\n#endif\nint main() {}" VORA_COMPILER_MAKES_PIE)
    if(NOT VORA_COMPILER_MAKES_PIE)
        # A compiler that does not make PIE by default: CMake's own flags.
        include(CheckPIESupported)
        check_pie_supported()
        set(CMAKE_POSITION_INDEPENDENT_CODE ON)
        string(APPEND source "; PIE by CMake, the compiler does not make it by default")
    endif()
elseif(WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    set(cpp -D_FORTIFY_SOURCE=2)
    set(cxx -fstack-protector-strong -Wformat -Werror=format-security)
    # The driver links libssp for the stack protector and the fortified calls.
    set(link -fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        # ASLR over the whole 64-bit address space.
        list(APPEND link -Wl,--high-entropy-va)
    else()
        # 32-bit: addresses above 2 GiB (all 4 GiB under 64-bit Windows).
        # GNU ld writes no SafeSEH table of handlers; the programs register
        # no SEH handler (GCC's i686 code unwinds with DWARF tables), so they
        # say so (NO_SEH) and Windows calls none from them.
        list(APPEND link -Wl,--large-address-aware -Wl,--no-seh)
    endif()
    set(source "MinGW-w64, as written in cmake/hardening.cmake")
else()
    message(STATUS "Hardening: none for ${CMAKE_SYSTEM_NAME} with ${CMAKE_CXX_COMPILER_ID}")
    return()
endif()

set(added)
set(added_text)
foreach(flag IN LISTS cpp)
    set(text ${flag})
    if(flag MATCHES "^-D_FORTIFY_SOURCE")
        if(VORA_SANITIZE)
            # Nor from the compiler's own defaults, as some distributions' have it.
            set(flag -U_FORTIFY_SOURCE)
            set(text ${flag})
        else()
            set(flag $<${vora_optimized}:${flag}>)
            string(APPEND text " (not in Debug)")
        endif()
    endif()
    list(APPEND added ${flag})
    list(APPEND added_text ${text})
endforeach()
list(APPEND added ${cxx} -Werror=format)
list(APPEND added_text ${cxx} -Werror=format)
foreach(flag IN LISTS added)
    add_compile_options($<${vora_cxx}:${flag}>)
endforeach()
add_link_options(${link})
list(JOIN added_text " " added_text)
list(JOIN link " " link_text)
message(STATUS "Hardening (${source}): ${added_text}; linking with ${link_text}")
