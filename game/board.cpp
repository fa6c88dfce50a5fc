// The board as drawn: the cell queries the screen and the rules' view of the board use, and what
// a turn of the rules shows on it (the pushed blocks' slides) or a position restored by undo.
// Cells live in rows of kBoardStride; anything outside the board reads as wall.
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

// ===== Showing a turn =====

void MyGame::ShowPush(const Rules::Turn& turn) {
  PlaySFX(kSfxPush);
  PushesLeft = turn.After.PushesLeft();
  // A block still sliding from the last push has arrived as far as the rules go; without this,
  // a slow frame could leave the pushed block drawn in place while the player walks into it.
  for (int y = 0; y < BoardH; ++y) {
    for (int x = 0; x < BoardW; ++x) {
      float* cell = CellAt(x, y);
      cell[kCellOffX] = cell[kCellOffY] = 0;
    }
  }
  // All blocks are lifted before any lands, so a queue moves as one.
  for (const Rules::BlockMove& m : turn.Moved) CellAt(Rules::CellX(m.From), Rules::CellY(m.From))[kCellKind] = kKindEmpty;
  for (const Rules::BlockMove& m : turn.Moved) {
    float* cell = CellAt(Rules::CellX(m.To), Rules::CellY(m.To));
    cell[kCellKind] = kKindBlock;
    cell[kCellOffX] = static_cast<float>(-Rules::kDirX[turn.Dir]);
    cell[kCellOffY] = static_cast<float>(-Rules::kDirY[turn.Dir]);
  }
}

void MyGame::ShowPosition(const Rules::Position& position) {
  PutStage(position.Board);
  PushBudget = position.Allowance;
  PushesLeft = position.PushesLeft();
  PlayerX = float(Rules::CellX(position.Board.Player));
  PlayerY = float(Rules::CellY(position.Board.Player));
  PlayerOffX = PlayerOffY = 0;
}
