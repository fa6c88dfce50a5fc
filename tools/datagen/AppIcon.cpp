// The desktop icon, drawn on a grid of sixteen units so every size keeps the same proportions:
// sizes up to 64 pixels are drawn at their own resolution (small icons stay readable), larger
// ones are the 64-pixel picture enlarged, whole pixels, like the rest of the game's art.
#include "AppIcon.h"

#include <cstdio>
#include <fstream>

#include "FileWriters.h"
#include "Lettering.h"
#include "Pictures.h"

namespace {

constexpr int kGridUnits = 16;
// Largest size drawn at its own resolution; the SVG is traced from it.
constexpr int kLargestDrawn = 64;

const Colour kCrateBody = Hsv(30, 0.62f, 0.82f);
const Colour kCrateDark = Hsv(28, 0.7f, 0.45f);
const Colour kDigitTop = Rgb(150, 230, 255);
const Colour kDigitBottom = Rgb(60, 120, 240);

// The crate in the game's 3/4 view: a top face of 14 x 10 units over a front face 4 units tall.
void DrawCrate(Canvas& c, int unit) {
  const int thin = unit > 1 ? unit / 2 : 1;
  c.FillRect(unit, unit, 14 * unit, 10 * unit, kCrateBody);
  c.FillRect(unit, unit, 14 * unit, thin, Mix(kCrateBody, Rgb(255, 255, 255), 0.35f));
  c.FillRect(unit, 11 * unit, 14 * unit, 4 * unit, Shade(kCrateBody, 0.68f));
  for (int i = 0; i < thin; ++i)
    c.FrameRect(2 * unit + i, 2 * unit + i, 12 * unit - 2 * i, 8 * unit - 2 * i, kCrateDark);
  // Plank gaps on the front face.
  for (int x = 4; x < 15; x += 3)
    c.FillRect(x * unit, 11 * unit + thin, thin, 4 * unit - 2 * thin, kCrateDark);
}

// The blue "2" of the logo, centred in the crate's inner frame.
void DrawDigit(Canvas& c, int unit) {
  int baseline = 0;
  Canvas digit =
      Lettering(kBoldFontPath).Glyph('2', 6.0f * unit, 1.0f, Rgb(255, 255, 255), baseline);
  for (int y = 0; y < digit.Height(); ++y)
    for (int x = 0; x < digit.Width(); ++x)
      if (digit.Get(x, y).a != 0)
        digit.Set(x, y, Mix(kDigitTop, kDigitBottom, float(y) / digit.Height()));
  Canvas ringed(digit.Width() + 2, digit.Height() + 2);
  ringed.Draw(digit, 1, 1);
  ringed.Outline(kInk);
  c.Draw(ringed, 8 * unit - ringed.Width() / 2, 6 * unit - ringed.Height() / 2);
}

// "#rrggbb" of a colour.
std::string Hex(Colour c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

bool Same(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

Canvas MakeAppIcon(int side) {
  if (side > kLargestDrawn) return MakeAppIcon(kLargestDrawn).Enlarge(side / kLargestDrawn);
  const int unit = side / kGridUnits;
  Canvas c(side, side);
  DrawCrate(c, unit);
  c.Outline(kInk);
  DrawDigit(c, unit);
  return c;
}

std::string AppIconSvg() {
  const Canvas icon = MakeAppIcon(kLargestDrawn);
  const std::string size = std::to_string(kLargestDrawn);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size +
                    "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size +
                    "\" shape-rendering=\"crispEdges\">\n";
  // One rectangle per run of equal pixels in a row; the art's pixels are all opaque or clear.
  for (int y = 0; y < icon.Height(); ++y)
    for (int x = 0; x < icon.Width();) {
      const Colour c = icon.Get(x, y);
      int run = 1;
      while (x + run < icon.Width() && Same(icon.Get(x + run, y), c)) ++run;
      if (c.a != 0) {
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(run) + "\" height=\"1\" fill=\"" + Hex(c) + "\"/>\n";
      }
      x += run;
    }
  return svg + "</svg>\n";
}

bool WriteAppIcons(const std::string& folder) {
  if (!Lettering(kBoldFontPath).Ok()) return false;
  bool ok = true;
  for (const int size : kAppIconSizes)
    ok = WritePng(folder + "/icon-" + std::to_string(size) + ".png", MakeAppIcon(size)) && ok;
  const std::string path = folder + "/icon.svg";
  std::ofstream svg(path, std::ios::binary);
  svg << AppIconSvg();
  if (!svg.flush()) {
    std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return false;
  }
  return ok;
}
