# Writes SITE/sw.js from TEMPLATE: the list of the site's files (the page as
# "./" and FILES, the other files relative to SITE, comma-separated; sorted)
# and a cache name made from their contents.
# cmake -DSITE=... -DFILES=a,b -DTEMPLATE=... -P make_sw.cmake
string(REPLACE "," ";" paths "${FILES}")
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
