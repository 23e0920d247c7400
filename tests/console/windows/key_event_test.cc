/*
 * Runs a table of console events through key_press() and compares the codes each one gives. Small
 * builders make the events: down() fills in a key press, and up() and other() change one field of
 * it. A row with an empty list expects no key at all. Each event is converted by itself, so no row
 * depends on the one before.
 */
#include "console/windows/key_event.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/param_name.h"

namespace velundra {
namespace {

using testing::PrintTo;

// The braces hold two pointers, which cannot be a list of ints, so the vector copies the range
// between them; a count of 0 gives an empty vector.
std::vector<int> codes(const KeyPress& k) { return {k.codes, k.codes + k.count}; }

// The kind stays at the default of ConsoleEvent, which the rows built here rely on to be taken as
// key events.
ConsoleEvent down(std::uint16_t vk, char16_t ch = 0, std::uint32_t control = 0) {
  ConsoleEvent e;
  e.key_down = true;
  e.virtual_key = vk;
  e.character = ch;
  e.control_keys = control;
  return e;
}

// The character is kept on a release because one release does give a key: that of Alt after a
// character typed by its number.
ConsoleEvent up(std::uint16_t vk, char16_t ch = 0) {
  ConsoleEvent e = down(vk, ch);
  e.key_down = false;
  return e;
}

// With key_down set and a letter in place, the kind alone tells that this is no key; code that
// read the other fields first would give 'a'.
ConsoleEvent other(ConsoleEventKind kind) {
  ConsoleEvent e = down(0x41, u'a');  // fields a stale union might leave behind
  e.kind = kind;
  return e;
}

// Single bits with the values of the Windows console's control key state, joined with |: kEnhanced
// | kShift is 0x0110.
constexpr std::uint32_t kEnhanced = 0x0100, kShift = 0x0010, kLeftCtrl = 0x0008;
constexpr std::uint32_t kLeftAlt = 0x0002, kNumLock = 0x0020;

struct EventCase {
  const char* name;
  ConsoleEvent event;
  std::vector<int> codes;
};

// Virtual-key codes and characters as a Windows console reports them.
const EventCase kCases[] = {
    // Characters: one code, the same as on a UTF-8 terminal.
    {"letter", down(0x41, u'a'), {'a'}},
    {"capital", down(0x41, u'A', kShift), {'A'}},
    {"digit", down(0x37, u'7'), {'7'}},
    {"keypad digit with NumLock", down(0x67, u'7', kNumLock), {'7'}},
    {"blank", down(0x20, u' '), {' '}},
    {"Latin-1 letter", down(0xDE, u'\u00E7'), {0xE7}},
    {"Turkish dotless i beyond Latin-1", down(0x49, u'\u0131'), {'?'}},
    {"Turkish s with cedilla", down(0xBA, u'\u015F'), {'?'}},
    {"a character without a key, as wine gives it", down(0, u'\u00FC'), {0xFC}},
    {"AltGr character", down(0x51, u'@', 0x0001 | kLeftCtrl), {'@'}},
    {"Alt and a letter stays the letter", down(0x58, u'x', kLeftAlt), {'x'}},
    {"Ctrl-A", down(0x41, u'\x01', kLeftCtrl), {1}},
    {"Backspace", down(0x08, u'\b'), {8}},
    {"Tab", down(0x09, u'\t'), {9}},
    {"ESC at once", down(0x1B, u'\x1b'), {27}},
    {"ESC without its character, as wine gives it", down(0x1B), {27}},
    {"Alt and ESC", down(0x1B, u'\x1b', kLeftAlt), {27}},
    {"Enter", down(0x0D, u'\r'), {13}},
    {"keypad Enter", down(0x0D, u'\r', kEnhanced), {13}},
    {"Ctrl-J is Enter as on a terminal", down(0x4A, u'\n', kLeftCtrl), {13}},
    {"Ctrl-2, the 0 character", down(0x32, 0, kLeftCtrl), {0, 3}},
    {"first half of a pair", down(0, u'\xD83D'), {}},
    {"second half of a pair", down(0, u'\xDE00'), {'?'}},
    // Cursor, editing and function keys: 0 and the PC scan code.
    {"Up", down(0x26, 0, kEnhanced), {0, 72}},
    {"Down", down(0x28, 0, kEnhanced), {0, 80}},
    {"Left", down(0x25, 0, kEnhanced), {0, 75}},
    {"Right", down(0x27, 0, kEnhanced), {0, 77}},
    {"Home", down(0x24, 0, kEnhanced), {0, 71}},
    {"End", down(0x23, 0, kEnhanced), {0, 79}},
    {"PgUp", down(0x21, 0, kEnhanced), {0, 73}},
    {"PgDn", down(0x22, 0, kEnhanced), {0, 81}},
    {"Ins", down(0x2D, 0, kEnhanced), {0, 82}},
    {"Del", down(0x2E, 0, kEnhanced), {0, 83}},
    {"keypad Up without NumLock", down(0x26), {0, 72}},
    {"Shift and Up", down(0x26, 0, kEnhanced | kShift), {0, 72}},
    {"F1", down(0x70), {0, 59}},
    {"F5", down(0x74), {0, 63}},
    {"F10", down(0x79), {0, 68}},
    {"F11", down(0x7A), {0, 133}},
    {"F12", down(0x7B), {0, 134}},
    // Never a key.
    {"release of a letter", up(0x41, u'a'), {}},
    {"release of Up", up(0x26), {}},
    {"release of ESC", up(0x1B, u'\x1b'), {}},
    {"Shift alone", down(0x10, 0, kShift), {}},
    {"Ctrl alone", down(0x11, 0, kLeftCtrl), {}},
    {"Alt alone", down(0x12, 0, kLeftAlt), {}},
    {"CapsLock", down(0x14), {}},
    {"NumLock", down(0x90), {}},
    {"F13", down(0x7C), {}},
    {"keypad 5 without NumLock", down(0x0C), {}},
    {"Ctrl and a digit other than 2", down(0x33, 0, kLeftCtrl), {}},
    {"mouse", other(ConsoleEventKind::kMouse), {}},
    {"window size", other(ConsoleEventKind::kWindowSize), {}},
    {"menu", other(ConsoleEventKind::kMenu), {}},
    {"focus", other(ConsoleEventKind::kFocus), {}},
    // A character typed as Alt and keypad digits comes with Alt's release.
    {"Alt release with a character", up(0x12, u'\u00E7'), {0xE7}},
};

class KeyEventTest : public ::testing::TestWithParam<EventCase> {};

// A surrogate pair comes as two events: the first half gives nothing and the second '?', so the
// whole character is one key, as it is for other characters beyond 0xFF.
TEST_P(KeyEventTest, GivesThePcCodes) {
  EXPECT_EQ(codes(key_press(GetParam().event)), GetParam().codes);
}

// GoogleTest takes only letters, digits and underscores in a test's name, and the rows' names have
// blanks and commas, so the suite passes a name generator of its own.
INSTANTIATE_TEST_SUITE_P(Table, KeyEventTest, ::testing::ValuesIn(kCases), testing::ParamName());

}  // namespace
}  // namespace velundra
