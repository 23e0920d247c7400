# cmake -DINPUT=index.html -DHREF=NAME.css -DSTYLE=FILE.css -DOUTPUT=FILE -P InlineStyle.cmake:
# the page with the style of FILE.css in place of its link to NAME.css, so
# that no style sheet has to load before the page shows.
file(READ ${INPUT} page)
file(READ ${STYLE} style)
string(STRIP "${style}" style)
set(link "<link rel=\"stylesheet\" href=\"${HREF}\">")
string(FIND "${page}" "${link}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${INPUT} has no ${link}")
endif()
string(REPLACE "${link}" "<style>${style}</style>" page "${page}")
file(WRITE ${OUTPUT} "${page}")
