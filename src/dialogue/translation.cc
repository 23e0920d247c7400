#include "dialogue/translation.h"

#ifdef VELUNDRA_NLS
#include <langinfo.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <string>
#endif

namespace velundra {

#ifdef VELUNDRA_NLS

namespace {
constexpr const char* kDomain = "velundra";
}  // namespace

void use_user_language() {
  if (std::setlocale(LC_MESSAGES, "") == nullptr) return;  // no such locale: English
  const char* dir = std::getenv("VELUNDRA_LOCALEDIR");
  bindtextdomain(kDomain, dir != nullptr && *dir != '\0' ? dir : VELUNDRA_LOCALEDIR);
  // gettext converts to the charset of LC_CTYPE, which the program keeps at
  // "C" (the screen converts its own texts): name the user's instead.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const std::string codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, saved.c_str());
    bind_textdomain_codeset(kDomain, codeset.c_str());
  }
}

const char* translate(const char* english) { return dgettext(kDomain, english); }

#else

void use_user_language() {}

const char* translate(const char* english) { return english; }

#endif

}  // namespace velundra
