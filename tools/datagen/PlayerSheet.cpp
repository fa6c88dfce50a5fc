// The player sheet: a small capped figure in the tiles' 3/4 view, outlined like them.
// Per facing (up, right, down, left) three walk frames and three push frames; then the
// fallen figure stuck in a hole and four celebration frames. Left is the right facing mirrored.
#include "Pictures.h"

namespace {

constexpr int kFacings = 4;
constexpr int kFramesPerFacing = 6;
constexpr int kFallenFrame = 24;
constexpr int kCelebrationFrames = 4;
constexpr int kSheetColumns = 6;
constexpr int kSheetRows = 5;

const Colour kCap = Rgb(218, 56, 52), kCapLight = Rgb(250, 120, 96);
const Colour kSkin = Rgb(255, 206, 164), kSkinShade = Rgb(226, 160, 122);
const Colour kShirt = Rgb(64, 124, 232), kShirtDark = Rgb(42, 82, 176);
const Colour kTrousers = Rgb(62, 56, 100), kShoes = Rgb(112, 64, 40);
const Colour kHair = Rgb(124, 72, 40), kEyes = Rgb(28, 22, 40), kPack = Rgb(176, 116, 52);

enum class Facing { Up, Right, Down };
enum class Arms { Swing, Push, Raised, Wave };

struct Pose {
  Facing Face = Facing::Down;
  int Step = 0;  // -1, 0, 1: which leg is forward
  Arms ArmPose = Arms::Swing;
  int Lift = 0;  // pixels the whole figure is raised
};

void DrawFrontOrBack(Canvas& c, const Pose& p, int y0) {
  const bool back = p.Face == Facing::Up;
  // Legs and shoes; the stepping leg is drawn shorter, as if lifted.
  const int leftLift = p.Step < 0 ? 2 : 0, rightLift = p.Step > 0 ? 2 : 0;
  c.FillRect(12, y0 + 21, 3, 4 - leftLift, kTrousers);
  c.FillRect(17, y0 + 21, 3, 4 - rightLift, kTrousers);
  c.FillRect(11, y0 + 25 - leftLift, 4, 2, kShoes);
  c.FillRect(17, y0 + 25 - rightLift, 4, 2, kShoes);
  // Body.
  c.FillRect(11, y0 + 14, 10, 7, kShirt);
  c.FillRect(11, y0 + 20, 10, 1, kShirtDark);
  c.FillRect(11, y0 + 14, 1, 7, kShirtDark);
  if (back) c.FillRect(13, y0 + 15, 6, 5, kPack);
  // Arms.
  switch (p.ArmPose) {
    case Arms::Swing: {
      const int swing = p.Step;
      c.FillRect(9, y0 + 15 + swing, 2, 5, kShirt);
      c.FillRect(21, y0 + 15 - swing, 2, 5, kShirt);
      c.FillRect(9, y0 + 20 + swing, 2, 2, kSkin);
      c.FillRect(21, y0 + 20 - swing, 2, 2, kSkin);
      break;
    }
    case Arms::Push:
      if (back) {
        // Hands up against the block above.
        c.FillRect(8, y0 + 8, 3, 7, kShirt);
        c.FillRect(21, y0 + 8, 3, 7, kShirt);
        c.FillRect(8, y0 + 6, 3, 2, kSkin);
        c.FillRect(21, y0 + 6, 3, 2, kSkin);
      } else {
        c.FillRect(9, y0 + 15, 2, 3, kShirt);
        c.FillRect(21, y0 + 15, 2, 3, kShirt);
        c.FillRect(11, y0 + 17, 3, 3, kSkin);
        c.FillRect(18, y0 + 17, 3, 3, kSkin);
      }
      break;
    case Arms::Raised:
    case Arms::Wave: {
      c.FillRect(7, y0 + 8, 3, 7, kShirt);
      c.FillRect(7, y0 + 5, 3, 3, kSkin);
      const int right = p.ArmPose == Arms::Wave ? 2 : 0;
      c.FillRect(22 + right, y0 + 8 - right, 3, 7, kShirt);
      c.FillRect(22 + right, y0 + 5 - right, 3, 3, kSkin);
      break;
    }
  }
  // Head and cap.
  c.FillEllipse(9, y0 + 2, 14, 13, back ? kHair : kSkin);
  c.FillEllipse(9, y0 + 1, 14, 9, kCap);
  c.FillRect(11, y0 + 2, 4, 2, kCapLight);
  if (back) {
    c.FillRect(10, y0 + 8, 12, 1, Shade(kCap, 0.7f));
  } else {
    c.FillRect(9, y0 + 7, 14, 2, Shade(kCap, 0.75f));  // the brim
    c.FillRect(10, y0 + 9, 12, 1, kSkin);
    c.FillRect(13, y0 + 10, 2, 2, kEyes);
    c.FillRect(17, y0 + 10, 2, 2, kEyes);
    c.FillRect(11, y0 + 12, 2, 1, kSkinShade);
    c.FillRect(19, y0 + 12, 2, 1, kSkinShade);
  }
}

void DrawSide(Canvas& c, const Pose& p, int y0) {
  const bool push = p.ArmPose == Arms::Push;
  const int lean = push ? 2 : 0;
  // Legs: apart while stepping, the back one further back when pushing.
  const int spread = p.Step == 0 ? 0 : 3;
  const int backLeg = 14 - spread - (push ? 1 : 0), frontLeg = 15 + spread;
  c.FillRect(backLeg, y0 + 21, 3, 4, Shade(kTrousers, 0.8f));
  c.FillRect(backLeg - 1, y0 + 25, 4, 2, Shade(kShoes, 0.8f));
  c.FillRect(frontLeg, y0 + 21, 3, 4, kTrousers);
  c.FillRect(frontLeg, y0 + 25, 5, 2, kShoes);
  // Body, leaning into a push.
  c.FillRect(12 + lean, y0 + 14, 8, 7, kShirt);
  c.FillRect(12 + lean, y0 + 20, 8, 1, kShirtDark);
  c.FillRect(11 + lean, y0 + 15, 2, 5, kPack);
  // Head, cap with its brim to the front, one eye.
  c.FillEllipse(10 + lean, y0 + 2, 13, 13, kSkin);
  c.FillEllipse(10 + lean, y0 + 1, 12, 9, kCap);
  c.FillRect(12 + lean, y0 + 2, 4, 2, kCapLight);
  c.FillRect(18 + lean, y0 + 7, 7, 2, Shade(kCap, 0.75f));
  c.FillRect(10 + lean, y0 + 8, 4, 4, kHair);
  c.FillRect(19 + lean, y0 + 10, 1, 2, kEyes);
  c.FillRect(21 + lean, y0 + 12, 1, 1, kSkinShade);
  // The near arm.
  if (push) {
    c.FillRect(17 + lean, y0 + 15, 7, 3, kShirt);
    c.FillRect(24 + lean, y0 + 14, 2, 4, kSkin);
  } else {
    const int swing = p.Step * 2;
    c.FillRect(15 + lean, y0 + 15, 3, 5, kShirtDark);
    c.FillRect(15 + swing, y0 + 19, 3, 2, kSkin);
  }
}

Canvas DrawFigure(const Pose& p) {
  Canvas figure(kTilePixels, kTilePixels);
  const int y0 = 1 - p.Lift;
  if (p.Face == Facing::Right)
    DrawSide(figure, p, y0);
  else
    DrawFrontOrBack(figure, p, y0);
  figure.Outline(kInk);
  Canvas frame(kTilePixels, kTilePixels);
  frame.BlendEllipse(8, 25, 16, 5, Rgb(0, 0, 0, 96));
  frame.Draw(figure, 0, 0);
  return frame;
}

// The figure sunk into a hole up to its chin, hands flung up, dazed.
Canvas DrawFallen() {
  Canvas figure(kTilePixels, kTilePixels);
  figure.FillRect(6, 9, 3, 9, kShirt);
  figure.FillRect(23, 9, 3, 9, kShirt);
  figure.FillRect(6, 6, 3, 3, kSkin);
  figure.FillRect(23, 6, 3, 3, kSkin);
  figure.FillEllipse(9, 9, 14, 13, kSkin);
  figure.FillEllipse(9, 8, 14, 8, kCap);
  figure.FillRect(11, 9, 4, 2, kCapLight);
  // Crossed-out eyes.
  for (const int ex : {12, 18}) {
    figure.Set(ex, 16, kEyes); figure.Set(ex + 2, 16, kEyes);
    figure.Set(ex + 1, 17, kEyes);
    figure.Set(ex, 18, kEyes); figure.Set(ex + 2, 18, kEyes);
  }
  // Everything below the chin is inside the pit.
  figure.FillRect(0, 21, kTilePixels, kTilePixels - 21, Colour{});
  figure.Outline(kInk);
  // Little stars circling the head.
  const Colour star = Rgb(255, 236, 110);
  for (const int sx : {5, 15, 26}) {
    const int sy = sx == 15 ? 2 : 4;
    figure.Set(sx, sy, star); figure.Set(sx - 1, sy, star); figure.Set(sx + 1, sy, star);
    figure.Set(sx, sy - 1, star); figure.Set(sx, sy + 1, star);
  }
  return figure;
}

Canvas DrawCelebration(int frame) {
  Pose p;
  p.Face = Facing::Down;
  p.ArmPose = frame % 2 == 0 ? Arms::Raised : Arms::Wave;
  p.Step = frame == 1 ? -1 : (frame == 3 ? 1 : 0);
  p.Lift = frame % 2;
  Canvas c = DrawFigure(p);
  // Sparkles on alternate frames.
  const Colour spark = Rgb(255, 250, 180);
  const int sx = frame < 2 ? 4 : 27, sy = 3 + frame;
  if (frame % 2 == 0) {
    c.Set(sx, sy, spark); c.Set(sx - 1, sy, spark); c.Set(sx + 1, sy, spark);
    c.Set(sx, sy - 1, spark); c.Set(sx, sy + 1, spark);
  }
  return c;
}

}  // namespace

Canvas MakePlayerSheet() {
  Canvas sheet(kSheetColumns * kTilePixels, kSheetRows * kTilePixels);
  auto place = [&](int frame, const Canvas& c) {
    sheet.Draw(c, (frame % kSheetColumns) * kTilePixels, (frame / kSheetColumns) * kTilePixels);
  };
  const Facing drawn[kFacings] = {Facing::Up, Facing::Right, Facing::Down, Facing::Right};
  // Walk frames: standing, then one leg forward, then the other.
  const int steps[3] = {0, -1, 1};
  for (int facing = 0; facing < kFacings; ++facing)
    for (int k = 0; k < kFramesPerFacing; ++k) {
      Pose p;
      p.Face = drawn[facing];
      p.Step = steps[k % 3];
      p.ArmPose = k < 3 ? Arms::Swing : Arms::Push;
      Canvas c = DrawFigure(p);
      // Facing left is facing right seen in a mirror.
      if (facing == 3) c = c.MirrorX();
      place(facing * kFramesPerFacing + k, c);
    }
  place(kFallenFrame, DrawFallen());
  for (int k = 0; k < kCelebrationFrames; ++k) place(kFallenFrame + 1 + k, DrawCelebration(k));
  return sheet;
}
