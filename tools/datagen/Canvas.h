// An RGBA picture in memory with the few drawing calls the pixel art needs.
// Coordinates are whole pixels, (0, 0) top-left; anything drawn outside the picture is clipped,
// so the art code can place shapes freely near the edges.
#pragma once
#include <cstdint>
#include <vector>

struct Colour {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

Colour Rgb(int r, int g, int b, int a = 255);
// Scales the colour channels by f (alpha kept); f above 1 brightens.
Colour Shade(Colour c, float f);
// Linear mix from a (t = 0) to b (t = 1), alpha included.
Colour Mix(Colour a, Colour b, float t);
// Hue in degrees, saturation and value 0..1.
Colour Hsv(float hue, float sat, float val);

class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return Width_; }
  int Height() const { return Height_; }
  const std::vector<uint8_t>& Pixels() const { return Pixels_; }

  Colour Get(int x, int y) const;
  // Replaces the pixel.
  void Set(int x, int y, Colour c);
  // Draws c over the pixel with its alpha.
  void Blend(int x, int y, Colour c);

  void FillRect(int x, int y, int w, int h, Colour c);
  void BlendRect(int x, int y, int w, int h, Colour c);
  void FrameRect(int x, int y, int w, int h, Colour c);
  // Ellipse inside the box (x, y, w, h).
  void FillEllipse(int x, int y, int w, int h, Colour c);
  void BlendEllipse(int x, int y, int w, int h, Colour c);
  void Line(int x0, int y0, int x1, int y1, Colour c);
  void FillTriangle(float x0, float y0, float x1, float y1, float x2, float y2, Colour c);

  // Copies src over this canvas at (x, y), blending by the source alpha times opacity.
  void Draw(const Canvas& src, int x, int y, float opacity = 1.0f);
  // Copies the w x h area of src at (sx, sy) to (x, y), replacing pixels.
  void CopyArea(const Canvas& src, int sx, int sy, int w, int h, int x, int y);
  Canvas Crop(int x, int y, int w, int h) const;
  Canvas MirrorX() const;
  // Nearest-neighbour enlargement by a whole factor, the pixel-art way of growing a picture.
  Canvas Enlarge(int factor) const;

  // Rings every opaque area with a one-pixel line of colour c (8-neighbour outline),
  // the dark contour that keeps sprites readable on any background.
  void Outline(Colour c);

 private:
  int Width_;
  int Height_;
  std::vector<uint8_t> Pixels_;
};
