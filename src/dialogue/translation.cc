#include "dialogue/translation.h"

#ifdef VELUNDRA_NLS
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#endif

namespace velundra {

#ifdef VELUNDRA_NLS

namespace {
constexpr const char* kDomain = "velundra";
}  // namespace

void use_user_language(const char* codeset) {
  if (std::setlocale(LC_MESSAGES, "") == nullptr) return;  // no such locale: English
  const char* dir = std::getenv("VELUNDRA_LOCALEDIR");
  bindtextdomain(kDomain, dir != nullptr && *dir != '\0' ? dir : VELUNDRA_LOCALEDIR);
  // gettext would convert to the charset of LC_CTYPE, which the program
  // keeps at "C" (the screen converts its own texts).
  if (codeset != nullptr && *codeset != '\0') bind_textdomain_codeset(kDomain, codeset);
}

const char* translate(const char* english) { return dgettext(kDomain, english); }

#else

void use_user_language(const char* /*codeset*/) {}

const char* translate(const char* english) { return english; }

#endif

}  // namespace velundra
