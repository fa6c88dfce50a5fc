// The nine tile sheets. Each sheet is a material (brick, stone, ice, hedge, sandstone, metal,
// basalt, crystal, toy bricks) in six colourings, one per row; a row holds floor, wall, target,
// boulder, hole and block. Walls tile seamlessly (24-pixel vertical period for their top face);
// targets are bright open rings with corner brackets, holes are dark filled pits, so the two
// differ in shape and brightness, not only in hue; blocks are outlined crates smaller than a
// cell, so a target's brackets stay visible around a block standing on it.
#include <cmath>

#include "Pictures.h"
#include "Random.h"

namespace {

enum class WallPattern { Bricks, Stones, Ice, Hedge, Sandstone, Panels, Basalt, Crystal, Toy };
enum class BlockStyle { WoodCrate, SteelCrate, GiftBox, RuneStone, GoldBox, Cargo };
constexpr int kBlockStyles = 6;

struct Material {
  WallPattern Pattern;
  float Hue, Sat, Val;
  float HueStep;  // how far the six colourings of the sheet move around the colour wheel
};

// Indexed by sheet number - 1.
const Material kMaterials[kTileSheets] = {
    {WallPattern::Bricks, 12, 0.55f, 0.78f, 14},   {WallPattern::Stones, 215, 0.18f, 0.78f, 35},
    {WallPattern::Ice, 192, 0.35f, 0.95f, 16},     {WallPattern::Hedge, 112, 0.58f, 0.66f, 14},
    {WallPattern::Sandstone, 38, 0.45f, 0.88f, 8}, {WallPattern::Panels, 200, 0.16f, 0.74f, 45},
    {WallPattern::Basalt, 15, 0.12f, 0.52f, 25},   {WallPattern::Crystal, 275, 0.48f, 0.86f, 28},
    {WallPattern::Toy, 0, 0.68f, 0.92f, 60},
};
// Offsets (in hue steps) of the six colourings.
const int kLookHueOffsets[kTileLooks] = {0, 1, -1, 2, -2, 3};

// Geometry of a tile in the 3/4 view.
constexpr int kTopFaceRows = 24;  // a wall's top face; a board row is this many pixels tall
constexpr int kFootprintTop = 8;  // floor decals start here, below the front face of the row above
// The crate: body columns and the rows of its top and front faces.
constexpr int kBoxLeft = 5, kBoxWidth = 22, kBoxTop = 4, kBoxTopRows = 16, kBoxFrontRows = 8;


struct LookPalette {
  Colour Wall, WallLight, WallDark, Mortar;
  Colour Target;
  float WallHue;
};

LookPalette PaletteFor(const Material& m, int look) {
  LookPalette p;
  p.WallHue = m.Hue + kLookHueOffsets[look] * m.HueStep;
  const float valueTweak = 1.0f - 0.04f * (look % 3);
  p.Wall = Hsv(p.WallHue, m.Sat, m.Val * valueTweak);
  p.WallLight = Mix(p.Wall, Rgb(255, 255, 255), 0.3f);
  p.WallDark = Shade(p.Wall, 0.72f);
  p.Mortar = Shade(p.Wall, 0.5f);
  // Targets take the opposite side of the colour wheel, bright, so they stand out on the walls' hue.
  p.Target = Hsv(p.WallHue + 165.0f, 0.75f, 1.0f);
  return p;
}

// A repeatable value 0..1 for a pixel or a cell.
float Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777215.0f;
}

// Masonry in cells of w x h with every other course shifted by shift; returns the cell-local
// position and the cell's identity, or false on a joint.
struct CellHit {
  int LocalX, LocalY, CellX, CellY;
};
bool Masonry(int x, int y, int w, int h, int shift, CellHit& hit) {
  hit.CellY = y / h;
  const int sx = x + (hit.CellY % 2) * shift;
  hit.CellX = (sx / w) % (32 / w);
  hit.LocalX = sx % w;
  hit.LocalY = y % h;
  return hit.LocalX != w - 1 && hit.LocalY != h - 1;
}

