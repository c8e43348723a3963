# Writes SITE/sw.js from TEMPLATE: the list of the site's files (the page as
# "./" and every file but sw.js itself, sorted) and a cache name made from
# their contents. cmake -DSITE=... -DTEMPLATE=... -P make_sw.cmake
file(GLOB_RECURSE paths RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM paths sw.js)
list(SORT paths)
set(files "'./'")
set(contents "")
foreach(path IN LISTS paths)
    string(APPEND files ", './${path}'")
    file(SHA256 ${SITE}/${path} sum)
    string(APPEND contents "${path} ${sum}\n")
endforeach()
string(SHA256 digest "${contents}")
string(SUBSTRING ${digest} 0 16 hash)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
