// The text font "entplain": characters 32..127 in 32-pixel cells, 16 to a row. The engine
// centres each cell on a pen that starts 14 pixels in and moves by the width table's entry
// minus one, so a glyph's ink starts 2 pixels into its cell (text then begins at its anchor)
// and stays at most width - 2 pixels wide (neighbours keep a clear column between them); only
// the thin glyphs' outline reaches into those clear columns.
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
// Glyphs with less room than this for their white core are the thin ones (i l ! : ; , . ' ` |).
constexpr int kThinnestFitted = 2;
// A thin glyph's stroke, and the blank rows at least between its parts (the ! and its dot): at
// the small sizes the menus use (0.7 of a font pixel to a screen pixel) three columns still cover
// two screen pixels and two rows one, where two columns showed as a one-pixel hairline.
constexpr int kThinStroke = 3;
constexpr int kThinGap = 2;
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

// The thin glyphs have room for no more than a three-pixel stem, and squeezed that narrow a
// TrueType letter loses its shape: the i's dot runs into its stem and the stem of the ! thins to
// one pixel. They are drawn instead as a column wherever the natural letter has ink in that row,
// which keeps every gap (the i's dot) and every stroke the column's width.
Canvas ColumnGlyph(const Lettering& font, int code, int width, int& baselineRow) {
  const Canvas natural = font.Glyph(code, kCapHeight, 1.0f, Rgb(255, 255, 255), baselineRow);
  Canvas g(width, natural.Height());
  for (int y = 0; y < natural.Height(); ++y) {
    bool ink = false;
    for (int x = 0; x < natural.Width() && !ink; ++x) ink = natural.Get(x, y).a != 0;
    if (!ink) continue;
    for (int x = 0; x < width; ++x) g.Set(x, y, Rgb(255, 255, 255));
  }
  return LiftDot(g, kThinGap, baselineRow);
}

}  // namespace

Canvas MakeFontSheet() {
  const Lettering font(kTextFontPath);
  Canvas sheet(kColumns * kCell, (kGlyphs / kColumns) * kCell);
  for (int i = 0; i < kGlyphs; ++i) {
    const int code = kFirstCode + i;
    if (code == ' ' || FontTable::Width(code) == 0) continue;
    // A thin glyph's stroke starts where the ink of others does, and its outline takes the clear
    // columns on both sides (two thin glyphs side by side share one outline column): an advance
    // of 4 could not hold a readable stroke and an outline otherwise.
    const bool thin = FontTable::Width(code) - 4 < kThinnestFitted;
    int baselineRow = 0;
    const Canvas g = thin ? ColumnGlyph(font, code, kThinStroke, baselineRow)
                          : FittedGlyph(font, code, FontTable::Width(code) - 4, baselineRow);
    if (g.Width() == 0) continue;
    Canvas cell(kCell, kCell);
    cell.Draw(g, thin ? kInkLeft : kInkLeft + 1, kBaseline - baselineRow);
    cell.Outline(kInk);
    sheet.Draw(cell, (i % kColumns) * kCell, (i / kColumns) * kCell);
  }
  return sheet;
}