// Colour of the wall's top face at (x, y), y in 0..23; the pattern repeats every 32 x 24 pixels.
Colour WallTexel(WallPattern pattern, const LookPalette& p, int x, int y, int seed) {
  CellHit c{};
  switch (pattern) {
    case WallPattern::Bricks: {
      if (!Masonry(x, y, 16, 8, 8, c)) return p.Mortar;
      Colour b = Shade(p.Wall, 0.9f + 0.2f * Hash(c.CellX, c.CellY, seed));
      if (c.LocalY == 0 || c.LocalX == 0) return Mix(b, Rgb(255, 255, 255), 0.25f);
      if (c.LocalY == 6) return Shade(b, 0.85f);
      return Hash(x, y, seed) < 0.08f ? Shade(b, 0.9f) : b;
    }
    case WallPattern::Stones: {
      const bool inside = Masonry(x, y, 16, 12, 8, c);
      const bool corner = (c.LocalX == 0 || c.LocalX == 14) && (c.LocalY == 0 || c.LocalY == 10);
      if (!inside || corner) return p.Mortar;
      Colour s = Shade(p.Wall, 0.85f + 0.25f * Hash(c.CellX, c.CellY, seed));
      if (c.LocalY == 0 || c.LocalX == 0) s = Mix(s, Rgb(255, 255, 255), 0.2f);
      if (c.LocalY == 10 || c.LocalX == 14) s = Shade(s, 0.8f);
      return Hash(x / 2, y / 2, seed + 1) < 0.15f ? Shade(s, 0.92f) : s;
    }
    case WallPattern::Ice: {
      if (!Masonry(x, y, 16, 12, 0, c)) return Mix(p.Wall, Rgb(255, 255, 255), 0.6f);
      const int diag = c.LocalX - c.LocalY;
      if ((diag == 3 || diag == 4) && c.LocalX < 10) return Rgb(250, 255, 255);
      if (diag == 7 && c.LocalX < 12) return Mix(p.Wall, Rgb(255, 255, 255), 0.5f);
      if (c.LocalY >= 9 || c.LocalX >= 13) return p.WallDark;
      return p.Wall;
    }
    case WallPattern::Hedge: {
      const float n = Hash(x / 2, y / 2, seed);
      const float fine = Hash(x, y, seed + 7);
      if (n < 0.25f) return Shade(p.Wall, 0.62f);
      if (n > 0.82f) return Mix(p.Wall, Rgb(255, 255, 200), 0.35f);
      if (fine < 0.06f) return Hsv(p.WallHue - 70, 0.6f, 1.0f);  // a few blossoms
      return p.Wall;
    }
    case WallPattern::Sandstone: {
      const int ly = y % 8;
      if (ly == 7) return p.Mortar;
      if (ly == 0) return p.WallLight;
      const int lx = x % 16;
      const bool glyph = (ly >= 2 && ly <= 4) && ((lx == 5 || lx == 10) || ((ly == 2 || ly == 4) && lx > 5 && lx < 10));
      if (glyph && (y / 8) % 2 == 1) return p.WallDark;
      return Hash(x, y, seed) < 0.1f ? Shade(p.Wall, 0.94f) : p.Wall;
    }
    case WallPattern::Panels: {
      if (!Masonry(x, y, 16, 12, 0, c)) return p.Mortar;
      const bool rivet = (c.LocalX == 2 || c.LocalX == 12) && (c.LocalY == 2 || c.LocalY == 8);
      if (rivet) return p.WallLight;
      if ((c.LocalX == 3 || c.LocalX == 13) && (c.LocalY == 3 || c.LocalY == 9)) return p.WallDark;
      if (c.LocalY == 0 || c.LocalX == 0) return p.WallLight;
      if (c.LocalY == 10 || c.LocalX == 14) return p.WallDark;
      // A diagonal tread pattern on alternate panels.
      if ((c.CellX + c.CellY) % 2 == 1 && (c.LocalX + c.LocalY) % 4 == 0) return Shade(p.Wall, 0.88f);
      return p.Wall;
    }
    case WallPattern::Basalt: {
      const bool inside = Masonry(x, y, 16, 12, 8, c);
      const bool corner = (c.LocalX == 0 || c.LocalX == 14) && (c.LocalY == 0 || c.LocalY == 10);
      // Glowing lava in the joints between the columns of rock.
      if (!inside) return Hsv(p.WallHue + 10, 0.9f, 1.0f);
      if (corner) return Hsv(p.WallHue + 25, 0.85f, 0.8f);
      Colour s = Shade(p.Wall, 0.8f + 0.3f * Hash(c.CellX, c.CellY, seed));
      if (c.LocalY == 0) s = Mix(s, Rgb(255, 255, 255), 0.2f);
      return Hash(x, y, seed) < 0.12f ? Shade(s, 0.8f) : s;
    }
    case WallPattern::Crystal: {
      const int lx = x % 16, ly = y % 12;
      const bool upperFacet = lx * 12 < (12 - ly) * 16;
      const bool edge = std::abs(lx * 12 - (12 - ly) * 16) < 12;
      if (edge) return Mix(p.Wall, Rgb(255, 255, 255), 0.55f);
      if (lx == 15 || ly == 11) return p.Mortar;
      return upperFacet ? p.WallLight : p.WallDark;
    }
    case WallPattern::Toy: {
      const int lx = x % 8, ly = y % 8;
      const float dx = lx - 3.5f, dy = ly - 3.5f;
      const float d = dx * dx + dy * dy;
      if (d < 5.0f) return (dx + dy < -1.0f) ? p.WallLight : Shade(p.Wall, 1.05f);
      if (d < 8.5f && dx + dy > 0) return p.WallDark;  // the stud's shadow
      return p.Wall;
    }
  }
  return p.Wall;
}

