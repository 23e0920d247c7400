// A compiled message catalogue (the .mo file msgfmt writes) read in memory,
// for a program with no files to load one from: the web page carries its
// language's catalogue compiled in. Only the little-endian form that msgfmt
// writes on every system we build on is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velundra {

class MessageCatalogue {
 public:
  // `mo` lives as long as the catalogue. Anything that is no whole catalogue
  // (too short, another magic number, a table or text beyond its end, a
  // text without its terminator) holds no message.
  explicit MessageCatalogue(std::span<const unsigned char> mo);

  // The translation of `english`, or null where there is none.
  const char* find(const char* english) const;

 private:
  // The text that entry `index` of the table at `table` names, or null.
  const char* text(std::uint32_t table, std::uint32_t index) const;
  std::uint32_t word(std::size_t at) const;

  std::span<const unsigned char> mo_;
  std::uint32_t count_ = 0;  // 0 for a catalogue refused
  std::uint32_t originals_ = 0;
  std::uint32_t translations_ = 0;
};

// The catalogue the build compiled in (builtin_catalogue.cc, made from po/),
// where it has one.
std::span<const unsigned char> builtin_catalogue();

}  // namespace velundra
