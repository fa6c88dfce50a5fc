// The front end's icon sheets. "icons" (64-pixel frames, 3 x 3): round badges for resume and
// quit, the two layers of the spinning options gear, spare badges, and at frame 8 the seamless
// tile of the scrolling backdrop. "options" (32-pixel frames, 4 x 3): the row icons of the options
// screen, white so that the draw colour tints them. "menugrid" (64-pixel frames, 4 x 2): the
// level-grid faces locked, open, three progress steps, a fourth step and complete.
#include <cmath>

#include "Pictures.h"

namespace {

const Colour kWhite = Rgb(255, 255, 255);
const Colour kPale = Rgb(206, 214, 232);
constexpr float kPi = 3.14159265f;

// Frames go in row-major order by index, and the cell size is taken from the frame itself: index 4
// in a 3-column sheet of 64-pixel frames lands at (64, 64). Every frame on one sheet therefore
// needs the same size.
void Place(Canvas& sheet, const Canvas& frame, int index, int columns) {
  sheet.Draw(frame, (index % columns) * frame.Width(), (index / columns) * frame.Height());
}

// ---------------------------------------------------------------- icons (64)

Canvas Badge(Colour body) {
  Canvas c(64, 64);
  // The darker disc sits one pixel lower than the body disc drawn next, so it shows only as a rim
  // along the bottom.
  c.FillEllipse(4, 4, 56, 56, Shade(body, 0.6f));
  c.FillEllipse(4, 3, 56, 54, body);
  // The light ellipse is then mostly covered by the body ellipse drawn after it, which leaves a
  // highlight crescent along the top.
  c.FillEllipse(12, 8, 34, 16, Mix(body, kWhite, 0.3f));
  c.FillEllipse(10, 12, 44, 40, body);
  c.Outline(kInk);
  return c;
}

void Symbol(Canvas& badge, Canvas symbol) {
  // The symbol is outlined on its own, so the white mark gets a dark contour inside the badge
  // before it is drawn over it. Both are 64 x 64 and share the origin.
  symbol.Outline(kInk);
  badge.Draw(symbol, 0, 0);
}

Canvas ResumeIcon() {
  Canvas c = Badge(Rgb(60, 178, 96));
  Canvas s(64, 64);
  // A play triangle beside two bars.
  s.FillTriangle(19, 18, 19, 44, 38, 31, kWhite);
  s.FillRect(40, 19, 4, 25, kWhite);
  s.FillRect(47, 19, 4, 25, kWhite);
  Symbol(c, s);
  return c;
}

Canvas QuitIcon() {
  Canvas c = Badge(Rgb(214, 64, 64));
  Canvas s(64, 64);
  for (int i = -2; i <= 2; ++i) {
    // Five lines, shifted one pixel apart horizontally, make each stroke of the cross five pixels
    // wide.
    s.Line(20 + i, 20, 44 + i, 44, kWhite);
    s.Line(44 + i, 20, 20 + i, 44, kWhite);
  }
  Symbol(c, s);
  return c;
}

Canvas UndoIcon() {
  Canvas c = Badge(Rgb(70, 120, 220));
  Canvas s(64, 64);
  s.FillEllipse(18, 18, 30, 30, kWhite);
  // FillRect and FillEllipse replace pixels, so drawing with transparent Colour{} erases. The
  // inner disc hollows the white disc into a ring, and the rectangle cuts away its lower-left
  // part, where the arrowhead triangle is placed.
  s.FillEllipse(24, 24, 18, 18, Colour{});
  s.FillRect(18, 33, 16, 16, Colour{});
  s.FillTriangle(12, 32, 28, 32, 20, 42, kWhite);
  Symbol(c, s);
  return c;
}

Canvas SkipIcon() {
  Canvas c = Badge(Rgb(230, 160, 40));
  Canvas s(64, 64);
  // Two play triangles that touch at x = 32.
  s.FillTriangle(16, 20, 16, 44, 32, 32, kWhite);
  s.FillTriangle(32, 20, 32, 44, 48, 32, kWhite);
  Symbol(c, s);
  return c;
}

Canvas MusicIcon() {
  Canvas c = Badge(Rgb(160, 80, 200));
  Canvas s(64, 64);
  s.FillEllipse(17, 38, 12, 9, kWhite);
  s.FillEllipse(35, 34, 12, 9, kWhite);
  s.FillRect(26, 18, 3, 24, kWhite);
  s.FillRect(44, 14, 3, 24, kWhite);
  // Five stacked lines form a thick beam joining the tops of the two stems.
  for (int i = 0; i < 5; ++i) s.Line(26, 18 + i, 46, 14 + i, kWhite);
  Symbol(c, s);
  return c;
}

Canvas StarIcon() {
  Canvas c = Badge(Rgb(40, 170, 190));
  Canvas s(64, 64);
  for (int k = 0; k < 5; ++k) {
    // Angles start at -pi/2, which points straight up because y grows downward. Each point is a
    // triangle from the radius-18 tip to two radius-8 points 36 degrees to either side.
    const float a = -kPi / 2 + k * 2 * kPi / 5;
    const float b = a + kPi / 5, d = a - kPi / 5;
    s.FillTriangle(32 + 18 * std::cos(a), 33 + 18 * std::sin(a), 32 + 8 * std::cos(b), 33 + 8 * std::sin(b),
                   32 + 8 * std::cos(d), 33 + 8 * std::sin(d), kWhite);
  }
  // The centre disc fills the pentagon left between the five point triangles.
  s.FillEllipse(24, 25, 16, 16, kWhite);
  Symbol(c, s);
  return c;
}

// A gear centred in a 64 x 64 frame; pixels are inside when within the body radius, or within
// the tooth radius at an angle that falls on a tooth; the centre hole stays clear.
Canvas Gear(int teeth, float toothRadius, float bodyRadius, float holeRadius, Colour body) {
  Canvas c(64, 64);
  const Colour light = Mix(body, kWhite, 0.35f), dark = Shade(body, 0.65f);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Offsets are measured from the pixel centre to the frame centre (32, 32).
      const float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float angle = std::atan2(dy, dx);
      // phase is the position within one tooth period. atan2 lies in -pi..pi, so the scaled angle
      // is at least -teeth / 2, and the +100 keeps the fmod argument positive. With 9 teeth a
      // period is 40 degrees, and its middle 20 degrees (phase 0.25..0.75) is a tooth.
      const float phase = std::fmod(angle / (2 * kPi) * teeth + 100.0f, 1.0f);
      const bool tooth = phase > 0.25f && phase < 0.75f;
      if (r < holeRadius || r > toothRadius || (r > bodyRadius && !tooth)) continue;
      // Lit from the top left.
      const float lightness = -(dx + dy) / (r + 0.01f);
      Colour px = lightness > 0.5f ? light : (lightness < -0.5f ? dark : body);
      // Draws a dark ring about 1.6 pixels wide, centred 3 pixels outside the hole.
      if (std::fabs(r - (holeRadius + 3)) < 0.8f) px = dark;
      c.Set(x, y, px);
    }
  c.Outline(kInk);
  return c;
}

