// The command line's texts (help, the notes of --version, usage errors) in
// the user's language through gettext, where the build has it
// (VELUNDRA_NLS); from the one catalogue compiled in where the build has no
// files to read (VELUNDRA_BUILTIN_CATALOGUE, the web page); as written, in
// English, otherwise. The puzzle's own texts never pass through here: they
// are the same in every locale.
#pragma once

namespace velundra {

// Once, before the first translate(): the messages' locale from the
// environment (LC_ALL, LC_MESSAGES, LANG), the catalogue's folder
// ($VELUNDRA_LOCALEDIR, or where the program is installed) and the charset
// the translated texts are written in, the one the screen uses (its
// iconv name; empty: ASCII). LC_CTYPE is left as it was. The locale is
// loaded by the first translate(), so a run that needs no message never
// reads it.
void use_user_language(const char* codeset);

// The text in the user's language; `english` itself when there is no
// translation.
const char* translate(const char* english);

}  // namespace velundra
