// Time of one level-grid frame on the game's 12 x 12 board: every tile looks up its level on the
// spiral and its four neighbours' progress, so the page walks the spiral several hundred times a
// frame. Headless: the draw list is filled as in the game, nothing is rendered.
#include <benchmark/benchmark.h>

#include "MyGame.h"
#include "TOLVSys.h"

namespace {

void GridFrame(benchmark::State& state) {
  MyGame& game = ThisGame;
  ASys.ReadDevices = [](TOLVSys::DeviceState&) {};
  // The tile sheet counts as loaded, so its records reach the draw list.
  ASys.ImgFrames[61] = 8;
  game.MenuPage = 1;
  game.ScreenW = 800;
  game.ScreenH = 600;
  // A board half played, so tiles open by their neighbours.
  for (int level = 1; level <= 60; ++level) game.Record(level).Progress = level % 6;
  for (auto _ : state) {
    game.ResetDraw();
    ASys.DrawTo = 0;
    game.Menu_Grid_576(12, 12);
    benchmark::DoNotOptimize(ASys.DrawTo);
  }
}
BENCHMARK(GridFrame);

}  // namespace

BENCHMARK_MAIN();
