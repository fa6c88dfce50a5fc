// The board and the push rule: the cell queries every movement rule uses, and Push, which moves
// every block with room one cell, not only the one in front of the player. Cells live in rows of
// kBoardStride; anything outside the board reads as wall.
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
  // Blocks that already moved this push carry an offset, so none moves twice; repeated passes let
  // a queue follow the block at its head. With four blocks, five passes always suffice.
  for (int pass = 0; pass < kPushPasses; ++pass) {
    for (int x = 0; x < BoardW; ++x) {
      for (int y = 0; y < BoardH; ++y) {
        float* cell = CellAt(x, y);
        if (cell[kCellKind] != kKindBlock || isSolid(x + dx, y + dy)) continue;
        if (cell[kCellOffX] != 0 || cell[kCellOffY] != 0) continue;
        cell[kCellKind] = kKindEmpty;
        // The scan goes on from the block's new cell.
        x += dx;
        y += dy;
        float* next = CellAt(x, y);
        next[kCellKind] = kKindBlock;
        next[kCellOffX] = static_cast<float>(-dx);
        next[kCellOffY] = static_cast<float>(-dy);
      }
    }
  }
}