Canvas BackdropTile() {
  // Four floor slabs with a target ring and a crate in opposite corners; opaque, so the
  // backdrop buffer is fully covered, and edges that meet their neighbours seamlessly.
  Canvas c(64, 64);
  const Colour a = Rgb(70, 74, 104), b = Rgb(58, 60, 88);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // A 2 x 2 checker of 32-pixel slabs, so the 64-pixel tile repeats the pattern exactly.
      const bool alt = ((x / 32) + (y / 32)) % 2 == 1;
      Colour px = alt ? b : a;
      // Each slab gets a light top and left edge and a dark bottom and right edge. Because the
      // bevel repeats every 32 pixels, the tile's row 63 meets the next tile's row 0 like any
      // inner slab joint. A pixel on both kinds of edge is brightened, then darkened.
      if (x % 32 == 0 || y % 32 == 0) px = Shade(px, 1.25f);
      if (x % 32 == 31 || y % 32 == 31) px = Shade(px, 0.75f);
      c.Set(x, y, px);
    }
  const Colour mark = Rgb(120, 126, 168);
  c.FillEllipse(6, 8, 20, 16, mark);
  // The inner ellipse uses a, the top-left slab's colour, which turns the mark ellipse into a
  // ring; the small square is its centre dot.
  c.FillEllipse(9, 10, 14, 12, a);
  c.FillRect(15, 15, 2, 2, mark);
  // A framed, cross-braced crate in the bottom-right slab.
  c.FillRect(39, 37, 18, 18, mark);
  c.FrameRect(39, 37, 18, 18, Shade(mark, 0.7f));
  c.Line(40, 38, 55, 53, Shade(mark, 0.7f));
  c.Line(55, 38, 40, 53, Shade(mark, 0.7f));
  return c;
}

