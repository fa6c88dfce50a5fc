// The text font "entplain": characters 32..127 in 32-pixel cells, 16 to a row. The engine
// centres each cell on a pen that starts 14 pixels in and moves by the width table's entry
// minus one, so a glyph's ink starts 2 pixels into its cell (text then begins at its anchor)
// and stays at most width - 2 pixels wide (neighbours keep a clear column between them).
// Glyphs are white, so the draw colour tints them, inside a dark outline that keeps them
// readable on any background; capitals are centred vertically in the cell.
#include <algorithm>

#include "Lettering.h"
#include "Pictures.h"

namespace {

constexpr int kFirstCode = 32;
constexpr int kGlyphs = 96;
constexpr int kColumns = 16;
constexpr int kCell = 32;
constexpr int kInkLeft = 2;
constexpr float kCapHeight = 15.0f;
constexpr int kBaseline = 23;  // capitals span rows 8..22 around the cell's middle
const Colour kInk = Rgb(20, 16, 28);

// The engine's advance table for codes 32..126 (127 and above advance by 0).
int FontWidth(int code) {
  const std::string five = "!',.:;`il|", ten = "()[]j", twelve = "\"^}", wide = "%MWw", widest = "@m~";
  if (code < kFirstCode || code >= 127) return 0;
  const char ch = static_cast<char>(code);
  if (five.find(ch) != std::string::npos) return 5;
  if (ten.find(ch) != std::string::npos) return 10;
  if (twelve.find(ch) != std::string::npos) return 12;
  if (ch == '{') return 11;
  if (ch == '#') return 19;
  if (wide.find(ch) != std::string::npos) return 22;
  if (widest.find(ch) != std::string::npos) return 25;
  if ((ch >= '0' && ch <= '9') || ch == 'V' || ch == '_') return 16;
  return 15;
}

// The glyph squeezed until its ink, outline included, fits width - 2 pixels. A tiny mark that
// would vanish when squeezed keeps its middle columns instead.
Canvas FittedGlyph(const Lettering& font, int code, int& baselineRow) {
  const int allowed = FontWidth(code) - 2 - 2;  // minus the outline on both sides
  const Colour white = Rgb(255, 255, 255);
  Canvas natural = font.Glyph(code, kCapHeight, 1.0f, white, baselineRow);
  float squeeze = 1.0f;
  Canvas g = natural;
  while (g.Width() > allowed) {
    squeeze *= std::min(0.95f, 0.95f * allowed / g.Width());
    int row = 0;
    g = font.Glyph(code, kCapHeight, squeeze, white, row);
    if (g.Width() == 0) return natural.Crop((natural.Width() - allowed) / 2, 0, allowed, natural.Height());
    baselineRow = row;
  }
  return g;
}

}  // namespace

Canvas MakeFontSheet() {
  const Lettering font(kBoldFontPath);
  Canvas sheet(kColumns * kCell, (kGlyphs / kColumns) * kCell);
  for (int i = 0; i < kGlyphs; ++i) {
    const int code = kFirstCode + i;
    if (code == ' ' || FontWidth(code) == 0) continue;
    int baselineRow = 0;
    const Canvas g = FittedGlyph(font, code, baselineRow);
    if (g.Width() == 0) continue;
    Canvas cell(kCell, kCell);
    cell.Draw(g, kInkLeft + 1, kBaseline - baselineRow);
    cell.Outline(kInk);
    sheet.Draw(cell, (i % kColumns) * kCell, (i / kColumns) * kCell);
  }
  return sheet;
}
