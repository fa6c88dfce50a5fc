// The menu backdrop pictures and the particle sheet. "menu_back" is drawn 2.25 times enlarged
// behind the title and the level grid: a night sky over a skyline of stacked crates, kept dark
// where the menu text stands. "menu_front" is a soft vignette frame; "particles" holds sparkles,
// glows, puffs and confetti in 32-pixel frames.
#include <cmath>

#include "Pictures.h"
#include "Random.h"

namespace {
constexpr int kBackdropSide = 512;

void CrateSilhouette(Canvas& c, int x, int y, int side, Colour body) {
  const int front = side / 3;
  c.FillRect(x, y, side, side, body);
  c.FillRect(x, y + side, side, front, Shade(body, 0.7f));
  c.FillRect(x, y, side, 2, Mix(body, Rgb(255, 255, 255), 0.15f));
  c.FrameRect(x + 3, y + 3, side - 6, side - 6, Shade(body, 0.8f));
  c.Line(x + 3, y + 3, x + side - 4, y + side - 4, Shade(body, 0.8f));
}
}  // namespace

Canvas MakeMenuBack() {
  Canvas c(kBackdropSide, kBackdropSide);
  // Sky: deep blue at the top to violet at the horizon.
  for (int y = 0; y < kBackdropSide; ++y) {
    const float t = static_cast<float>(y) / kBackdropSide;
    const Colour row = Mix(Rgb(8, 10, 52), Rgb(58, 26, 96), t);
    for (int x = 0; x < kBackdropSide; ++x) {
      // Bands of four rows dithered into each other, the pixel-art way of drawing a gradient.
      const bool dither = ((x + y) % 2 == 0) && (y % 16 < 2);
      c.Set(x, y, dither ? Shade(row, 1.12f) : row);
    }
  }
  Random rng(576);
  for (int i = 0; i < 260; ++i) {
    const int x = rng.Range(0, kBackdropSide - 1), y = rng.Range(0, kBackdropSide * 2 / 3);
    const int bright = rng.Range(90, 230);
    c.Set(x, y, Rgb(bright, bright, std::min(255, bright + 25)));
    if (rng.Unit() < 0.08f) {
      c.Set(x - 1, y, Rgb(bright / 2, bright / 2, bright / 2 + 20));
      c.Set(x + 1, y, Rgb(bright / 2, bright / 2, bright / 2 + 20));
      c.Set(x, y - 1, Rgb(bright / 2, bright / 2, bright / 2 + 20));
      c.Set(x, y + 1, Rgb(bright / 2, bright / 2, bright / 2 + 20));
    }
  }
  // A low moon.
  c.FillEllipse(380, 300, 44, 44, Rgb(120, 100, 150));
  c.FillEllipse(384, 302, 38, 38, Rgb(170, 150, 196));
  c.FillEllipse(394, 312, 8, 6, Rgb(140, 120, 170));
  // A skyline of stacked crates, darker further back.
  for (int layer = 0; layer < 3; ++layer) {
    const int side = 22 + layer * 10;
    const Colour body = Mix(Rgb(30, 20, 62), Rgb(64, 44, 110), layer / 2.0f);
    Random stack(100 + layer);
    for (int x = -side / 2; x < kBackdropSide; x += side) {
      const int height = stack.Range(1, 4 - layer / 2);
      const int base = kBackdropSide - 40 + layer * 14;
      for (int h = 0; h < height; ++h) CrateSilhouette(c, x, base - (h + 1) * side, side, body);
    }
  }
  c.FillRect(0, kBackdropSide - 20, kBackdropSide, 20, Rgb(22, 14, 44));
  return c;
}

Canvas MakeMenuFront() {
  Canvas c(kBackdropSide, kBackdropSide);
  // Darkens toward the edges in dithered steps; the middle stays clear.
  for (int y = 0; y < kBackdropSide; ++y)
    for (int x = 0; x < kBackdropSide; ++x) {
      const float dx = (x - 255.5f) / 256.0f, dy = (y - 255.5f) / 256.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const int step = static_cast<int>((d - 0.7f) * 12);
      if (step < 0) continue;
      const bool dither = (x + y) % 2 == 0;
      c.Set(x, y, Rgb(6, 4, 20, std::min(230, step * 40 + (dither ? 20 : 0))));
    }
  return c;
}

Canvas MakeParticles() {
  constexpr int kColumns = 8;
  constexpr int kRows = 2;
  Canvas sheet(kColumns * 32, kRows * 32);
  const Colour sparkle = Rgb(255, 248, 200);
  for (int f = 0; f < kColumns * kRows; ++f) {
    Canvas p(32, 32);
    const int kind = f / 4, size = f % 4;
    switch (kind) {
      case 0: {  // four-pointed sparkles, growing
        const int arm = 4 + size * 3;
        p.FillRect(16 - arm, 15, arm * 2, 2, sparkle);
        p.FillRect(15, 16 - arm, 2, arm * 2, sparkle);
        p.FillRect(14, 14, 4, 4, Rgb(255, 255, 255));
        break;
      }
      case 1: {  // round glows
        const int r = 3 + size * 3;
        for (int ring = r; ring > 0; ring -= 2)
          p.BlendEllipse(16 - ring, 16 - ring, ring * 2, ring * 2, Rgb(160, 220, 255, 70));
        p.FillEllipse(14, 14, 4, 4, Rgb(240, 250, 255));
        break;
      }
      case 2: {  // dust puffs
        const int r = 4 + size * 2;
        p.FillEllipse(16 - r, 18 - r, r * 2, r * 2 - 2, Rgb(210, 200, 186));
        p.FillEllipse(16 - r / 2, 14 - r, r, r, Rgb(236, 228, 214));
        p.Outline(Rgb(120, 110, 104));
        break;
      }
      default: {  // confetti
        const Colour colours[4] = {Rgb(240, 80, 80), Rgb(80, 200, 120), Rgb(90, 140, 240), Rgb(250, 210, 60)};
        p.FillTriangle(10, 12, 22, 14, 14, 22, colours[size]);
        p.Outline(kInk);
        break;
      }
    }
    sheet.Draw(p, (f % kColumns) * 32, (f / kColumns) * 32);
  }
  return sheet;
}