// ---------------------------------------------------------------- options (32)

Canvas RowIcon() { return Canvas(32, 32); }

Canvas Finish(Canvas c) {
  // The frame is taken by value, outlined and returned.
  c.Outline(kInk);
  return c;
}

Canvas BackArrow() {
  Canvas c = RowIcon();
  c.FillTriangle(3, 16, 15, 5, 15, 27, kWhite);
  c.FillRect(14, 12, 15, 8, kWhite);
  // A pale band along the bottom of the shaft shades it.
  c.FillRect(14, 18, 15, 2, kPale);
  return Finish(c);
}

Canvas Speaker(int waves) {
  Canvas c = RowIcon();
  c.FillRect(4, 12, 6, 8, kWhite);
  c.FillTriangle(8, 16, 16, 6, 16, 26, kWhite);
  for (int w = 0; w < waves; ++w) {
    // Wave w is an arc of radius 5, 10 and so on, from -50 to 50 degrees in 4-degree steps. Each
    // point is drawn as two side-by-side pixels for a two-pixel stroke.
    const int r = 5 + w * 5;
    for (int a = -50; a <= 50; a += 4) {
      const float rad = a * kPi / 180;
      c.Set(17 + static_cast<int>(r * std::cos(rad)), 16 + static_cast<int>(r * std::sin(rad)), kWhite);
      c.Set(18 + static_cast<int>(r * std::cos(rad)), 16 + static_cast<int>(r * std::sin(rad)), kWhite);
    }
  }
  return Finish(c);
}

Canvas Note() {
  Canvas c = RowIcon();
  c.FillEllipse(4, 21, 9, 7, kWhite);
  c.FillEllipse(18, 18, 9, 7, kWhite);
  c.FillRect(11, 6, 2, 18, kWhite);
  c.FillRect(25, 3, 2, 18, kWhite);
  // Four stacked lines make the beam between the stem tops.
  for (int i = 0; i < 4; ++i) c.Line(11, 6 + i, 26, 3 + i, kWhite);
  return Finish(c);
}

Canvas Monitor() {
  Canvas c = RowIcon();
  // A white bezel, a blue screen with a light highlight, a pale neck and a white base.
  c.FillRect(3, 5, 26, 17, kWhite);
  c.FillRect(5, 7, 22, 13, Rgb(90, 140, 220));
  c.FillRect(6, 8, 8, 3, Rgb(160, 200, 255));
  c.FillRect(13, 22, 6, 3, kPale);
  c.FillRect(8, 25, 16, 2, kWhite);
  return Finish(c);
}

Canvas Keyboard() {
  Canvas c = RowIcon();
  c.FillRect(2, 9, 28, 15, kWhite);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) c.FillRect(4 + x * 4 + (y % 2), 11 + y * 4, 3, 3, kPale);
  return Finish(c);
}

Canvas Disk() {
  Canvas c = RowIcon();
  c.FillRect(4, 4, 24, 24, kWhite);
  c.FillRect(9, 4, 13, 8, kPale);
  c.FillRect(17, 5, 3, 6, Rgb(90, 96, 120));
  c.FillRect(8, 16, 16, 10, Rgb(90, 140, 220));
  return Finish(c);
}

// Four bars of differing heights, all standing on row 27.
Canvas Bars() {
  Canvas c = RowIcon();
  c.FillRect(4, 18, 5, 10, kWhite);
  c.FillRect(11, 10, 5, 18, kWhite);
  c.FillRect(18, 14, 5, 14, kWhite);
  c.FillRect(25, 5, 4, 23, kWhite);
  return Finish(c);
}

