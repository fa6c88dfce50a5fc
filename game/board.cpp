// The board: the cell queries the screen and the rules' view of the board use, and Push, which
// applies the rules' push rule (every block with room moves one cell) and starts the blocks'
// slides. Cells live in rows of kBoardStride; anything outside the board reads as wall.
#include <vector>

#include "MyGame.h"

// ===== Queries =====

float* MyGame::CellAt(int x, int y) {
  if (x < 0 || y < 0 || x > BoardW - 1 || y > BoardH - 1) return nullptr;
  if (x >= kBoardStride || y >= kBoardRows) return nullptr;
  return &Board[(y * kBoardStride + x) * kCellFloats];
}

int MyGame::isAt(int x, int y) {
  const float* cell = CellAt(x, y);
  return cell ? static_cast<int>(cell[kCellKind]) : kKindWall;
}

int MyGame::isSolid(int x, int y) {
  const int kind = isAt(x, y);
  return kind == kKindWall || kind == kKindBlock ? 1 : 0;
}

int MyGame::isDead(int x, int y) {
  const float* cell = CellAt(x, y);
  return !cell || cell[kCellFloor] == kFloorHole ? 1 : 0;
}

// ===== Push =====

void MyGame::Push(int dx, int dy) {
  PlaySFX(kSfxPush);
  // A block still sliding from the last push has arrived as far as the rules go; without this,
  // a slow frame could leave the pushed block in place and let the player walk into it.
  for (int y = 0; y < BoardH; ++y) {
    for (int x = 0; x < BoardW; ++x) {
      float* cell = CellAt(x, y);
      cell[kCellOffX] = cell[kCellOffY] = 0;
    }
  }
  Snapshot();
  PushesLeft -= 1;
  const Rules::Stage stage = LiveStage();
  int dir = 0;
  while (Rules::kDirX[dir] != dx || Rules::kDirY[dir] != dy) ++dir;
  // Kept beside the snapshot, so an undo of this push can be redone.
  if (UndoDepth < kUndoSlots) PushMade[UndoDepth] = {int(PlayerX), int(PlayerY), dir};
  const std::vector<int> moved = Rules::MoveBlocks(stage, stage.Blocks, dir);
  // All blocks are lifted before any lands, so a queue moves as one.
  for (const int from : stage.Blocks) CellAt(Rules::CellX(from), Rules::CellY(from))[kCellKind] = kKindEmpty;
  for (size_t i = 0; i < moved.size(); ++i) {
    float* cell = CellAt(Rules::CellX(moved[i]), Rules::CellY(moved[i]));
    cell[kCellKind] = kKindBlock;
    // A block that moved slides in from the cell it left.
    if (moved[i] != stage.Blocks[i]) {
      cell[kCellOffX] = static_cast<float>(-dx);
      cell[kCellOffY] = static_cast<float>(-dy);
    }
  }
}
