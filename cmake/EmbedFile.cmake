# cmake -DINPUT=FILE -DOUTPUT=FILE.cc -P EmbedFile.cmake: FILE's bytes as the
# body of velundra::builtin_catalogue() (dialogue/message_catalogue.h).
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
  "// Made by cmake/EmbedFile.cmake from the catalogue msgfmt compiled.\n"
  "#include \"dialogue/message_catalogue.h\"\n\n"
  "namespace velundra {\n\n"
  "namespace {\nconstexpr unsigned char kCatalogue[] = {\n  ${bytes}\n};\n}  // namespace\n\n"
  "std::span<const unsigned char> builtin_catalogue() { return kCatalogue; }\n\n"
  "}  // namespace velundra\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
