#include "dialogue/translation.h"

#ifdef VELUNDRA_NLS
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#elif defined(VELUNDRA_BUILTIN_CATALOGUE)
#include "dialogue/message_catalogue.h"
#endif

namespace velundra {

#ifdef VELUNDRA_NLS

namespace {
constexpr const char* kDomain = "velundra";

// The charset asked for, kept until a text is first translated: a run that
// prints no help and no error never loads the messages' locale.
char wanted_codeset[64];
bool bound = false;

void bind_catalogue() {
  bound = true;
  if (std::setlocale(LC_MESSAGES, "") == nullptr) return;  // no such locale: English
  const char* dir = std::getenv("VELUNDRA_LOCALEDIR");
  bindtextdomain(kDomain, dir != nullptr && *dir != '\0' ? dir : VELUNDRA_LOCALEDIR);
  // gettext would convert to the charset of LC_CTYPE, which the program
  // keeps at "C" (the screen converts its own texts).
  if (wanted_codeset[0] != '\0') bind_textdomain_codeset(kDomain, wanted_codeset);
}
}  // namespace

void use_user_language(const char* codeset) {
  const std::size_t n = codeset == nullptr ? 0 : std::strlen(codeset);
  // A name too long for any charset is taken as none: the texts in ASCII.
  if (n > 0 && n < sizeof wanted_codeset) {
    std::memcpy(wanted_codeset, codeset, n + 1);
  } else {
    wanted_codeset[0] = '\0';
  }
  bound = false;
}

const char* translate(const char* english) {
  if (!bound) bind_catalogue();
  return dgettext(kDomain, english);
}

#elif defined(VELUNDRA_BUILTIN_CATALOGUE)

// One language, compiled in, whatever the user's: the page's, in UTF-8.
void use_user_language(const char* /*codeset*/) {}

const char* translate(const char* english) {
  static const MessageCatalogue catalogue(builtin_catalogue());
  const char* translated = catalogue.find(english);
  return translated != nullptr ? translated : english;
}

#else

void use_user_language(const char* /*codeset*/) {}

const char* translate(const char* english) { return english; }

#endif

}  // namespace velundra
