# cmake -DINPUT=FILE.js -DOUTPUT=FILE.js -P StripComments.cmake: the script
# without its comments, as the page ships it (its line comments, whole lines
# and those after code that follow a blank; no string of the page's scripts
# holds " // ").
file(READ ${INPUT} text)
string(REGEX REPLACE "\n[ ]*//[^\n]*" "" text "\n${text}")
string(REGEX REPLACE "[ ]+// [^\n]*" "" text "${text}")
string(REGEX REPLACE "^\n" "" text "${text}")
file(WRITE ${OUTPUT} "${text}")