void DrawWall(Canvas& frame, WallPattern pattern, const LookPalette& p, int seed) {
  for (int y = 0; y < kTopFaceRows; ++y)
    for (int x = 0; x < kTilePixels; ++x) frame.Set(x, y, WallTexel(pattern, p, x, y, seed));
  // The front face: the same material in shadow, with a dark line under the lip.
  for (int y = kTopFaceRows; y < kTilePixels; ++y)
    for (int x = 0; x < kTilePixels; ++x) {
      const float light = y == kTopFaceRows ? 0.35f : (y == kTilePixels - 1 ? 0.45f : 0.6f);
      frame.Set(x, y, Shade(WallTexel(pattern, p, x, y - kTopFaceRows + 1, seed), light));
    }
}

void DrawFloor(Canvas& frame, const LookPalette& p, int seed) {
  const Colour base = Shade(p.Wall, 0.45f);
  for (int y = kFootprintTop; y < kTilePixels; ++y)
    for (int x = 0; x < kTilePixels; ++x) {
      Colour c = Hash(x, y, seed) < 0.1f ? Shade(base, 0.9f) : base;
      if (x == 0 || y == kFootprintTop) c = Shade(base, 1.15f);
      frame.Set(x, y, c);
    }
}

// A bright open ring with a centre gem and four corner brackets on the floor. The ring's middle
// stays clear, so the floor shows through: the opposite of a hole's filled dark pit.
void DrawTarget(Canvas& frame, const LookPalette& p) {
  Canvas mark(kTilePixels, kTilePixels);
  const Colour lit = Mix(p.Target, Rgb(255, 255, 255), 0.45f);
  mark.FillEllipse(3, 11, 26, 19, p.Target);
  mark.FillEllipse(5, 12, 14, 6, lit);
  mark.FillEllipse(7, 14, 18, 13, Colour{});
  // Brackets at the corners of the cell's floor, where a block on the target leaves them visible.
  const int left = 1, right = kTilePixels - 2, top = kFootprintTop + 1, bottom = kTilePixels - 2;
  const int arm = 5;
  for (int i = 0; i < arm; ++i)
    for (int t = 0; t < 2; ++t) {
      mark.Set(left + i, top + t, p.Target); mark.Set(left + t, top + i, p.Target);
      mark.Set(right - i, top + t, p.Target); mark.Set(right - t, top + i, p.Target);
      mark.Set(left + i, bottom - t, p.Target); mark.Set(left + t, bottom - i, p.Target);
      mark.Set(right - i, bottom - t, p.Target); mark.Set(right - t, bottom - i, p.Target);
    }
  mark.Outline(kInk);
  // The gem floats in the clear middle without an outline of its own.
  mark.FillTriangle(16, 16.5f, 19.5f, 20, 12.5f, 20, lit);
  mark.FillTriangle(12.5f, 20, 19.5f, 20, 16, 23.5f, lit);
  mark.Set(15, 18, Rgb(255, 255, 255));
  frame.Draw(mark, 0, 0);
}

