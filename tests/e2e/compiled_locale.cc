/*
 * Runs localedef into a temporary directory and hands out the variables that select the result; a
 * failed mkdtemp or localedef leaves made_ false.
 */
#include "e2e/compiled_locale.h"

#include <stdlib.h>  // mkdtemp

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/child_setup.h"

namespace velundra::e2e {

CompiledLocale::CompiledLocale(const std::string& source, const std::string& charmap)
    : name_(source + "." + charmap) {
  std::string templ =
      (std::filesystem::temp_directory_path() / "velundra-e2e-locale-XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr) return;
  // Set only once the directory exists, so the destructor removes nothing after a failed mkdtemp.
  dir_ = templ;
  // The file takes the name LC_ALL will ask for: en_US with ISO-8859-1 becomes en_US.ISO-8859-1
  // under dir_, where LOCPATH points.
  const std::string command = std::string("localedef ") + program_locale_byte_order() + " -i " +
                              source + " -f " + charmap + " '" + dir_ + "/" + name_ +
                              "' >/dev/null 2>&1";
  made_ = std::system(command.c_str()) == 0;
}

CompiledLocale::~CompiledLocale() {
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

std::vector<std::string> CompiledLocale::environment() const {
  return {"LOCPATH=" + dir_, "LC_ALL=" + name_, "LANG=" + name_};
}

}  // namespace velundra::e2e
