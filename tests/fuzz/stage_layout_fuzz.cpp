// The stage layout decoder and play on what it builds: the input up to the first newline is a
// run-length-coded layout, and every byte after it holds the keys of one frame of play (walk,
// push, undo, skip). Pushes and undo move blocks but never make or lose one. (A restart, by undo at
// the start of a stage, by a held undo or by an undo kept from mid-step, reloads the stage from
// the stage table, and a solved stage makes way for the next: both bring their own blocks, and
// both leave nothing to undo.)
#include <cstring>

#include "MyGame.h"
#include "TOLVSys.h"
#include "fuzz_support.h"
#include "headless_devices.h"

// GLFW key codes that the default bindings give to the four directions, undo and skip.
static constexpr int kFrameKeys[] = {265, 262, 264, 263, 90, 88};
static constexpr size_t kMaxLayout = 2000;
// Ten seconds of play are enough to walk, push and undo across the board; longer inputs only
// slow each run.
static constexpr size_t kMaxFrames = 600;

static int CountBlocks(MyGame& game) {
  int blocks = 0;
  for (int x = 0; x < game.BoardW; ++x)
    for (int y = 0; y < game.BoardH; ++y) blocks += game.isAt(x, y) == MyGame::kKindBlock;
  return blocks;
}

static void Frame(MyGame& game, uint8_t keys) {
  memset(ASys.Devices.Keys, 0, sizeof ASys.Devices.Keys);
  for (size_t k = 0; k < sizeof kFrameKeys / sizeof kFrameKeys[0]; ++k)
    ASys.Devices.Keys[kFrameKeys[k]] = (keys >> k) & 1;
  game.AnyPointerDown = game.mdall();
  game.PollInput(0);
  ASys.DrawTo = 0;
  game.DoGame();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MyGame& game = ThisGame;
  UseHeadlessDevices();
  game.GameNum = MyGame::kGameNumber;
  game.ScreenW = 800;
  game.ScreenH = 600;
  game.FrameScale = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MyGame& game = ThisGame;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t end = input.find('\n');
  const std::string layout = input.substr(0, end < kMaxLayout ? end : kMaxLayout);
  const std::string frames = end == std::string::npos ? "" : input.substr(end + 1, kMaxFrames);

  game.FlushKeys();
  game.KeyDefaults();
  memset(game.ProgressTable, 0, sizeof game.ProgressTable);
  game.CurrentLevel = 1;
  game.StageInLevel = 0;
  game.GameMode = MyGame::kModePlaying;
  game.GetLev(0, 0);
  // A layout the decoder refuses leaves stage 0 on the board.
  game.DecodeLayout(layout);
  game.LockKeys();

  int stage = game.StageIndex;
  int blocks = CountBlocks(game);
  for (const char keys : frames) {
    if (game.GameMode != MyGame::kModePlaying) break;
    Frame(game, uint8_t(keys));
    const int now = CountBlocks(game);
    if (game.StageIndex != stage || game.UndoDepth == 0) {
      // Back at a stage's start: an undo gives back the blocks it started with; a restart or the
      // next stage loads a stage of the table, which has four.
      FUZZ_CHECK(now == blocks || now == MyGame::kBlocksPerStage);
      stage = game.StageIndex;
      blocks = now;
    }
    FUZZ_CHECK(now == blocks);
  }
  return 0;
}
