// A locale the system may not have generated, compiled for one test run.
#pragma once

#include <string>
#include <vector>

namespace velundra::e2e {

// The locale of `source` (tr_TR, en_US) in `charmap`, compiled by localedef
// into a directory of its own, in the program's byte order, and removed
// afterwards.
class CompiledLocale {
 public:
  CompiledLocale(const std::string& source, const std::string& charmap);
  ~CompiledLocale();
  CompiledLocale(const CompiledLocale&) = delete;
  CompiledLocale& operator=(const CompiledLocale&) = delete;

  bool made() const { return made_; }
  // The program's environment under it: LOCPATH, LC_ALL and LANG.
  std::vector<std::string> environment() const;

 private:
  std::string name_;
  std::string dir_;
  bool made_ = false;
};

}  // namespace velundra::e2e