Canvas Gamepad() {
  Canvas c = RowIcon();
  c.FillEllipse(2, 10, 12, 16, kWhite);
  c.FillEllipse(18, 10, 12, 16, kWhite);
  // The rectangle bridges the two grip ellipses; a dark cross marks the pad and two coloured
  // buttons sit on the right.
  c.FillRect(8, 10, 16, 10, kWhite);
  c.FillRect(6, 15, 6, 2, Rgb(60, 64, 90));
  c.FillRect(8, 13, 2, 6, Rgb(60, 64, 90));
  c.FillRect(21, 13, 3, 3, Rgb(220, 70, 70));
  c.FillRect(24, 16, 3, 3, Rgb(70, 180, 90));
  return Finish(c);
}

Canvas UpDown() {
  Canvas c = RowIcon();
  // A white up arrow and a pale down arrow, offset so that they read as two layers.
  c.FillTriangle(4, 13, 12, 3, 20, 13, kWhite);
  c.FillRect(10, 12, 4, 8, kWhite);
  c.FillTriangle(12, 19, 28, 19, 20, 29, kPale);
  c.FillRect(18, 12, 4, 8, kPale);
  return Finish(c);
}

Canvas Globe() {
  Canvas c = RowIcon();
  c.FillEllipse(4, 4, 24, 24, Rgb(90, 150, 230));
  c.FillEllipse(8, 8, 9, 7, Rgb(120, 210, 120));
  c.FillEllipse(16, 17, 9, 8, Rgb(120, 210, 120));
  c.FillEllipse(8, 6, 8, 4, Rgb(190, 220, 255));
  return Finish(c);
}

Canvas Person() {
  Canvas c = RowIcon();
  c.FillEllipse(10, 3, 12, 12, kWhite);
  c.FillEllipse(5, 16, 22, 20, kWhite);
  // The bottom four rows are cleared so the shoulders end flat at row 27 and the outline has room
  // beneath them.
  c.FillRect(0, 28, 32, 4, Colour{});
  c.FillEllipse(13, 6, 4, 3, kPale);
  return Finish(c);
}

Canvas CalmMotion() {
  // A ball leaving slow, short trails: less motion.
  Canvas c = RowIcon();
  c.FillEllipse(18, 9, 12, 12, kWhite);
  // The short bars to the left of the ball are its trails.
  c.FillRect(3, 10, 10, 2, kPale);
  c.FillRect(6, 14, 9, 2, kWhite);
  c.FillRect(3, 18, 10, 2, kPale);
  return Finish(c);
}

// ---------------------------------------------------------------- menugrid (64)

constexpr int kPips = 4;

Canvas Slab(Colour body) {
  Canvas c(64, 64);
  // The slab's side extends four rows below the face.
  c.FillRect(6, 8, 52, 50, Shade(body, 0.55f));  // the slab's side, seen from the front
  c.FillRect(6, 4, 52, 46, body);
  c.FillRect(6, 4, 52, 2, Mix(body, kWhite, 0.4f));
  c.FillRect(6, 4, 2, 46, Mix(body, kWhite, 0.25f));
  c.FillRect(56, 4, 2, 46, Shade(body, 0.8f));
  // Round the corners.
  for (const int x : {6, 57})
    for (const int y : {4, 57}) c.Set(x, y, Colour{});
  return c;
}

void Pips(Canvas& c, int lit) {
  for (int i = 0; i < kPips; ++i) {
    // Pips sit 11 pixels apart from x = 13, at 13, 24, 35 and 46, each 7 wide.
    const int x = 13 + i * 11;
    c.FillRect(x, 40, 7, 6, Rgb(24, 22, 40));
    // Every pip is first drawn dark, and the first lit ones are then painted gold with a light top
    // row.
    if (i < lit) {
      c.FillRect(x, 40, 7, 6, Rgb(255, 206, 60));
      c.FillRect(x, 40, 7, 1, Rgb(255, 244, 180));
    }
  }
}

