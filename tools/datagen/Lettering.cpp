// TrueType letters through stb_truetype. Coverage at or above kInkThreshold becomes a solid
// pixel, anything below stays transparent: no anti-aliasing, as the rest of the art.
#include "Lettering.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Coverage runs 0 to 255 in stb_truetype bitmaps, so pixels under this value count as empty when
// cropping as well as when drawing.
constexpr int kInkThreshold = 110;
// Blank rows kept between the dot of an i or j and its stem, as a share of the capital height:
// the logos' double outline closes two rows from each side, and without the gap "Plintor" reads
// "Pllntor".
constexpr float kDotGapShare = 0.2f;

// Info_ is a byte vector sized to stbtt_fontinfo in the constructor, so these casts give stb a
// properly sized struct without the header naming the stb type.
stbtt_fontinfo* AsInfo(std::vector<unsigned char>& storage) { return reinterpret_cast<stbtt_fontinfo*>(storage.data()); }
const stbtt_fontinfo* AsInfo(const std::vector<unsigned char>& storage) {
  return reinterpret_cast<const stbtt_fontinfo*>(storage.data());
}
}  // namespace

// Crop leaves ink on row 0, so the first blank row ends the dot. Example: dot rows 0–2, blank row
// 3, stem from row 4, gap 3 gives one blank row, so extra is 2 and the stem moves to row 6.
Canvas LiftDot(const Canvas& g, int gap, int& baselineRow) {
  const auto blankRow = [&g](int y) {
    for (int x = 0; x < g.Width(); ++x)
      if (g.Get(x, y).a != 0) return false;
    return true;
  };
  int gapStart = 0;
  while (gapStart < g.Height() && !blankRow(gapStart)) ++gapStart;
  int gapEnd = gapStart;
  while (gapEnd < g.Height() && blankRow(gapEnd)) ++gapEnd;
  // No blank row, or a blank run reaching the bottom, means there is no separate dot, so the glyph
  // is returned unchanged.
  if (gapEnd >= g.Height() || gapEnd - gapStart >= gap) return g;
  const int extra = gap - (gapEnd - gapStart);
  Canvas lifted(g.Width(), g.Height() + extra);
  lifted.CopyArea(g, 0, 0, g.Width(), gapStart, 0, 0);
  lifted.CopyArea(g, 0, gapStart, g.Width(), g.Height() - gapStart, 0, gapStart + extra);
  // The stem and baseline move down together by the inserted rows, keeping the baseline under the
  // stem.
  baselineRow += extra;
  return lifted;
}

// If the file cannot be opened, Ok_ stays false and Glyph and Line return 0 x 0 canvases.
Lettering::Lettering(const char* fontPath) : Info_(sizeof(stbtt_fontinfo)) {
  FILE* f = std::fopen(fontPath, "rb");
  if (f == nullptr) {
    std::fprintf(stderr, "datagen: cannot read the font %s (Debian package fonts-dejavu-core)\n", fontPath);
    return;
  }
  unsigned char buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) FontData_.insert(FontData_.end(), buffer, buffer + n);
  std::fclose(f);
  // stb_truetype keeps a pointer into FontData_ rather than a copy, so FontData_ must stay
  // unchanged while Info_ is used.
  Ok_ = stbtt_InitFont(AsInfo(Info_), FontData_.data(), stbtt_GetFontOffsetForIndex(FontData_.data(), 0)) != 0;
  if (!Ok_) std::fprintf(stderr, "datagen: %s is not a usable TrueType font\n", fontPath);
}

// Scales by the top of the 'H' box. For example, a top of 2000 font units and capHeight 40 give
// 0.02; a box top of 0 or below is treated as 1 to avoid dividing by zero.
float Lettering::ScaleForCapHeight(float capHeight) const {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBox(AsInfo(Info_), 'H', &x0, &y0, &x1, &y1);
  return capHeight / static_cast<float>(y1 > 0 ? y1 : 1);
}

Canvas Lettering::Glyph(int codepoint, float capHeight, float squeeze, Colour c, int& baselineRow) const {
  baselineRow = 0;
  if (!Ok_) return Canvas(0, 0);
  const float scale = ScaleForCapHeight(capHeight);
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* bitmap =
      stbtt_GetCodepointBitmap(AsInfo(Info_), scale * squeeze, scale, codepoint, &w, &h, &xoff, &yoff);
  // Crop to the columns and rows that carry ink after thresholding.
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (bitmap[y * w + x] >= kInkThreshold) {
        left = std::min(left, x); right = std::max(right, x);
        top = std::min(top, y); bottom = std::max(bottom, y);
      }
  if (right < 0) {
    stbtt_FreeBitmap(bitmap, nullptr);
    return Canvas(0, 0);
  }
  Canvas out(right - left + 1, bottom - top + 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (bitmap[y * w + x] >= kInkThreshold) out.Set(x - left, y - top, c);
  stbtt_FreeBitmap(bitmap, nullptr);
  // yoff is the bitmap's top relative to the baseline, negative above it. With yoff -30 and top 2,
  // the baseline falls on row 28 of the cropped picture.
  baselineRow = -(yoff + top);
  if (codepoint == 'i' || codepoint == 'j') return LiftDot(out, static_cast<int>(std::ceil(capHeight * kDotGapShare)), baselineRow);
  return out;
}

Canvas Lettering::Line(const std::string& text, float capHeight, Colour c, int& baselineRow) const {
  baselineRow = 0;
  if (!Ok_) return Canvas(0, 0);
  const float scale = ScaleForCapHeight(capHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(AsInfo(Info_), &ascent, &descent, &gap);
  // Two pixels of margin above the ascent; the pen also starts two pixels in.
  const int base = static_cast<int>(ascent * scale) + 2;
  // First pass measures the width, second draws.
  float pen = 2;
  // Widths come from scaled advances plus kerning with the next character, matching the drawing
  // pass, so the canvas fits the whole line.
  for (size_t i = 0; i < text.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(AsInfo(Info_), text[i], &advance, &bearing);
    pen += advance * scale;
    if (i + 1 < text.size()) pen += stbtt_GetCodepointKernAdvance(AsInfo(Info_), text[i], text[i + 1]) * scale;
  }
  // Four extra pixels leave a margin on both sides and below the descent, which stb reports as
  // negative.
  Canvas out(static_cast<int>(pen) + 4, base + static_cast<int>(-descent * scale) + 4);
  pen = 2;
  for (size_t i = 0; i < text.size(); ++i) {
    int glyphBase = 0;
    const Canvas g = Glyph(text[i], capHeight, 1.0f, c, glyphBase);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(AsInfo(Info_), text[i], scale, scale, &x0, &y0, &x1, &y1);
    // Glyph rows are placed so that each glyph's own baseline row lands on the shared row base.
    if (g.Width() > 0) out.Draw(g, static_cast<int>(pen) + x0, base - glyphBase);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(AsInfo(Info_), text[i], &advance, &bearing);
    pen += advance * scale;
    if (i + 1 < text.size()) pen += stbtt_GetCodepointKernAdvance(AsInfo(Info_), text[i], text[i + 1]) * scale;
  }
  baselineRow = base;
  return out;
}
