# Writes the site's service worker from web/sw.js: the list of the site's files and a digest of them
# go into it, so the worker changes, and browsers fetch the page anew, exactly when a file changed.
# usage: cmake -DSITE=<site folder> -DSOURCE=<web/sw.js> -P write_service_worker.cmake
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 MIRA_SITE_VERSION "${digests}")
string(SUBSTRING ${MIRA_SITE_VERSION} 0 16 MIRA_SITE_VERSION)
list(JOIN files "," MIRA_SITE_FILES)
configure_file(${SOURCE} ${SITE}/sw.js @ONLY)