void SmallCrate(Canvas& c, Colour body) {
  // A crate face, a darker strip below it for its side, a frame, one diagonal brace and a light
  // top edge.
  c.FillRect(23, 12, 18, 16, body);
  c.FillRect(23, 28, 18, 5, Shade(body, 0.65f));
  c.FrameRect(23, 12, 18, 16, Shade(body, 0.55f));
  c.Line(24, 13, 39, 26, Shade(body, 0.55f));
  c.FillRect(23, 12, 18, 1, Mix(body, kWhite, 0.4f));
}

Canvas GridFace(int frame) {
  if (frame == 0) {
    // For the locked face, the grey ellipse hollowed by a slab-coloured one forms the shackle, and
    // the lock body covers its lower half.
    Canvas c = Slab(Rgb(78, 80, 96));
    // A padlock.
    c.FillEllipse(23, 11, 18, 20, Rgb(170, 172, 186));
    c.FillEllipse(27, 15, 10, 14, Rgb(78, 80, 96));
    c.FillRect(20, 22, 24, 20, Rgb(214, 176, 70));
    c.FillRect(20, 22, 24, 2, Rgb(250, 224, 130));
    c.FillRect(30, 28, 4, 8, Rgb(60, 44, 20));
    c.Outline(kInk);
    return c;
  }
  if (frame == 6) {
    Canvas c = Slab(Rgb(232, 176, 44));
    // A big star for a finished level.
    for (int k = 0; k < 5; ++k) {
      const float a = -kPi / 2 + k * 2 * kPi / 5;
      const float b = a + kPi / 5, d = a - kPi / 5;
      c.FillTriangle(32 + 20 * std::cos(a), 28 + 20 * std::sin(a), 32 + 8 * std::cos(b), 28 + 8 * std::sin(b),
                     32 + 8 * std::cos(d), 28 + 8 * std::sin(d), kWhite);
    }
    c.FillEllipse(24, 20, 16, 16, kWhite);
    c.FillEllipse(27, 22, 5, 4, Rgb(255, 250, 210));
    c.Outline(kInk);
    return c;
  }
  // Open levels: a blue slab with the game's crate and one pip per stage reached.
  const int lit = frame - 1;
  Canvas c = Slab(Hsv(215 - lit * 25, 0.6f, 0.8f));
  SmallCrate(c, Hsv(30, 0.62f, 0.85f));
  Pips(c, lit);
  c.Outline(kInk);
  return c;
}

}  // namespace

Canvas MakeIconSheet() {
  constexpr int kColumns = 3;
  Canvas sheet(kColumns * 64, 3 * 64);
  // The array order fixes the frame positions: the two gear layers at indices 3 and 4 and the
  // backdrop tile at index 8.
  const Canvas frames[] = {ResumeIcon(),
                           QuitIcon(),
                           UndoIcon(),
                           Gear(9, 30, 25, 15, Rgb(130, 150, 190)),
                           Gear(6, 14.5f, 10.5f, 4.5f, Rgb(240, 160, 60)),
                           SkipIcon(),
                           MusicIcon(),
                           StarIcon(),
                           BackdropTile()};
  // The loop count matches the nine frames above, which fill the 3 x 3 sheet.
  for (int i = 0; i < 9; ++i) Place(sheet, frames[i], i, kColumns);
  return sheet;
}

Canvas MakeOptionIcons() {
  constexpr int kColumns = 4;
  Canvas sheet(kColumns * 32, 3 * 32);
  // Twelve 32-pixel icons fill the 4 x 3 sheet in row-major order.
  const Canvas frames[] = {BackArrow(), Speaker(2), Note(),    Monitor(), Keyboard(), Disk(),
                           Bars(),      Gamepad(),  UpDown(),  Globe(),   Person(),   CalmMotion()};
  for (int i = 0; i < 12; ++i) Place(sheet, frames[i], i, kColumns);
  return sheet;
}

Canvas MakeMenuGrid() {
  constexpr int kColumns = 4;
  // Seven faces use seven of the eight cells; the last cell stays transparent.
  constexpr int kFaces = 7;
  Canvas sheet(kColumns * 64, 2 * 64);
  for (int i = 0; i < kFaces; ++i) Place(sheet, GridFace(i), i, kColumns);
  return sheet;
}
