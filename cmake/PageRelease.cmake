# cmake -DPAGE_DIR=DIR -DFILES="a;b" -DINPUT=sw.js -DOUTPUT=FILE -P PageRelease.cmake:
# the service worker of the release in DIR: the SHA-256 of each of FILES,
# and the release's name, the start of the digest of all of them, so that
# any change in any file makes a new worker.
set(entries "")
set(all "")
foreach(file ${FILES})
  file(SHA256 ${PAGE_DIR}/${file} digest)
  list(APPEND entries "\"${file}\":\"${digest}\"")
  string(APPEND all "${file} ${digest}\n")
endforeach()
list(JOIN entries "," joined)
string(SHA256 release "${all}")
string(SUBSTRING ${release} 0 16 VELUNDRA_RELEASE)
set(VELUNDRA_RELEASE_FILES "{${joined}}")
configure_file(${INPUT} ${OUTPUT} @ONLY)
