// The title logo and the engine logo, both drawn at a quarter of their size and enlarged
// four times so their pixels match the chunky look of the game's sprites.
// "logo" is the middle band, rows 256..767, of a 1024 x 1024 frame: the title "Plintor 2" (the
// rest of the frame is clear, and the engine takes a picture shorter than its frame as its middle
// band, so the file holds only the band); "TOLVLogo" is 800 x 800 and is cut into 25 x 25 tiles
// by the loading screen.
#include "Lettering.h"
#include "Pictures.h"

namespace {
constexpr int kEnlarge = 4;

// Fills every opaque pixel of text with a vertical gradient from top to bottom colour,
// with a light band near the top, then thickens the outline to two pixels.
Canvas Styled(const Canvas& text, Colour top, Colour bottom) {
  Canvas c(text.Width() + 8, text.Height() + 8);
  for (int y = 0; y < text.Height(); ++y)
    for (int x = 0; x < text.Width(); ++x) {
      if (text.Get(x, y).a == 0) continue;
      const float t = static_cast<float>(y) / text.Height();
      Colour px = Mix(top, bottom, t);
      if (y * 5 / text.Height() == 1 && y % 2 == 0) px = Mix(px, Rgb(255, 255, 255), 0.4f);
      c.Set(x + 4, y + 4, px);
    }
  c.Outline(kInk);
  c.Outline(kInk);
  return c;
}

void DrawCrate(Canvas& c, int x, int y, int side) {
  const Colour body = Hsv(30, 0.62f, 0.82f), dark = Hsv(28, 0.7f, 0.45f);
  const int front = side / 3;
  Canvas box(side + 4, side + front + 4);
  box.FillRect(2, 2, side, side, body);
  box.FillRect(2, 2 + side, side, front, Shade(body, 0.68f));
  box.FillRect(2, 2, side, 2, Mix(body, Rgb(255, 255, 255), 0.35f));
  box.FrameRect(4, 4, side - 4, side - 4, dark);
  box.FrameRect(5, 5, side - 6, side - 6, dark);
  for (int x2 = 8; x2 < side; x2 += 7) box.FillRect(2 + x2, 3 + side, 2, front - 2, dark);
  box.Outline(kInk);
  box.Outline(kInk);
  c.Draw(box, x, y);
}
}  // namespace

Canvas MakeLogo() {
  constexpr int kSide = 1024 / kEnlarge;
  constexpr int kBandTop = 256 / kEnlarge, kBandRows = 512 / kEnlarge;
  const Lettering font(kBoldFontPath);
  Canvas small(kSide, kSide);
  int baseline = 0;
  const Canvas word = Styled(font.Line("Plintor", 40, Rgb(255, 255, 255), baseline), Rgb(255, 226, 96),
                             Rgb(236, 108, 40));
  // The "2" stands on a crate, the game's own block, to the right of the word.
  const int crateSide = 46;
  const int totalWidth = word.Width() + 6 + crateSide + 8;
  const int left = (kSide - totalWidth) / 2;
  const int wordTop = kBandTop + (kBandRows - word.Height()) / 2 - 6;
  // A drop shadow under the word.
  Canvas shadow(word.Width(), word.Height());
  for (int y = 0; y < word.Height(); ++y)
    for (int x = 0; x < word.Width(); ++x)
      if (word.Get(x, y).a != 0) shadow.Set(x, y, Rgb(10, 6, 30, 150));
  small.Draw(shadow, left + 3, wordTop + 4);
  small.Draw(word, left, wordTop);
  const int crateX = left + word.Width() + 6;
  const int crateY = wordTop + word.Height() - crateSide - crateSide / 3 - 6;
  DrawCrate(small, crateX, crateY, crateSide);
  int digitBase = 0;
  const Canvas two = Styled(font.Line("2", 32, Rgb(255, 255, 255), digitBase), Rgb(150, 230, 255),
                            Rgb(60, 120, 240));
  small.Draw(two, crateX + 2 + (crateSide - two.Width()) / 2, crateY + 2 + (crateSide - two.Height()) / 2);
  return small.Crop(0, kBandTop, kSide, kBandRows).Enlarge(kEnlarge);
}

Canvas MakeEngineLogo() {
  constexpr int kSide = 800 / kEnlarge;
  const Lettering font(kBoldFontPath);
  Canvas small(kSide, kSide);
  // A rounded badge with a dithered violet-to-blue gradient.
  const int inset = 12;
  for (int y = inset; y < kSide - inset; ++y)
    for (int x = inset; x < kSide - inset; ++x) {
      const float t = static_cast<float>(y - inset) / (kSide - 2 * inset);
      Colour px = Mix(Rgb(120, 52, 170), Rgb(36, 90, 200), t);
      if ((x + y) % 2 == 0 && static_cast<int>(t * 40) % 5 == 0) px = Shade(px, 1.15f);
      small.Set(x, y, px);
    }
  for (const int cx : {inset, kSide - inset - 1})
    for (const int cy : {inset, kSide - inset - 1})
      for (int d = 0; d < 6; ++d)
        for (int e = 0; e < 6 - d; ++e) small.Set(cx + (cx == inset ? d : -d), cy + (cy == inset ? e : -e), Colour{});
  small.FrameRect(inset + 4, inset + 4, kSide - 2 * inset - 8, kSide - 2 * inset - 8, Rgb(200, 220, 255, 120));
  int baseline = 0;
  const Canvas name = Styled(font.Line("TOLV", 46, Rgb(255, 255, 255), baseline), Rgb(255, 255, 255),
                             Rgb(170, 210, 255));
  small.Draw(name, (kSide - name.Width()) / 2, 44);
  // Four tiles below the name: the engine draws tiles.
  const Colour tiles[4] = {Rgb(240, 90, 90), Rgb(250, 200, 60), Rgb(90, 200, 120), Rgb(90, 170, 250)};
  for (int i = 0; i < 4; ++i) {
    Canvas t(26, 26);
    t.FillRect(2, 2, 22, 22, tiles[i]);
    t.FillRect(2, 2, 22, 3, Mix(tiles[i], Rgb(255, 255, 255), 0.4f));
    t.Outline(kInk);
    small.Draw(t, 32 + i * 35, 118);
  }
  int coreBase = 0;
  const Canvas core = Styled(font.Line("CORE", 14, Rgb(255, 255, 255), coreBase), Rgb(220, 230, 255),
                             Rgb(160, 180, 230));
  small.Draw(core, (kSide - core.Width()) / 2, 150);
  small.Outline(kInk);
  return small.Enlarge(kEnlarge);
}
