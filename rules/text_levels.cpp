// Reading and writing the common text format. Parsing never fails: a level that cannot be a
// stage of this game is kept with the reason, so the player sees what the file holds.
#include "text_levels.h"

#include <algorithm>
#include <cctype>

#include "layout.h"

namespace Rules {

namespace {

constexpr int kBlocks = kBlockCount;

// The layout's cell characters.
constexpr char kWallCell = '0' + kKindWall, kFloorCell = '0' + kKindEmpty;
constexpr char kTargetCell = '0' + kFloorTarget, kHoleCell = '0' + kFloorHole;
constexpr char kBlockCell = '0' + kKindBlock, kBlockOnTargetCell = '0' + kKindBlock + kFloorTarget;

bool IsBlankLine(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

constexpr const char* kLevelCharacters = "#@$.*+^ -_\t";

// A board row holds level characters only, a wall among them (so one that starts with '-' or '_'
// floor is a row too), or lies between walls, so that a stray character is reported, not taken
// for text. Other lines are text.
bool IsBoardRow(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t"), last = line.find_last_not_of(" \t");
  if (first == std::string::npos) return false;
  const bool walled = last > first && line[first] == '#' && line[last] == '#';
  return walled || (line.find('#') != std::string::npos && line.find_first_not_of(kLevelCharacters) == std::string::npos);
}

// The value of a "Key:" line (any case), or false when the line is not one.
bool KeyedLine(const std::string& line, const std::string& key, std::string& value) {
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line.size() < first + key.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(line[first + i])) != std::tolower(static_cast<unsigned char>(key[i]))) return false;
  }
  value = line.substr(first + key.size());
  const size_t a = value.find_first_not_of(" \t"), b = value.find_last_not_of(" \t");
  value = a == std::string::npos ? "" : value.substr(a, b - a + 1);
  return true;
}

std::string TitleOf(const std::string& line) {
  std::string t = line;
  if (!t.empty() && t[0] == ';') t.erase(0, 1);
  const size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
  return a == std::string::npos ? "" : t.substr(a, b - a + 1);
}

void Judge(TextLevel& level) {
  const int h = int(level.Rows.size());
  int w = 0;
  for (const std::string& r : level.Rows) w = std::max(w, int(r.size()));
  for (const std::string& r : level.Rows) {
    for (const char c : r) {
      if (std::string(kLevelCharacters).find(c) == std::string::npos) {
        level.Why = std::string("holds the unknown character '") + c + "'";
        return;
      }
    }
  }
  if (w > kBoardW || h > kBoardH) {
    level.Why = "is " + std::to_string(w) + " x " + std::to_string(h) + ", larger than the 25 x 20 board";
    return;
  }
  // The level with a one-cell margin; floor reached from the margin through floor lies outside.
  const int gw = w + 2, gh = h + 2;
  std::vector<char> grid(size_t(gw * gh), ' ');
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < int(level.Rows[y].size()); ++x) {
      char c = level.Rows[y][x];
      if (c == '-' || c == '_' || c == '\t') c = ' ';
      grid[size_t((y + 1) * gw + x + 1)] = c;
    }
  std::vector<int> stack = {0};
  std::vector<char> outside(grid.size(), 0);
  outside[0] = 1;
  while (!stack.empty()) {
    const int at = stack.back();
    stack.pop_back();
    const int x = at % gw, y = at / gw;
    const int next[4] = {x > 0 ? at - 1 : -1, x < gw - 1 ? at + 1 : -1, y > 0 ? at - gw : -1, y < gh - 1 ? at + gw : -1};
    for (const int n : next) {
      if (n < 0 || outside[size_t(n)] || grid[size_t(n)] != ' ') continue;
      outside[size_t(n)] = 1;
      stack.push_back(n);
    }
  }

  std::string cells(size_t(kBoardW * kBoardH), kWallCell);
  const int ox = (kBoardW - w) / 2, oy = (kBoardH - h) / 2;
  int players = 0, blocks = 0, targets = 0;
  bool openEdge = false;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t g = size_t((y + 1) * gw + x + 1);
      const char c = grid[g];
      if (outside[g] || c == '#') continue;
      const int bx = x + ox, by = y + oy;
      char cell = kFloorCell;
      if (c == '.' || c == '+') cell = kTargetCell;
      if (c == '^') cell = kHoleCell;
      if (c == '$') cell = kBlockCell;
      if (c == '*') cell = kBlockOnTargetCell;
      if (c == '@' || c == '+') {
        players += 1;
        level.PlayerX = bx;
        level.PlayerY = by;
      }
      blocks += c == '$' || c == '*';
      targets += c == '.' || c == '*' || c == '+';
      if (bx == 0 || by == 0 || bx == kBoardW - 1 || by == kBoardH - 1) openEdge = true;
      cells[size_t(bx * kBoardH + by)] = cell;
    }
  }
  if (players != 1) {
    level.Why = players == 0 ? "has no player" : "has " + std::to_string(players) + " players";
  } else if (blocks != kBlocks) {
    level.Why = "has " + std::to_string(blocks) + (blocks == 1 ? " block" : " blocks") + ", not 4";
  } else if (targets != kBlocks) {
    level.Why = "has " + std::to_string(targets) + (targets == 1 ? " target" : " targets") + ", not 4";
  } else if (openEdge) {
    // The board's edge is wall; a level open there would change shape.
    level.Why = "is open at the edge of the 25 x 20 board";
  } else if (!DecodeStage(cells, level.Board, &level.Why, CellAt(level.PlayerX, level.PlayerY))) {
    level.Why = "cannot be placed: " + level.Why;
  } else {
    level.Playable = true;
    level.Cells = cells;
  }
}

}  // namespace

std::vector<TextLevel> ParseTextLevels(const std::string& text) {
  std::vector<TextLevel> levels;
  // The text line just above a level names it; "Title:" after a level renames it.
  std::string lineAbove;
  TextLevel current;
  const auto finish = [&]() {
    if (current.Rows.empty()) return;
    Judge(current);
    levels.push_back(current);
    current = TextLevel{};
  };
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsBoardRow(line)) {
      if (current.Rows.empty()) current.Title = lineAbove;
      current.Rows.push_back(line.substr(0, line.find_last_not_of(" \t") + 1));
      continue;
    }
    finish();
    std::string value;
    if (!levels.empty() && KeyedLine(line, "Title:", value)) {
      levels.back().Title = value;
      lineAbove.clear();
    } else if (!levels.empty() && KeyedLine(line, "Author:", value)) {
      levels.back().Author = value;
      lineAbove.clear();
    } else {
      // Prose before the first level, or a blank line, names nothing unless a level follows at once.
      lineAbove = IsBlankLine(line) ? "" : TitleOf(line);
    }
    if (end == text.size()) break;
  }
  finish();
  return levels;
}

std::string EncodeTextLevel(const std::string& cells, int playerX, int playerY) {
  std::string text;
  for (int y = 0; y < kBoardH; ++y) {
    std::string row;
    for (int x = 0; x < kBoardW; ++x) {
      const size_t at = size_t(x * kBoardH + y);
      const char cell = at < cells.size() ? cells[at] : kWallCell;
      char c = '#';
      if (cell == kFloorCell) c = ' ';
      if (cell == kTargetCell) c = '.';
      if (cell == kHoleCell) c = '^';
      if (cell == kBlockCell) c = '$';
      if (cell == kBlockOnTargetCell) c = '*';
      if (x == playerX && y == playerY) c = cell == kTargetCell ? '+' : '@';
      row += c;
    }
    text += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
  }
  return text;
}

uint64_t ContentHash(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace Rules
