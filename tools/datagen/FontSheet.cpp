// The text font "entplain": characters 32..127 in 32-pixel cells, 16 to a row. The engine
// centres each cell on a pen that starts 14 pixels in and moves by the width table's entry
// minus one, so a glyph's ink starts 2 pixels into its cell (text then begins at its anchor)
// and stays at most width - 2 pixels wide (neighbours keep a clear column between them, two for the
// thinnest glyphs, which have no outline).
// Glyphs are white, so the draw colour tints them, inside a dark outline that keeps them
// readable on any background; capitals are centred vertically in the cell.
#include <algorithm>

#include "FontWidths.h"
#include "Lettering.h"
#include "Pictures.h"

namespace {

using FontTable::kFirstCode;
constexpr int kGlyphs = 96;
constexpr int kColumns = 16;
constexpr int kCell = 32;
constexpr int kInkLeft = 2;
constexpr float kCapHeight = 15.0f;
// Glyphs are widened to fill at least this share of their room, by at most this much, so that a
// narrow mark in a broad advance ('-', '~', 'J') leaves no gap that reads as a space after it.
constexpr float kNarrowestFill = 0.95f;
constexpr float kWidestStretch = 2.0f;
// Glyphs with less room than this for their white core are drawn without an outline.
constexpr int kThinnestOutlined = 2;
constexpr int kBareGlyphGap = 1;
constexpr int kBaseline = 23;  // capitals span rows 8..22 around the cell's middle

}  // namespace


namespace {

// The glyph fitted to its advance: squeezed until its ink, outline included, fits width - 2
// pixels, or, for a narrow small letter or digit, widened toward that width so that the fixed
// advances do not leave wide gaps after it. A tiny mark that would vanish when squeezed keeps
// its middle columns instead.
Canvas FittedGlyph(const Lettering& font, int code, int allowed, int& baselineRow) {
  const Colour white = Rgb(255, 255, 255);
  const Canvas natural = font.Glyph(code, kCapHeight, 1.0f, white, baselineRow);
  if (natural.Width() == 0) return natural;
  // The capital I has an advance as narrow as its bar instead: widened, it would be a block.
  const int least = static_cast<int>(allowed * kNarrowestFill);
  float squeeze = 1.0f;
  Canvas g = natural;
  while (g.Width() > allowed || (g.Width() < least && squeeze < kWidestStretch)) {
    const float target = g.Width() > allowed ? allowed - 0.5f : static_cast<float>(least);
    squeeze = std::min(squeeze * std::clamp(target / g.Width(), 0.5f, 1.25f), kWidestStretch);
    int row = 0;
    Canvas next = font.Glyph(code, kCapHeight, squeeze, white, row);
    if (next.Width() == 0) return natural.Crop((natural.Width() - allowed) / 2, 0, allowed, natural.Height());
    g = next;
    baselineRow = row;
    if (squeeze >= kWidestStretch) break;
  }
  return g;
}

// The thinnest glyphs (i l ! : ; , . ' ` |) have room for a two-pixel stem and no outline, and
// squeezed that narrow a TrueType letter loses its shape: the i's dot runs into its stem and the
// stem of the ! thins to one pixel. They are drawn instead as a two-pixel column wherever the
// natural letter has ink in that row, which keeps every gap (the i's dot) and every stroke two
// pixels wide.
Canvas ColumnGlyph(const Lettering& font, int code, int width, int& baselineRow) {
  const Canvas natural = font.Glyph(code, kCapHeight, 1.0f, Rgb(255, 255, 255), baselineRow);
  Canvas g(width, natural.Height());
  for (int y = 0; y < natural.Height(); ++y) {
    bool ink = false;
    for (int x = 0; x < natural.Width() && !ink; ++x) ink = natural.Get(x, y).a != 0;
    if (!ink) continue;
    for (int x = 0; x < width; ++x) g.Set(x, y, Rgb(255, 255, 255));
  }
  return g;
}

}  // namespace

Canvas MakeFontSheet() {
  const Lettering font(kTextFontPath);
  Canvas sheet(kColumns * kCell, (kGlyphs / kColumns) * kCell);
  for (int i = 0; i < kGlyphs; ++i) {
    const int code = kFirstCode + i;
    if (code == ' ' || FontTable::Width(code) == 0) continue;
    // The thinnest characters (advance 4) would keep a single white column inside an outline;
    // they go without the outline, and without its dark edge they need a second clear column
    // before the next glyph, or "ll" runs together at the display's small sizes.
    const bool outlined = FontTable::Width(code) - 4 >= kThinnestOutlined;
    const int inkRoom = FontTable::Width(code) - 2 - (outlined ? 2 : kBareGlyphGap);
    int baselineRow = 0;
    const Canvas g = outlined ? FittedGlyph(font, code, inkRoom, baselineRow) : ColumnGlyph(font, code, inkRoom, baselineRow);
    if (g.Width() == 0) continue;
    Canvas cell(kCell, kCell);
    cell.Draw(g, kInkLeft + (outlined ? 1 : 0), kBaseline - baselineRow);
    if (outlined) cell.Outline(kInk);
    sheet.Draw(cell, (i % kColumns) * kCell, (i / kColumns) * kCell);
  }
  return sheet;
}
