// Play with the mouse: a click on a floor cell the player can reach walks there by a shortest
// route, a click on a block beside the player pushes it, hovering shows the route, and the wheel
// steps undo. Each step of a route goes through the same one-press buffer as a key, so the push
// rule, the allowance and every sound are the keyboard's. The pointer is read in canvas units and
// mapped through the layout the board is drawn with, so it works at any window shape and scale.
#include <algorithm>
#include <cmath>

#include "MyGame.h"

namespace {

constexpr int kDirX[4] = {0, 1, 0, -1};
constexpr int kDirY[4] = {-1, 0, 1, 0};
constexpr float kHeld = 0.4f;
constexpr int kVirtualKeys = 16;
constexpr int kNoDirection = -1;
// Clicks on the pause button and the offers belong to them, not to the board.
constexpr float kPauseButtonX = 32, kPauseButtonY = 32, kPauseButtonSide = 64;
constexpr float kOfferW = 128, kOfferH = 32;
// The hovered route shows for two seconds after the pointer last moved: a pointer left resting
// over the board by a keyboard player draws nothing.
constexpr float kHoverFrames = 120;
constexpr float kRouteDepth = 0.85f;
constexpr float kRouteDot = 0.25f;  // of a cell
constexpr float kRouteR = 255, kRouteG = 255, kRouteB = 255, kRouteAlpha = 0.6f;
constexpr float kPushMarkR = 255, kPushMarkG = 220, kPushMarkB = 60, kPushMarkAlpha = 0.7f;

}  // namespace

// ===== Queries =====

// The cell the player stands on, or the one the current step ends on: a click made mid-step
// plans from there, as a key pressed mid-step acts from there.
static int StepEndX(const MyGame& g) { return int(g.PlayerX) + (g.PlayerOffX > 0) - (g.PlayerOffX < 0); }
static int StepEndY(const MyGame& g) { return int(g.PlayerY) + (g.PlayerOffY > 0) - (g.PlayerOffY < 0); }

bool MyGame::CellUnderPointer(const BoardLayout& layout, int& x, int& y) {
  // Cell centres stand a cell apart across and three quarters of a cell apart down.
  x = int(std::floor((MouseX() - layout.X0) / layout.Cell + 0.5f));
  y = int(std::floor((MouseY() - layout.Y0) / (layout.Cell * 0.75f) + 0.5f));
  return x >= 0 && y >= 0 && x < BoardW && y < BoardH;
}

std::vector<int> MyGame::RouteTo(int x, int y) {
  std::vector<int> route;
  if (!Rules::OnBoard(x, y)) return route;
  const Rules::Stage stage = LiveStage();
  Rules::WalkPath(stage, stage.Player, Rules::CellAt(x, y), route);
  return route;
}

// The direction from the player's cell to a block beside it that a push would move, or -1.
static int PushTowards(MyGame& g, int x, int y) {
  const int px = StepEndX(g), py = StepEndY(g);
  for (int d = 0; d < 4; ++d) {
    if (px + kDirX[d] != x || py + kDirY[d] != y) continue;
    return g.isAt(x, y) == MyGame::kKindBlock ? d : kNoDirection;
  }
  return kNoDirection;
}

// ===== Actions =====

void MyGame::MousePlay(const BoardLayout& layout) {
  bool keyDown = false;
  for (int k = 0; k < kVirtualKeys; ++k) keyDown = keyDown || Joy(k) > kHeld;
  if (keyDown) ForgetMouseRoute();

  const bool moved = MouseX() != LastPointerX || MouseY() != LastPointerY;
  PointerIdle = moved ? 0 : PointerIdle + FrameScale;
  LastPointerX = MouseX();
  LastPointerY = MouseY();

  // Each notch away from the player takes back one push; with nothing to take back a notch does
  // nothing, so a spun wheel never restarts the stage.
  if (MouseWheel() > 0 && UndoDepth() > 0 && SolvedTimer == 0) {
    ForgetMouseRoute();
    BufferedAction = kUndoAction;
  }
  // Each notch towards the player makes the latest undone push again.
  if (MouseWheel() < 0 && SolvedTimer == 0) {
    ForgetMouseRoute();
    Redo();
  }

  const bool onControls = MouseIn_Centered(kPauseButtonX, kPauseButtonY, kPauseButtonSide, kPauseButtonSide) ||
                          MouseIn_Centered(UndoOfferX(), OfferY(), kOfferW, kOfferH) ||
                          MouseIn_Centered(SkipOfferX(), OfferY(), kOfferW, kOfferH);
  int x = 0, y = 0;
  if (MouseHeld() == 1 && !keyDown && !onControls && CellUnderPointer(layout, x, y)) {
    ForgetMouseRoute();
    const int push = PushTowards(*this, x, y);
    if (push != kNoDirection) {
      BufferedAction = push;
    } else {
      const std::vector<int> route = RouteTo(x, y);
      std::copy(route.begin(), route.end(), MouseRoute);
      MouseRouteLength = int(route.size());
      MouseRouteX = StepEndX(*this);
      MouseRouteY = StepEndY(*this);
    }
  }

  if (MouseRouteNext >= MouseRouteLength || !PlayerAtRest() || BufferedAction != kNoAction) return;
  if (SolvedTimer > 0 || PlayerDead != 0 || int(PlayerX) != MouseRouteX || int(PlayerY) != MouseRouteY) {
    ForgetMouseRoute();
    return;
  }
  const int d = MouseRoute[MouseRouteNext++];
  BufferedAction = d;
  MouseRouteX += kDirX[d];
  MouseRouteY += kDirY[d];
}

// ===== Drawing =====

void MyGame::DrawMouseRoute(const BoardLayout& layout) {
  if (PointerIdle > kHoverFrames || MouseRouteNext < MouseRouteLength || SolvedTimer > 0 || PlayerDead != 0)
    return;
  if (!PlayerAtRest() || F2Toggle != 0) return;
  int x = 0, y = 0;
  if (!CellUnderPointer(layout, x, y)) return;
  const float c = layout.Cell;
  const auto mark = [&](int cx, int cy, float size) {
    Rect(cx * c + layout.X0, layout.Y0 + c * 0.75f * cy, c * size, c * size * 0.75f);
  };
  ResetDraw();
  Depth(kRouteDepth);
  if (PushTowards(*this, x, y) != kNoDirection) {
    SetCol(kPushMarkR, kPushMarkG, kPushMarkB, kPushMarkAlpha);
    mark(x, y, 2 * kRouteDot);
    return;
  }
  const std::vector<int> route = RouteTo(x, y);
  SetCol(kRouteR, kRouteG, kRouteB, kRouteAlpha);
  int cx = int(PlayerX), cy = int(PlayerY);
  for (size_t i = 0; i < route.size(); ++i) {
    cx += kDirX[route[i]];
    cy += kDirY[route[i]];
    mark(cx, cy, i + 1 == route.size() ? 2 * kRouteDot : kRouteDot);
  }
}
