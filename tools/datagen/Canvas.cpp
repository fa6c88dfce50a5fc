// The RGBA canvas: pixel access, shapes, copies and the outline pass.
// Every drawing call clips to the canvas, so callers never check bounds.
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace {
// Rounds to the nearest whole value, halves away from zero, then clamps to 0..255, so 127.5 gives
// 128, 300 gives 255 and -4 gives 0; the int arguments of Rgb pass through float first.
uint8_t Clamp255(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

Colour Rgb(int r, int g, int b, int a) {
  return Colour{Clamp255(r), Clamp255(g), Clamp255(b), Clamp255(a)};
}

// Alpha is copied unchanged; each colour channel is scaled and clamped, so f = 1.25 on a channel
// of 220 gives 255 instead of wrapping.
Colour Shade(Colour c, float f) { return Colour{Clamp255(c.r * f), Clamp255(c.g * f), Clamp255(c.b * f), c.a}; }

Colour Mix(Colour a, Colour b, float t) {
  // A t outside 0..1 extrapolates past a or b, and the clamp keeps every channel in range.
  return Colour{Clamp255(a.r + (b.r - a.r) * t), Clamp255(a.g + (b.g - a.g) * t),
                Clamp255(a.b + (b.b - a.b) * t), Clamp255(a.a + (b.a - a.a) * t)};
}

Colour Hsv(float hue, float sat, float val) {
  // The inner fmod can return a negative value for negative hues, so 360 is added and fmod applied
  // again: -30 becomes 330, and h = 5.5. The result is the hue's sector position in [0, 6).
  const float h = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f) / 60.0f;
  const float c = val * sat;
  // x is the second-largest component, rising or falling linearly across each 60-degree sector; at
  // the middle of a sector (h = 5.5) it equals c / 2.
  const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
  const float m = val - c;
  float r = 0, g = 0, b = 0;
  // The integer part of h selects the sector; the default branch covers sector 5, magenta to red.
  switch (static_cast<int>(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  // m lifts all three channels to the value floor; the result is always fully opaque.
  return Colour{Clamp255((r + m) * 255), Clamp255((g + m) * 255), Clamp255((b + m) * 255), 255};
}

Canvas::Canvas(int width, int height)
    : Width_(width), Height_(height), Pixels_(static_cast<size_t>(width) * height * 4, 0) {}

Colour Canvas::Get(int x, int y) const {
  // Reads outside the canvas return transparent black; CopyArea, Crop and Outline rely on this at
  // the edges.
  if (x < 0 || y < 0 || x >= Width_ || y >= Height_) return Colour{};
  // The size_t cast keeps y * width from overflowing int on large canvases.
  const uint8_t* p = &Pixels_[(static_cast<size_t>(y) * Width_ + x) * 4];
  return Colour{p[0], p[1], p[2], p[3]};
}

void Canvas::Set(int x, int y, Colour c) {
  // Writes outside the canvas are dropped here; this single check is the clipping every drawing
  // call depends on.
  if (x < 0 || y < 0 || x >= Width_ || y >= Height_) return;
  uint8_t* p = &Pixels_[(static_cast<size_t>(y) * Width_ + x) * 4];
  p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

void Canvas::Blend(int x, int y, Colour c) {
  // Fully opaque colours simply replace the pixel, and fully transparent ones leave it untouched.
  if (c.a == 255) return Set(x, y, c);
  if (c.a == 0) return;
  const Colour d = Get(x, y);
  const float sa = c.a / 255.0f;
  const float da = d.a / 255.0f;
  // Non-premultiplied "over" compositing: for example, alpha 128 over a transparent pixel gives sa
  // ≈ 0.502 and da = 0. Then oa = sa, each channel comes out as the source value, and the alpha
  // stays 128.
  const float oa = sa + da * (1.0f - sa);
  // Guards the division by oa in mixChannel.
  if (oa <= 0.0f) return;
  auto mixChannel = [&](uint8_t s, uint8_t t) { return (s * sa + t * da * (1.0f - sa)) / oa; };
  Set(x, y, Colour{Clamp255(mixChannel(c.r, d.r)), Clamp255(mixChannel(c.g, d.g)),
                   Clamp255(mixChannel(c.b, d.b)), Clamp255(oa * 255.0f)});
}

void Canvas::FillRect(int x, int y, int w, int h, Colour c) {
  // Covers x..x+w-1 by y..y+h-1; a zero or negative width or height draws nothing.
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Canvas::BlendRect(int x, int y, int w, int h, Colour c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Blend(i, j, c);
}

void Canvas::FrameRect(int x, int y, int w, int h, Colour c) {
  // Draws four one-pixel edges; corner pixels are written twice, and with w or h of 1 the edges
  // overlap into a single line.
  FillRect(x, y, w, 1, c);
  FillRect(x, y + h - 1, w, 1, c);
  FillRect(x, y, 1, h, c);
  FillRect(x + w - 1, y, 1, h, c);
}

namespace {
template <typename Plot>
void EachEllipsePixel(int x, int y, int w, int h, Plot plot) {
  // Each pixel is tested at its centre (i + 0.5) against the ellipse inscribed in the box. With
  // box (4, 4, 56, 56), cx = 32 and rx = 28, so pixel 4 at centre 4.5 lies just inside on the
  // middle row. With a zero size the loops do not run, so the zero radius is never divided by.
  const float cx = x + w / 2.0f, cy = y + h / 2.0f;
  const float rx = w / 2.0f, ry = h / 2.0f;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      const float dx = (i + 0.5f - cx) / rx, dy = (j + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) plot(i, j);
    }
}
}  // namespace

void Canvas::FillEllipse(int x, int y, int w, int h, Colour c) {
  EachEllipsePixel(x, y, w, h, [&](int i, int j) { Set(i, j, c); });
}

void Canvas::BlendEllipse(int x, int y, int w, int h, Colour c) {
  EachEllipsePixel(x, y, w, h, [&](int i, int j) { Blend(i, j, c); });
}

void Canvas::Line(int x0, int y0, int x1, int y1, Colour c) {
  // Integer Bresenham line: dy is stored negated, so err = dx + dy balances both axes; both
  // endpoints are drawn.
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    // Both steps can fire in one iteration, which moves the pen diagonally.
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void Canvas::FillTriangle(float x0, float y0, float x1, float y1, float x2, float y2, Colour c) {
  // The bounding box is rounded outward to whole pixels so that partly covered pixels are tested
  // too.
  const int minX = static_cast<int>(std::floor(std::min({x0, x1, x2})));
  const int maxX = static_cast<int>(std::ceil(std::max({x0, x1, x2})));
  const int minY = static_cast<int>(std::floor(std::min({y0, y1, y2})));
  const int maxY = static_cast<int>(std::ceil(std::max({y0, y1, y2})));
  auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  // The signed area takes its sign from the winding. Dividing each edge value by it makes the
  // weights non-negative inside for either winding, and a degenerate triangle with zero area draws
  // nothing.
  const float area = edge(x0, y0, x1, y1, x2, y2);
  if (area == 0.0f) return;
  for (int j = minY; j <= maxY; ++j)
    for (int i = minX; i <= maxX; ++i) {
      const float px = i + 0.5f, py = j + 0.5f;
      const float w0 = edge(x1, y1, x2, y2, px, py) / area;
      const float w1 = edge(x2, y2, x0, y0, px, py) / area;
      const float w2 = edge(x0, y0, x1, y1, px, py) / area;
      // Weights are compared with >= 0, so pixels whose centres lie exactly on an edge are filled,
      // and shared edges are drawn by both triangles.
      if (w0 >= 0 && w1 >= 0 && w2 >= 0) Set(i, j, c);
    }
}

void Canvas::Draw(const Canvas& src, int x, int y, float opacity) {
  for (int j = 0; j < src.Height_; ++j)
    for (int i = 0; i < src.Width_; ++i) {
      Colour c = src.Get(i, j);
      // Source alpha is scaled by opacity before blending; a source alpha of 0 leaves the
      // destination unchanged.
      c.a = Clamp255(c.a * opacity);
      Blend(x + i, y + j, c);
    }
}

void Canvas::CopyArea(const Canvas& src, int sx, int sy, int w, int h, int x, int y) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) Set(x + i, y + j, src.Get(sx + i, sy + j));
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
  Canvas out(w, h);
  // Any part of the requested area beyond this canvas comes out transparent in the crop.
  out.CopyArea(*this, x, y, w, h, 0, 0);
  return out;
}

Canvas Canvas::MirrorX() const {
  Canvas out(Width_, Height_);
  for (int j = 0; j < Height_; ++j)
    for (int i = 0; i < Width_; ++i) out.Set(Width_ - 1 - i, j, Get(i, j));
  return out;
}

Canvas Canvas::Enlarge(int factor) const {
  // factor must be at least 1, since it is divided by below.
  Canvas out(Width_ * factor, Height_ * factor);
  for (int j = 0; j < out.Height_; ++j)
    for (int i = 0; i < out.Width_; ++i) out.Set(i, j, Get(i / factor, j / factor));
  return out;
}

void Canvas::Outline(Colour c) {
  // Neighbours are read from a snapshot, so outline pixels set during this pass never seed further
  // outline; this keeps the ring one pixel thick.
  const Canvas before = *this;
  for (int j = 0; j < Height_; ++j)
    for (int i = 0; i < Width_; ++i) {
      // Only fully transparent pixels can become outline.
      if (before.Get(i, j).a != 0) continue;
      bool touches = false;
      for (int dj = -1; dj <= 1 && !touches; ++dj)
        for (int di = -1; di <= 1 && !touches; ++di) touches = before.Get(i + di, j + dj).a >= 128;
      if (touches) Set(i, j, c);
    }
}
