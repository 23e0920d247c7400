/*
 * Cuts byte streams into pieces with first_screen_piece() and compares them, written out as short
 * words, with the expected line. Each call sees only the bytes still left, so a piece's length
 * decides where the next one starts.
 */
#include "console/windows/screen_sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velundra {
namespace {

// The pieces of a stream, one letter or word each, with the text in brackets.
std::string pieces(std::string_view bytes) {
  std::string out;
  while (!bytes.empty()) {
    const ScreenPiece p = first_screen_piece(bytes);
    switch (p.op) {
      case ScreenOp::kText:
        out += "[" + std::string(bytes.substr(0, p.length)) + "]";
        break;
      case ScreenOp::kClear:
        out += "clear ";
        break;
      case ScreenOp::kMoveTo:
        out += "to " + std::to_string(p.row) + "," + std::to_string(p.column) + " ";
        break;
      case ScreenOp::kDeleteLine:
        out += "del ";
        break;
      case ScreenOp::kIgnored:
        out += "ignored ";
        break;
    }
    // Without this stop a piece of length 0 would leave the bytes as they are and the loop would
    // never end.
    if (p.length == 0) {
      ADD_FAILURE() << "a piece of no bytes";
      break;
    }
    bytes.remove_prefix(p.length);
  }
  return out;
}

TEST(ScreenSequences, WhatTheScreenWritesForTheEntry) {
  EXPECT_EQ(pieces("\x1b[2J\x1b[HVelundra\n\x1b[4;1H\x1b[MUlaşılması:"),
            "clear to 1,1 [Velundra\n]to 4,1 del [Ulaşılması:]");
}

TEST(ScreenSequences, PositionsAndTheirDefaults) {
  // A position left out or given as 0 counts as 1: "[;5H" is row 1, column 5.
  EXPECT_EQ(pieces("\x1b[25;80H\x1b[7H\x1b[;5H\x1b[0;0H"), "to 25,80 to 7,1 to 1,5 to 1,1 ");
}

TEST(ScreenSequences, OtherSequencesAndStrayEscapesAreDropped) {
  EXPECT_EQ(pieces("a\x1b[1mb\x1b[2Mc\x1b[1Jd\x1b(Be\x1b"),
            "[a]ignored [b]ignored [c]ignored [d]ignored [(Be]ignored ");
  // The x ends the sequence as its final byte, so "9H" after it is plain text.
  EXPECT_EQ(pieces("\x1b[5;x9H"), "ignored [9H]");
  EXPECT_EQ(pieces("\x1b[ H"), "ignored ");
}

TEST(ScreenSequences, ACutOffSequenceIsTakenWhole) {
  EXPECT_EQ(pieces("x\x1b[12;3"), "[x]ignored ");
}

}  // namespace
}  // namespace velundra