// A dark pit: filled, nearly black, with the far inner wall lit and a rim of broken floor.
void DrawHole(Canvas& frame, const LookPalette& p, int seed) {
  Canvas pit(kTilePixels, kTilePixels);
  const Colour rim = Shade(p.Wall, 0.55f);
  pit.FillEllipse(1, kFootprintTop + 1, 30, 22, rim);
  pit.FillEllipse(3, kFootprintTop + 2, 26, 19, Rgb(8, 6, 12));
  // The inner wall at the back of the pit catches some light.
  pit.FillEllipse(4, kFootprintTop + 3, 24, 8, Shade(p.Wall, 0.3f));
  pit.FillEllipse(4, kFootprintTop + 6, 24, 12, Rgb(8, 6, 12));
  Random rng(static_cast<uint32_t>(seed));
  for (int i = 0; i < 6; ++i) {
    const int x = rng.Range(4, 26), y = rng.Range(kFootprintTop + 1, kTilePixels - 4);
    if (pit.Get(x, y).a != 0 && pit.Get(x, y).r > 20) pit.Set(x, y, Shade(rim, 0.7f));
  }
  pit.Outline(kInk);
  frame.Draw(pit, 0, 0);
}

// A low round boulder, a small obstacle in the sheet's material.
void DrawBoulder(Canvas& frame, const LookPalette& p) {
  Canvas rock(kTilePixels, kTilePixels);
  rock.FillEllipse(5, 9, 22, 20, p.WallDark);
  rock.FillEllipse(6, 9, 19, 15, p.Wall);
  rock.FillEllipse(9, 11, 7, 4, p.WallLight);
  rock.Outline(kInk);
  frame.BlendEllipse(4, 24, 24, 6, Rgb(0, 0, 0, 90));
  frame.Draw(rock, 0, 0);
}

struct BoxPalette {
  Colour Body, Light, Dark, Accent;
};

BoxPalette BoxColours(BlockStyle style, float wallHue) {
  Colour body;
  Colour accent;
  switch (style) {
    case BlockStyle::WoodCrate: body = Hsv(30, 0.62f, 0.78f); accent = Hsv(28, 0.7f, 0.45f); break;
    case BlockStyle::SteelCrate: body = Hsv(210, 0.18f, 0.82f); accent = Hsv(210, 0.25f, 0.5f); break;
    case BlockStyle::GiftBox: body = Hsv(wallHue + 80, 0.7f, 0.85f); accent = Rgb(255, 236, 120); break;
    case BlockStyle::RuneStone: body = Hsv(220, 0.1f, 0.66f); accent = Rgb(110, 240, 255); break;
    case BlockStyle::GoldBox: body = Hsv(45, 0.78f, 0.96f); accent = Rgb(220, 40, 70); break;
    case BlockStyle::Cargo: body = Hsv(24, 0.85f, 0.95f); accent = Rgb(255, 245, 230); break;
  }
  return BoxPalette{body, Mix(body, Rgb(255, 255, 255), 0.35f), Shade(body, 0.62f), accent};
}

