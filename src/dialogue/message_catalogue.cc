/*
 * Looks up translations by binary search in the catalogue's own bytes, copying nothing. The
 * constructor accepts the header only if both tables fit; otherwise count_ stays 0 and find()
 * returns null without reading a word. Each text's bounds are checked when it is asked for.
 */
#include "dialogue/message_catalogue.h"

#include <cstring>

namespace velundra {

namespace {
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::size_t kHeaderBytes = 20;  // magic, revision, count, the two tables' offsets
constexpr std::size_t kEntryBytes = 8;    // a text's length and offset
}  // namespace

MessageCatalogue::MessageCatalogue(std::span<const unsigned char> mo) : mo_(mo) {
  if (mo_.size() < kHeaderBytes || word(0) != kMagic) return;
  // Held in 64 bits so that the sums below cannot wrap: 0x20000000 entries of 8 bytes would come
  // to 0 in 32 bits and pass.
  const std::uint64_t count = word(8);
  const std::uint64_t originals = word(12);
  const std::uint64_t translations = word(16);
  const std::uint64_t table_bytes = count * kEntryBytes;
  if (originals + table_bytes > mo_.size() || translations + table_bytes > mo_.size()) return;
  count_ = static_cast<std::uint32_t>(count);
  originals_ = static_cast<std::uint32_t>(originals);
  translations_ = static_cast<std::uint32_t>(translations);
}

// Low byte first, whatever the machine's own order. The caller must know that at + 3 lies inside
// mo_.
std::uint32_t MessageCatalogue::word(std::size_t at) const {
  return static_cast<std::uint32_t>(mo_[at]) | static_cast<std::uint32_t>(mo_[at + 1]) << 8 |
         static_cast<std::uint32_t>(mo_[at + 2]) << 16 |
         static_cast<std::uint32_t>(mo_[at + 3]) << 24;
}

const char* MessageCatalogue::text(std::uint32_t table, std::uint32_t index) const {
  const std::size_t entry = table + static_cast<std::size_t>(index) * kEntryBytes;
  const std::uint64_t length = word(entry);
  // A text of length 5 at offset 100 needs at least 106 bytes, its terminator included.
  const std::uint64_t offset = word(entry + 4);
  // The terminator msgfmt writes after each text is part of it here.
  if (offset + length >= mo_.size() || mo_[offset + length] != '\0') return nullptr;
  return reinterpret_cast<const char*>(mo_.data() + offset);
}

const char* MessageCatalogue::find(const char* english) const {
  // msgfmt sorts the originals by their bytes.
  std::uint32_t low = 0, high = count_;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    const char* original = text(originals_, middle);
    // Without this original there is no telling which half to keep, so the search ends.
    if (original == nullptr) return nullptr;
    const int order = std::strcmp(english, original);
    if (order == 0) return text(translations_, middle);
    if (order < 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return nullptr;
}

}  // namespace velundra
