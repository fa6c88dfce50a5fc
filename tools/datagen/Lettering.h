// Letters rendered from a Debian TrueType font with stb_truetype, thresholded to hard pixels
// so they sit in the pixel-art style. Used by the text font and the two logos.
#pragma once
#include <string>
#include <vector>

#include "Canvas.h"

// DejaVu, from Debian's fonts-dejavu-core package: the condensed cut for the logos, the wider
// one for the text font, whose fixed advances suit broad letters.
constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
constexpr const char* kTextFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Lifts the part above the first blank row of a glyph (the dot of an i or j, the stem of a !)
// until `gap` blank rows lie under it; the picture grows at the top and the baseline with it.
Canvas LiftDot(const Canvas& g, int gap, int& baselineRow);

class Lettering {
 public:
  // Loads the font file; Ok() tells whether it could be read.
  explicit Lettering(const char* fontPath);
  bool Ok() const { return Ok_; }

  // One character in colour c: font units scaled so that a capital letter is capHeight pixels
  // tall, squeezed sideways by squeeze (1 = natural). The picture is cropped to the ink; the
  // baseline lies at row baselineRow of it.
  Canvas Glyph(int codepoint, float capHeight, float squeeze, Colour c, int& baselineRow) const;
  // A whole line, letters spaced by the font's advances and kerning; same baseline rule.
  Canvas Line(const std::string& text, float capHeight, Colour c, int& baselineRow) const;

 private:
  std::vector<unsigned char> FontData_;
  std::vector<unsigned char> Info_;  // storage of stbtt_fontinfo, kept opaque here
  bool Ok_ = false;
  float ScaleForCapHeight(float capHeight) const;
};
