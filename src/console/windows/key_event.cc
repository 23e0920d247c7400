#include "console/windows/key_event.h"

#include "shared/pc_keys.h"

namespace velundra {

namespace {

// Virtual-key codes as <windows.h> numbers them (keyboard-win32.cc checks
// that they agree).
constexpr std::uint16_t kVkMenu = 0x12;
constexpr std::uint16_t kVkEscape = 0x1B;
constexpr std::uint16_t kVkPrior = 0x21;
constexpr std::uint16_t kVkDown = 0x28;
constexpr std::uint16_t kVkInsert = 0x2D;
constexpr std::uint16_t kVkDelete = 0x2E;
constexpr std::uint16_t kVk2 = 0x32;
constexpr std::uint16_t kVkF1 = 0x70;
constexpr std::uint16_t kVkF12 = 0x7B;

constexpr std::uint32_t kCtrlPressed = 0x0004 | 0x0008;  // RIGHT_ and LEFT_CTRL_PRESSED

// PC scan codes of the keys without a character, in virtual-key order from
// PgUp (0x21) to Down (0x28).
constexpr int kCursorScan[] = {kScanPgUp, kScanPgDn, kScanEnd,   kScanHome,
                               kScanLeft, kScanUp,   kScanRight, kScanDown};

// The scan code of a key without a character code, 0 when it is none of ours.
int scan_code(std::uint16_t vk) {
  if (vk >= kVkPrior && vk <= kVkDown) return kCursorScan[vk - kVkPrior];
  if (vk == kVkInsert) return kScanIns;
  if (vk == kVkDelete) return kScanDel;
  if (vk >= kVkF1 && vk <= kVkF12) {
    const int n = vk - kVkF1;  // 0 for F1
    return n < 10 ? kScanF1 + n : kScanF11 + (n - 10);
  }
  return 0;
}

KeyPress one(int code) {
  KeyPress key;
  key.count = 1;
  key.codes[0] = code;
  return key;
}

KeyPress two(int scan) {
  KeyPress key;
  key.count = 2;
  key.codes[1] = scan;
  return key;
}

KeyPress character(char16_t c) {
  if (c == u'\r' || c == u'\n') return one(kKeyEnter);  // Enter, and Ctrl-J as on a terminal
  // A character beyond one UTF-16 unit comes as two events: the first half
  // is no key, the second gives the character, which is beyond U+00FF.
  if (c >= 0xD800 && c <= 0xDBFF) return {};
  return one(c <= 0xFF ? static_cast<int>(c) : '?');
}

}  // namespace

KeyPress key_press(const ConsoleEvent& e) {
  if (e.kind != ConsoleEventKind::kKey) return {};
  if (!e.key_down) {
    // A character typed as Alt and digits on the keypad arrives with the
    // release of Alt, and only there.
    if (e.virtual_key == kVkMenu && e.character != 0) return character(e.character);
    return {};
  }
  if (const int scan = scan_code(e.virtual_key)) return two(scan);
  // ESC by its key: not every console gives it its character (wine's does not).
  if (e.virtual_key == kVkEscape) return one(kKeyEsc);
  if (e.character != 0) return character(e.character);
  if (e.virtual_key == kVk2 && (e.control_keys & kCtrlPressed) != 0) return two(kScanCtrlAt);
  return {};  // Shift, Ctrl, Alt, the lock keys and the like
}

}  // namespace velundra
