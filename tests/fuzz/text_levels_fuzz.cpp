// Level files in the common text format, the one input a player hands the game by name: parsing
// never fails, and every level taken as a stage is one the game can play safely (500 cells of
// the cell code, a wall ring, four blocks and four targets, the player on open floor inside the
// board) and reads back the same after being written out.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "text_levels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const Rules::TextLevel& level : Rules::ParseTextLevels(text)) {
    FUZZ_CHECK(level.Playable == level.Why.empty());
    if (!level.Playable) continue;
    FUZZ_CHECK(level.Cells.size() == 500);
    int blocks = 0, targets = 0;
    for (int x = 0; x < 25; ++x)
      for (int y = 0; y < 20; ++y) {
        const char c = level.Cells[size_t(x * 20 + y)];
        FUZZ_CHECK(c == '0' || c == '1' || c == '2' || c == '4' || c == '5' || c == '7');
        if (x == 0 || y == 0 || x == 24 || y == 19) FUZZ_CHECK(c == '1');
        blocks += c == '5' || c == '7';
        targets += c == '2' || c == '7';
      }
    FUZZ_CHECK(blocks == 4 && targets == 4);
    FUZZ_CHECK(level.PlayerX > 0 && level.PlayerX < 24 && level.PlayerY > 0 && level.PlayerY < 19);
    const char start = level.Cells[size_t(level.PlayerX * 20 + level.PlayerY)];
    FUZZ_CHECK(start == '0' || start == '2');
    const std::vector<Rules::TextLevel> again =
        Rules::ParseTextLevels(Rules::EncodeTextLevel(level.Cells, level.PlayerX, level.PlayerY));
    FUZZ_CHECK(again.size() == 1 && again[0].Playable);
    FUZZ_CHECK(again[0].Cells == level.Cells);
    FUZZ_CHECK(again[0].PlayerX == level.PlayerX && again[0].PlayerY == level.PlayerY);
  }
  return 0;
}
