// The review sheet: every picture on a checkerboard (so transparency shows), small sheets
// enlarged two times and large pictures halved, packed in rows.
#include <algorithm>
#include <string>

#include "FontWidths.h"
#include "Pictures.h"

namespace {
constexpr int kSheetWidth = 1600;
constexpr int kGap = 12;
constexpr int kChecker = 8;

Canvas Halve(const Canvas& c) {
  Canvas out(c.Width() / 2, c.Height() / 2);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) out.Set(x, y, c.Get(x * 2, y * 2));
  return out;
}

// A small board drawn the way play draws it: rows 24 pixels apart, each covering the bottom of
// the row above, floors first, blocks at three-quarter opacity, the player over its own row and
// a blue beam over every block standing on a target. Shows whether the tiles read at game size.
const char* const kPreviewBoard[] = {
    "1111111111",
    "1002000041",
    "1050110001",
    "1000170501",
    "1400000021",
    "1005009001",
    "1111111111",
};
constexpr int kPreviewRows = 7, kPreviewColumns = 10, kRowPitch = 24;

Canvas BoardPreview(const Canvas& tiles, const Canvas& player, int look, Colour background) {
  Canvas board(kPreviewColumns * kTilePixels, kPreviewRows * kRowPitch + kTilePixels);
  board.FillRect(0, 0, board.Width(), board.Height(), background);
  auto frame = [&](const Canvas& sheet, int f) {
    const int columns = sheet.Width() / kTilePixels;
    return sheet.Crop((f % columns) * kTilePixels, (f / columns) * kTilePixels, kTilePixels, kTilePixels);
  };
  constexpr int kPlayerX = 3, kPlayerY = 4, kPlayerFrame = 6 * 2;
  for (int y = 0; y < kPreviewRows; ++y) {
    for (int x = 0; x < kPreviewColumns; ++x) {
      const int v = kPreviewBoard[y][x] - '0';
      const int kind = v >= 5 ? 5 : (v == 1 ? 1 : 0);
      const int floor = v > 5 ? v - 5 : (v == 2 || v == 4 ? v : 0);
      if (floor > 0) board.Draw(frame(tiles, 6 * look + floor), x * kTilePixels, y * kRowPitch);
      if (kind > 0) board.Draw(frame(tiles, 6 * look + kind), x * kTilePixels, y * kRowPitch, kind == 5 ? 0.75f : 1.0f);
    }
    if (y == kPlayerY) board.Draw(frame(player, kPlayerFrame), kPlayerX * kTilePixels, y * kRowPitch);
  }
  for (int y = 0; y < kPreviewRows; ++y)
    for (int x = 0; x < kPreviewColumns; ++x)
      if (kPreviewBoard[y][x] == '7') board.BlendRect(x * kTilePixels, 0, kTilePixels, y * kRowPitch + kTilePixels, Rgb(40, 80, 200, 153));
  return board.Enlarge(2);
}

// A line of text set the way the engine sets it: each 32-pixel cell centred on a pen that starts
// 14 pixels in and advances by the width table's entry minus one, over a dark panel.
Canvas TextSample(const Canvas& font, const std::string& text, Colour tint) {
  int width = 0;
  for (const char ch : text) width += FontTable::Width(ch) - 1;
  Canvas line(width + 24, 40);
  line.FillRect(0, 0, line.Width(), line.Height(), Rgb(28, 24, 60));
  int pen = 4 + FontTable::Width(' ') - 1;
  for (const char ch : text) {
    const int f = ch - 32;
    Canvas glyph = font.Crop((f % 16) * 32, (f / 16) * 32, 32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const Colour c = glyph.Get(x, y);
        glyph.Set(x, y, Colour{static_cast<uint8_t>(c.r * tint.r / 255), static_cast<uint8_t>(c.g * tint.g / 255),
                               static_cast<uint8_t>(c.b * tint.b / 255), c.a});
      }
    line.Draw(glyph, pen - 16, 4);
    pen += FontTable::Width(ch) - 1;
  }
  return line.Enlarge(2);
}

Canvas Presented(const Canvas& c) {
  if (c.Width() <= 256 && c.Height() <= 256) return c.Enlarge(2);
  if (c.Width() > 600) return Halve(c);
  return c;
}
}  // namespace

Canvas MakeContactSheet(const std::vector<NamedPicture>& pictures) {
  std::vector<Canvas> shown;
  for (const NamedPicture& p : pictures) shown.push_back(Presented(p.Picture));
  for (const NamedPicture& p : pictures)
    if (p.Name == "entplain") {
      shown.push_back(TextSample(p.Picture, "Start Game  Options  Quit  Paused!", Rgb(200, 220, 255)));
      shown.push_back(TextSample(p.Picture, "Levels Complete : 128  [F1] {x} 5% #7 @ ~", Rgb(255, 200, 100)));
    }
  const Canvas* player = nullptr;
  for (const NamedPicture& p : pictures)
    if (p.Name == "gfx") player = &p.Picture;
  // Three boards in different materials and stage colours.
  const struct { const char* Sheet; int Look; Colour Background; } previews[] = {
      {"gfx1-32", 0, Rgb(64, 96, 80)}, {"gfx7-32", 3, Rgb(112, 48, 64)}, {"gfx3-32", 5, Rgb(48, 64, 112)}};
  for (const auto& preview : previews)
    for (const NamedPicture& p : pictures)
      if (player != nullptr && p.Name == preview.Sheet)
        shown.push_back(BoardPreview(p.Picture, *player, preview.Look, preview.Background));
  // Pack left to right, starting a new row when the next picture does not fit.
  std::vector<std::pair<int, int>> at;
  int x = kGap, y = kGap, rowHeight = 0;
  for (const Canvas& c : shown) {
    if (x + c.Width() + kGap > kSheetWidth) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    at.emplace_back(x, y);
    x += c.Width() + kGap;
    rowHeight = std::max(rowHeight, c.Height());
  }
  Canvas sheet(kSheetWidth, y + rowHeight + kGap);
  for (int j = 0; j < sheet.Height(); ++j)
    for (int i = 0; i < sheet.Width(); ++i) {
      const bool dark = ((i / kChecker) + (j / kChecker)) % 2 == 0;
      sheet.Set(i, j, dark ? Rgb(70, 70, 84) : Rgb(96, 96, 110));
    }
  for (size_t i = 0; i < shown.size(); ++i) sheet.Draw(shown[i], at[i].first, at[i].second);
  return sheet;
}
