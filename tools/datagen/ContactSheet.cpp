// The review sheet: every picture on a checkerboard (so transparency shows), small sheets
// enlarged two times and large pictures halved, packed in rows.
#include <algorithm>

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

Canvas Presented(const Canvas& c) {
  if (c.Width() <= 256 && c.Height() <= 256) return c.Enlarge(2);
  if (c.Width() > 600) return Halve(c);
  return c;
}
}  // namespace

Canvas MakeContactSheet(const std::vector<NamedPicture>& pictures) {
  std::vector<Canvas> shown;
  for (const NamedPicture& p : pictures) shown.push_back(Presented(p.Picture));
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
