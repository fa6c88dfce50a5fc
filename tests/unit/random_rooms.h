// Random small rooms with holes, for the tests that hold play and the searches against a plain
// reference: the same rooms reach every outcome (walk, push, fall, solve, no way out).
#pragma once

#include <algorithm>
#include <random>
#include <vector>

#include "position.h"

// A room at the board's top-left, 7 x 5 inside its walls: walls, holes (`holePercent` cells of a
// hundred), four blocks and the player. A quarter of the rooms get targets on random floor, often
// out of reach; the rest where the blocks stand after random turns of a player who ignores holes,
// so some targets are reached only by pushing on from a hole, which the rules forbid. A room with
// too little floor has no blocks.
inline Rules::Stage RandomRoom(std::mt19937& rng, int holePercent) {
  constexpr int kWallPercent = 10;
  Rules::Stage stage;
  stage.Wall.fill(1);
  std::vector<int> floor;
  for (int x = 1; x <= 7; ++x) {
    for (int y = 1; y <= 5; ++y) {
      const int cell = Rules::CellAt(x, y);
      const int roll = int(rng() % 100);
      if (roll < kWallPercent) continue;
      stage.Wall[cell] = 0;
      if (roll < kWallPercent + holePercent) {
        stage.Hole[cell] = 1;
      } else {
        floor.push_back(cell);
      }
    }
  }
  std::shuffle(floor.begin(), floor.end(), rng);
  if (floor.size() < 9) return stage;
  stage.Blocks.assign(floor.begin(), floor.begin() + 4);
  stage.Player = floor[4];
  if (rng() % 4 == 0) {
    stage.Targets.assign(floor.begin() + 5, floor.begin() + 9);
  } else {
    Rules::Stage room = stage;
    room.Hole.fill(0);
    Rules::Position careless = Rules::StartPosition(room);
    const int steps = 5 + int(rng() % 40);
    for (int i = 0; i < steps; ++i) careless = Rules::Play(careless, int(rng() % 4)).After;
    stage.Targets = careless.Board.Blocks;
  }
  for (const int t : stage.Targets) stage.Target[t] = 1;
  return stage;
}

// Rooms fit to play: four blocks, no target on a hole.
inline bool PlayableRoom(const Rules::Stage& stage) {
  return stage.Blocks.size() == 4 &&
         std::none_of(stage.Targets.begin(), stage.Targets.end(), [&](int t) { return stage.Hole[t] == 1; });
}
