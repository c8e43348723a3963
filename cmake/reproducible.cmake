# The release build (scripts/package.sh), made so that anyone who builds the
# same commit gets the same bytes: the paths of the source and build folders
# are mapped out of __FILE__ and debug information, and the Windows linker
# writes no time stamp into the executables. Every other time stamp comes
# from SOURCE_DATE_EPOCH, which the release command sets.
add_compile_options(
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/)
if(WIN32)
    add_link_options(-Wl,--no-insert-timestamp)
endif()
