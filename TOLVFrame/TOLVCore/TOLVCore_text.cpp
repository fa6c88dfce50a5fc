// Text drawn with the font sheet: one image record per character, frame = character code - 32.
// Advances come from the width table in font pixels; a glyph advances one pixel less than its
// width so neighbours touch. Text takes the draw state like any image: colour, size and rotation,
// which turns both the pen's direction and each glyph.
#include <string>

#include "FontWidths.h"
#include "TOLVCore.h"
#include "TOLVSys.h"

using FontTable::kFirstCode;
using FontTable::kWidths;
static constexpr int kFontChars = FontTable::kChars;
static constexpr int kRotation = 9;
static constexpr int kSizeX = 12;

static float CurrentSize() { return ASys.DrawSet[kSizeX] * ViewScale; }

// Font-table index of a byte, or -1 for control codes (and bytes above 127, which are negative
// as signed characters).
static int FontIndex(char c) {
  const int f = int(static_cast<signed char>(c)) - kFirstCode;
  return f >= 0 && f < kFontChars ? f : -1;
}

float TOLVCore::StringWidth(const string& s) const {
  const float k = CurrentSize();
  float width = 0;
  for (const char c : s) {
    const int f = FontIndex(c);
    if (f >= 0) width += float(kWidths[f] - 1) * k;
  }
  return width;
}

float TOLVCore::StringWidth(char c) const {
  const int f = FontIndex(c);
  return f >= 0 ? float(kWidths[f] - 1) * CurrentSize() : 0;
}

void TOLVCore::Text(float x, float y, const string& s, float align) {
  const float rot = ASys.DrawSet[kRotation];
  const float k = CurrentSize();
  const float half = StringWidth(s) / 2;
  // The pen runs along the rotation; the first glyph sits one space in from the start point.
  const float dirX = Sin(rot + 90), dirY = -Cos(rot + 90);
  const float lead = float(kWidths[0] - 1) * k;
  float penX = x + Sin(rot - 90) * half * align + dirX * lead;
  float penY = y - Cos(rot - 90) * half * align + dirY * lead;
  for (const char c : s) {
    const int f = FontIndex(c);
    DrawImg(ASys.FontSlot, penX, penY, f < 0 ? 0 : f);
    if (f < 0) continue;
    const float advance = float(kWidths[f] - 1) * k;
    penX += dirX * advance;
    penY += dirY * advance;
  }
}

void TOLVCore::Text(float x, float y, int n, float align) {
  Text(x, y, string(fstr("%i", n)), align);
}

void TOLVCore::Text(float x, float y, float f, float align) {
  Text(x, y, string(fstr("%f", double(f))), align);
}

// One character: the offset for the alignment is in font pixels, not scaled by the size.
int TOLVCore::Text(float x, float y, char c, float align) {
  const float rot = ASys.DrawSet[kRotation];
  const float k = CurrentSize();
  const int f = FontIndex(c);
  const float a = (f >= 0 ? float(kWidths[f]) - 0.5f : 0) * align;
  const float lead = float(kWidths[0] - 1) * k * 0.5f;
  const float px = x + Sin(rot - 90) * a + Sin(rot + 90) * lead;
  const float py = y - Cos(rot - 90) * a - Cos(rot + 90) * lead;
  DrawImg(ASys.FontSlot, px, py, f < 0 ? 0 : f);
  return f >= 0 ? kWidths[f] - 1 : 0;
}