// The crate: a top face and a front face in the 3/4 view, each style with its own marking.
void DrawBlock(Canvas& frame, BlockStyle style, float wallHue) {
  const BoxPalette c = BoxColours(style, wallHue);
  Canvas box(kTilePixels, kTilePixels);
  const int l = kBoxLeft, r = kBoxLeft + kBoxWidth - 1;
  const int t = kBoxTop, b = kBoxTop + kBoxTopRows - 1;            // top face rows
  const int ft = b + 1, fb = b + kBoxFrontRows;                    // front face rows
  box.FillRect(l, t, kBoxWidth, kBoxTopRows, c.Body);
  box.FillRect(l, ft, kBoxWidth, kBoxFrontRows, Shade(c.Body, 0.68f));
  box.FillRect(l, t, kBoxWidth, 1, c.Light);
  box.FillRect(l, t, 1, kBoxTopRows, c.Light);
  box.FillRect(r, t, 1, kBoxTopRows, c.Dark);
  box.FillRect(l, ft, kBoxWidth, 1, c.Light);  // the lit edge between top and front
  const int cx = l + kBoxWidth / 2;
  switch (style) {
    case BlockStyle::WoodCrate:
      box.FrameRect(l + 1, t + 1, kBoxWidth - 2, kBoxTopRows - 2, c.Accent);
      box.Line(l + 2, t + 2, r - 2, b - 1, c.Accent);
      box.Line(l + 3, t + 2, r - 1, b - 1, c.Accent);
      for (int x = l + 4; x < r; x += 5) box.FillRect(x, ft + 1, 1, kBoxFrontRows - 1, c.Accent);
      break;
    case BlockStyle::SteelCrate:
      box.FrameRect(l + 3, t + 3, kBoxWidth - 6, kBoxTopRows - 6, c.Dark);
      for (const int x : {l + 1, r - 1})
        for (const int y : {t + 1, b - 1}) box.Set(x, y, c.Accent);
      box.FillRect(cx - 3, t + 7, 6, 2, c.Light);
      box.FillRect(cx - 1, t + 5, 2, 6, c.Light);
      box.FillRect(l, ft + 3, kBoxWidth, 1, c.Accent);
      box.FillRect(l, ft + 5, kBoxWidth, 1, c.Accent);
      break;
    case BlockStyle::GiftBox:
      box.FillRect(cx - 2, t, 4, kBoxTopRows + kBoxFrontRows, c.Accent);
      box.FillRect(l, t + 6, kBoxWidth, 4, c.Accent);
      box.FillEllipse(cx - 6, t + 3, 6, 5, Shade(c.Accent, 0.85f));
      box.FillEllipse(cx, t + 3, 6, 5, Shade(c.Accent, 0.85f));
      box.FillRect(cx - 1, t + 5, 2, 2, c.Light);
      break;
    case BlockStyle::RuneStone:
      box.FrameRect(l + 2, t + 2, kBoxWidth - 4, kBoxTopRows - 4, c.Dark);
      box.Line(cx, t + 4, cx + 5, t + 8, c.Accent);
      box.Line(cx + 5, t + 8, cx, t + 12, c.Accent);
      box.Line(cx, t + 12, cx - 5, t + 8, c.Accent);
      box.Line(cx - 5, t + 8, cx, t + 4, c.Accent);
      box.FillRect(cx - 1, t + 7, 2, 3, c.Accent);
      box.FillRect(l + 4, ft + 4, kBoxWidth - 8, 1, Shade(c.Accent, 0.8f));
      break;
    case BlockStyle::GoldBox:
      box.Line(l + 2, b - 2, l + 8, t + 2, c.Light);
      box.Line(l + 3, b - 2, l + 9, t + 2, c.Light);
      box.FillEllipse(cx - 3, t + 5, 7, 6, c.Accent);
      box.Set(cx - 1, t + 6, Rgb(255, 200, 210));
      box.FillRect(cx - 1, ft + 2, 2, 2, Shade(c.Body, 0.3f));
      box.FillRect(cx - 1, ft + 4, 1, 2, Shade(c.Body, 0.3f));
      break;
    case BlockStyle::Cargo:
      for (int x = l + 2; x < r; x += 3) box.FillRect(x, t + 1, 1, kBoxTopRows - 2, c.Dark);
      box.FillRect(l, t + 6, kBoxWidth, 4, c.Accent);
      for (int x = l; x <= r; ++x)
        if (((x - l) / 3) % 2 == 0) box.FillRect(x, ft + 2, 1, kBoxFrontRows - 3, Rgb(30, 26, 30));
      break;
  }
  box.FillRect(l, fb, kBoxWidth, 1, Shade(c.Body, 0.45f));
  box.Outline(kInk);
  frame.BlendEllipse(l - 1, fb - 2, kBoxWidth + 2, 6, Rgb(0, 0, 0, 100));
  frame.Draw(box, 0, 0);
}

}  // namespace

Canvas MakeTileSheet(int sheetNumber) {
  const Material& m = kMaterials[sheetNumber - 1];
  Canvas sheet(kTileFrames * kTilePixels, kTileLooks * kTilePixels);
  for (int look = 0; look < kTileLooks; ++look) {
    const LookPalette p = PaletteFor(m, look);
    const int seed = sheetNumber * 16 + look;
    const BlockStyle style = static_cast<BlockStyle>((sheetNumber * 2 + look) % kBlockStyles);
    Canvas frames[kTileFrames] = {Canvas(32, 32), Canvas(32, 32), Canvas(32, 32),
                                  Canvas(32, 32), Canvas(32, 32), Canvas(32, 32)};
    DrawFloor(frames[0], p, seed);
    DrawWall(frames[1], m.Pattern, p, seed);
    DrawTarget(frames[2], p);
    DrawBoulder(frames[3], p);
    DrawHole(frames[4], p, seed);
    DrawBlock(frames[5], style, p.WallHue);
    for (int f = 0; f < kTileFrames; ++f) sheet.Draw(frames[f], f * kTilePixels, look * kTilePixels);
  }
  return sheet;
}
