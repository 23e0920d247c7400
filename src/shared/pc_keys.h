// The codes a PC keyboard read gives, which every console's keyboard gives
// for the same key: a character code 0 to 255, or 0 and then a scan code for
// a key without one (cursor, editing and function keys, and their Shift,
// Ctrl and Alt forms).
#pragma once

namespace velundra {

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyCtrlZ = 0x1A;
inline constexpr int kKeyDel = 0x7F;  // the DEL character (the erase of most terminals)

// Scan codes, the second code of a key that gives 0 first.
inline constexpr int kScanCtrlAt = 3;  // Ctrl-@ (Ctrl-2, the 0 byte)
inline constexpr int kScanF1 = 59;     // F1 to F10 are 59 to 68
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPgUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPgDn = 81;
inline constexpr int kScanIns = 82;
inline constexpr int kScanDel = 83;
inline constexpr int kScanF11 = 133;
inline constexpr int kScanF12 = 134;
inline constexpr int kScanUnknown = 0;  // a key we do not know: 0 and then 0

}  // namespace velundra
