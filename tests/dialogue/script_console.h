// The shared FakeConsole with the click and the switch to key mode marked in
// its output, so a test sees where they happen, and an optional typed input
// read by the real number reader.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "console/number_reader.h"
#include "console/string_source.h"
#include "shared/state.h"
#include "support/fake_console.h"

namespace velundra::testing {

class ScriptConsole : public FakeConsole {
 public:
  void sound(int hz) override {
    FakeConsole::sound(hz);
    out += "<tik>";
  }
  void end_entry() override { out += "<entry over>"; }

  // From now on numbers are read from this text, as typed on standard input.
  void type(std::string text) {
    source_ = std::make_unique<StringSource>(std::move(text));
    reader_ = std::make_unique<NumberReader>(*source_);
  }
  ReadResult read_number(std::int32_t& value) override {
    ++reads;
    if (reader_) return reader_->read(value);
    return FakeConsole::read_number(value);
  }

  int reads = 0;

 private:
  std::unique_ptr<StringSource> source_;
  std::unique_ptr<NumberReader> reader_;
};

using ScriptScope = BasicConsoleScope<ScriptConsole>;

}  // namespace velundra::testing
