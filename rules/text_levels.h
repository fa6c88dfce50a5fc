// Levels in the box-pushing genre's common text format: '#' wall, '@' player, '$' block, '.'
// target, '*' block on target, '+' player on target, ' ' (or '-', '_') floor, and this game's own
// '^' for a hole. A file holds many levels separated by blank lines; ';' starts a comment. Files
// in the wild add prose before the first level, "Title:" and "Author:" lines after each level and
// Windows line ends; all are read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stage.h"

namespace Rules {

struct TextLevel {
  // Its "Title:" line, else the comment or text line just above the level, else "".
  std::string Title;
  std::string Author;             // its "Author:" line, or ""
  std::vector<std::string> Rows;  // the level as written
  // Whether the level becomes a stage; when not, Why says what stops it.
  bool Playable = false;
  std::string Why;
  // The stage as this game's cell code ('0' floor, '1' wall, '2' target, '4' hole, '5' block,
  // '7' block on target), 500 cells column by column, and the player's start.
  std::string Cells;
  int PlayerX = 0, PlayerY = 0;
  // The stage as the one decoder made it from Cells, with the player on the start.
  Stage Board;
};

// Every level of a file, in order. A level fits when it is at most 25 x 20 with exactly one
// player, four blocks and four targets; it is placed in the middle of the board, floor outside
// its walls becomes wall, and the stage decoder checks it with its own start.
std::vector<TextLevel> ParseTextLevels(const std::string& text);

// One stage as text: 20 rows of the whole board, trailing floor trimmed, each ending in '\n'.
std::string EncodeTextLevel(const std::string& cells, int playerX, int playerY);

// A 64-bit FNV-1a hash of a file's bytes: its records are kept under it.
uint64_t ContentHash(const std::string& text);

}  // namespace Rules
