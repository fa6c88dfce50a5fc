// The renderer: turns the handed-over list DrawR into OpenGL 2.0 immediate-mode triangles,
// saves a screenshot while F10 is held, presents the frame and pumps window events. The list
// survives until the next hand-over, so a render between two updates redraws the same frame.
//
// Records are drawn strictly in list order, in batches that share one texture: the white block
// for plain shapes, an image slot's texture for images. Every slot keeps its own GPU texture,
// uploaded again only when the slot's pixels change, so switching between sheets costs a bind
// rather than an upload. The filter is chosen per frame by the smoothing slot of the draw state.
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "TOLVCore.h"
#include "TOLVSys_platform.h"

double DrawR[TOLVSys::kRenderRecords][TOLVSys::kRecordSlots];
int DrawToRT = 0;

// Draw-state slots (numbered from 1).
static constexpr int kClearNow = 22, kClearTarget = 25, kClearDivisor = 28;
static constexpr int kSmoothing = 50;
static constexpr int kScreenshotButton = 66;

// Record slots.
static constexpr int kColourA = 10, kColourB = 14;
static constexpr int kRotation = 18;
static constexpr int kImageSlot = 28, kImageFrame = 29;

// Texture keys: none, the white block, an image slot, or a slot's blur array (slot + 200).
static constexpr int kNoTexture = -1;
static constexpr int kWhiteKey = -2;
static constexpr int kBlurKeyOffset = 200;
static constexpr int kWhiteBlockSide = 8;

static constexpr int kBatchLimit = 50001;
static constexpr int kRoundSegments = 36;
static constexpr float kSegmentDegrees = 10;
static constexpr float kRadiansPerDegree = 0.017453f;

static int TexUse = kNoTexture;
static int TriCount = 0;
static GLint RenderMode = GL_NEAREST;
// The blend mode of the last blend record, and whether blending is on for the open batch.
static int BlendMode = 1;
static bool Blending = true;

// One GPU texture per slot and per pixel array (picture, blur), with the version of the slot it
// holds and the filter last set on it. Names belong to the context that made them.
struct SlotTexture {
  GLuint name = 0;
  unsigned version = 0;
  int side = 0;
  // The rows of the slot's pixels the texture holds, from the top (see UsedRows).
  int rows = 0;
  GLint filter = 0;
  int lastUsedMs = 0;  // pacing-clock time of the last render that drew with it
};
static SlotTexture SlotTextures[2][TOLVSys::kImageSlots];
static SlotTexture WhiteTexture;
static int FrameMs = 0;
// A slot texture no render has used for this long is given back: the driver keeps a full copy
// of each, and the pictures of a screen left behind, such as the engine logo of the loading
// screen, would otherwise hold that memory for the whole run.
static constexpr int kIdleTextureMs = 5000;

void TOLVSys::RenderBuffer() {
  const size_t bytes = sizeof(Draw[0]) * size_t(DrawTo);
  if (DrawTo == DrawToRT && memcmp(DrawR, Draw, bytes) == 0) return;
  ListChanged = 1;
  DrawToRT = DrawTo;
  memcpy(DrawR, Draw, bytes);
}

// ---------------------------------------------------------------- frames that change nothing

// Everything besides the list that decides the picture a render presents. The pictures are
// named by their versions, which every change of a slot's pixels bumps.
struct FrameInputs {
  int W = 0, H = 0;
  float Overscan = 0;
  float Clear[3] = {};
  GLint Filter = 0;
  int Wireframe = 0;
  int Respecify = 0;
  unsigned Versions[TOLVSys::kImageSlots] = {};
};
static FrameInputs Presented;

static FrameInputs InputsNow(const TOLVSys& sys, float overscan) {
  FrameInputs f;
  f.W = sys.FramebufferW;
  f.H = sys.FramebufferH;
  f.Overscan = overscan;
  for (int c = 0; c < 3; ++c) f.Clear[c] = sys.DrawSet[kClearNow + c];
  f.Filter = RenderMode;
  f.Wireframe = Wireframe;
  f.Respecify = sys.RespecifyTextures;
  memcpy(f.Versions, sys.ImgVersion, sizeof f.Versions);
  return f;
}

static bool SameInputs(const FrameInputs& a, const FrameInputs& b) {
  return a.W == b.W && a.H == b.H && a.Overscan == b.Overscan && a.Clear[0] == b.Clear[0] &&
         a.Clear[1] == b.Clear[1] && a.Clear[2] == b.Clear[2] && a.Filter == b.Filter &&
         a.Wireframe == b.Wireframe && a.Respecify == b.Respecify &&
         memcmp(a.Versions, b.Versions, sizeof a.Versions) == 0;
}

// ---------------------------------------------------------------- textures and batches

// A replaced window brings a new context in which none of our texture names exist. The white
// block is made first in every context, so whether its name still exists tells which happened.
static void BindSlotTexture(TOLVSys& sys, int key);

static void ForgetTexturesOfOldContext(TOLVSys& sys) {
  if (WhiteTexture.name != 0 && glIsTexture(WhiteTexture.name)) return;
  WhiteTexture = SlotTexture();
  for (auto& kind : SlotTextures)
    for (SlotTexture& t : kind) t = SlotTexture();
  BindSlotTexture(sys, kWhiteKey);
}

static void SetFilter(GLint filter) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

static void Upload(int side, int rows, const unsigned char* pixels) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

static bool RowEmpty(const unsigned char* p, int side, int y) {
  const unsigned char* row = p + size_t(y) * size_t(side) * 4;
  return std::all_of(row, row + size_t(side) * 4, [](unsigned char c) { return c == 0; });
}

// The rows a sheet's texture holds: from the top, a power of two that covers every row holding
// anything (a sheet's last row of cells often leaves much of a square texture empty). Texture
// coordinates so only change by a power of two, which keeps every pixel on the very texel it
// sampled from the whole texture.
static int UsedRows(const unsigned char* p, int side) {
  int last = side - 1;
  while (last > 0 && RowEmpty(p, side, last)) --last;
  int rows = 1;
  while (rows <= last && rows < side) rows *= 2;
  return rows;
}

static const unsigned char* PixelsFor(TOLVSys& sys, int key, int& side) {
  if (key == kWhiteKey) {
    side = kWhiteBlockSide;
    return WhiteBlock;
  }
  const int slot = key % kBlurKeyOffset;
  side = sys.iSize[slot];
  if (key >= kBlurKeyOffset) return sys.BlurPixels(slot);
  // A packed picture has no texture left, so this is its upload.
  if (!sys.PackedPixels[slot].empty()) sys.UnpackPixels(slot);
  return sys.Image[slot].data();
}

// The benchmark's comparison path: texture 0 re-specified from the slot's pixels every time.
static void RespecifyTexture(TOLVSys& sys, int key) {
  if (key >= 0) sys.PixelsBack(key % kBlurKeyOffset);
  int side = 0;
  const unsigned char* pixels = PixelsFor(sys, key, side);
  const bool band = key >= 0 && key < kBlurKeyOffset && sys.BandRows[key] > 0;
  glBindTexture(GL_TEXTURE_2D, 0);
  SetFilter(RenderMode);
  Upload(side, band ? sys.BandRows[key] : side, pixels);
}

static void BindSlotTexture(TOLVSys& sys, int key) {
  SlotTexture* t = &WhiteTexture;
  unsigned version = 0;
  if (key != kWhiteKey) {
    const int slot = key % kBlurKeyOffset;
    t = &SlotTextures[key >= kBlurKeyOffset][slot];
    version = sys.ImgVersion[slot];
  }
  int side = 0;
  const unsigned char* pixels = PixelsFor(sys, key, side);
  const bool fresh = t->name == 0;
  t->lastUsedMs = FrameMs;
  if (fresh) glGenTextures(1, &t->name);
  glBindTexture(GL_TEXTURE_2D, t->name);
  if (fresh || t->version != version || t->side != side) {
    t->rows = side;
    if (key >= 0 && key < TOLVSys::kLoadableSlots && sys.ImgFrames[key] > 1)
      t->rows = UsedRows(pixels, side);
    if (key >= 0 && key < TOLVSys::kLoadableSlots && sys.BandRows[key] > 0)
      t->rows = sys.BandRows[key];
    Upload(side, t->rows, pixels);
    t->version = version;
    t->side = side;
    // A picture's own copy is given back once the texture holds it (see PixelsOnGpu).
    if (key >= 0 && key < TOLVSys::kLoadableSlots) {
      sys.GiveBackPixels(key);
      sys.PixelsOnGpu[key] = 1;
    }
  }
  if (fresh || t->filter != RenderMode) {
    SetFilter(RenderMode);
    t->filter = RenderMode;
  }
}

// The pacing-clock time of the last drawn frame: what it drew with stays in use while it stays on
// screen.
static int PresentedMs = 0;

// The version of each slot's pixels last offered for packing.
static unsigned PackTried[TOLVSys::kImageSlots] = {};

// A texture that holds a picture's only copy is read back and its pixels packed first.
static void ReleaseIdleTextures(TOLVSys& sys) {
  for (int kind = 0; kind < 2; ++kind)
    for (int slot = 0; slot < TOLVSys::kImageSlots; ++slot) {
      SlotTexture& t = SlotTextures[kind][slot];
      if (t.name != 0 && t.lastUsedMs != PresentedMs && FrameMs - t.lastUsedMs > kIdleTextureMs) {
        if (kind == 0 && sys.PixelsOnGpu[slot]) {
          sys.PixelsBack(slot);
          sys.PackPixels(slot);
          PackTried[slot] = sys.ImgVersion[slot];
        }
        glDeleteTextures(1, &t.name);
        t = SlotTexture();
      }
    }
}

// A picture's own copy that has sat unchanged and undrawn as long is packed as well: pictures
// loaded for a later screen (or for none) wait packed until they are drawn or painted. Each
// version of a slot's pixels is tried once.
static unsigned SeenVersion[TOLVSys::kLoadableSlots] = {};
static int SeenChangeMs[TOLVSys::kLoadableSlots] = {};

static void PackIdleCopies(TOLVSys& sys) {
  for (int slot = 0; slot < TOLVSys::kLoadableSlots; ++slot) {
    if (sys.ImgVersion[slot] != SeenVersion[slot]) {
      SeenVersion[slot] = sys.ImgVersion[slot];
      SeenChangeMs[slot] = FrameMs;
    } else if (PackTried[slot] != sys.ImgVersion[slot] && sys.iSize[slot] > 0 &&
               !sys.Image[slot].empty() && SlotTextures[0][slot].name == 0 &&
               FrameMs - SeenChangeMs[slot] > kIdleTextureMs) {
      sys.PackPixels(slot);
      PackTried[slot] = sys.ImgVersion[slot];
    }
  }
}

// Pixel arrays freed among live blocks would otherwise stay with the process.
static void ReturnFreedPages(TOLVSys& sys) {
  if (sys.PixelsGivenBack) malloc_trim(0);
  sys.PixelsGivenBack = 0;
}

void TOLVSys::PixelsBack(int slot) {
  if (slot < 0 || slot >= kImageSlots) return;
  if (!PackedPixels[slot].empty()) UnpackPixels(slot);
  if (!PixelsOnGpu[slot]) return;
  PixelsOnGpu[slot] = 0;
  const SlotTexture& t = SlotTextures[0][slot];
  Image[slot].assign(PixelBytes(slot), 0);
  if (t.name == 0 || !window) return;
  glBindTexture(GL_TEXTURE_2D, t.name);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, Image[slot].data());
}

void TOLVSys::AllPixelsBack() {
  // Packed pictures need no texture, so they stay packed.
  for (int slot = 0; slot < kImageSlots; ++slot)
    if (PixelsOnGpu[slot]) PixelsBack(slot);
}

static GLubyte Channel(double v) { return GLubyte(v < 0 ? 0 : (v > 255 ? 255 : int(v))); }

static void CloseBatch() {
  if (TexUse != kNoTexture) glEnd();
}

// A record that covers what lies under it with fully opaque pixels is drawn without blending:
// in the normal blend mode that gives the same picture, and rasterising it costs much less.
// Both colours must be fully opaque, and so must every texel of the texture.
static bool DrawsOpaque(const double* rec, bool opaqueTexture) {
  return opaqueTexture && BlendMode == 1 && Channel(rec[kColourA]) == 255 &&
         Channel(rec[kColourB]) == 255;
}

// Opens a batch for the key and blending unless the open one already uses them and has room.
static void UseTexture(TOLVSys& sys, int key, bool opaque) {
  const bool blend = !opaque;
  if (key == TexUse && Blending == blend && TriCount < kBatchLimit) return;
  CloseBatch();
  TexUse = key;
  if (Blending != blend) {
    Blending = blend;
    if (Blending)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
  }
  if (sys.RespecifyTextures)
    RespecifyTexture(sys, key);
  else
    BindSlotTexture(sys, key);
  glBegin(GL_TRIANGLES);
  TriCount = 0;
}

// ---------------------------------------------------------------- vertices

// Colours are stored alpha first; `colour` points at the alpha slot of colour A or B.
static void Vertex(double x, double y, float s, float t, const double* colour) {
  glColor4ub(Channel(colour[1]), Channel(colour[2]), Channel(colour[3]), Channel(colour[0]));
  glTexCoord2f(s, t);
  glVertex2d(x, y);
}

static void Count(TOLVSys& sys, int triangles, int polys) {
  TriCount += triangles;
  sys.PolyCounter += polys;
  sys.ObjCounter += 1;
}

// Rect and Image: a rotated box around the centre, bottom edge colour A, top edge colour B; the
// box spans y0 (its bottom edge) to y1 relative to the centre, -hh to hh for a whole one.
static void EmitBox(const double* rec, double hw, double y0, double y1, const float tex[4][2]) {
  double cx[4] = {-hw, hw, hw, -hw};
  double cy[4] = {y0, y0, y1, y1};
  if (rec[kRotation] != 0) {
    const double r = rec[kRotation] * kRadiansPerDegree;
    const double c = std::cos(r), s = std::sin(r);
    for (int i = 0; i < 4; ++i) {
      const double dx = cx[i], dy = cy[i];
      cx[i] = dx * c - dy * s;
      cy[i] = dx * s + dy * c;
    }
  }
  const double* colour[4] = {rec + kColourA, rec + kColourA, rec + kColourB, rec + kColourB};
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (const int i : kOrder) Vertex(rec[1] + cx[i], rec[2] + cy[i], tex[i][0], tex[i][1], colour[i]);
}

// Quad and QuadImage: the four stored corners as two triangles.
static void EmitCorners(const double* rec, const double* colour[4], const float tex[4][2]) {
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (const int i : kOrder) Vertex(rec[1 + 2 * i], rec[2 + 2 * i], tex[i][0], tex[i][1], colour[i]);
}

// Oval and Fan: 36 wedges around the centre. An oval shades from colour A at the centre to
// colour B at the rim; a fan draws each wedge flat, colour A for odd wedges and B for even ones.
static void EmitRound(const double* rec, double startDegrees, bool flat) {
  const double rx = rec[3] / 2, ry = rec[4] / 2;
  const double* a = rec + kColourA;
  const double* b = rec + kColourB;
  for (int i = 0; i < kRoundSegments; ++i) {
    const double* rim = flat && (i % 2 == 1) ? a : b;
    const double* centre = flat ? rim : a;
    const double a0 = (startDegrees + kSegmentDegrees * i) * kRadiansPerDegree;
    const double a1 = (startDegrees + kSegmentDegrees * (i + 1)) * kRadiansPerDegree;
    Vertex(rec[1], rec[2], 0, 0, centre);
    Vertex(rec[1] + std::sin(a0) * rx, rec[2] - std::cos(a0) * ry, 0, 0, rim);
    Vertex(rec[1] + std::sin(a1) * rx, rec[2] - std::cos(a1) * ry, 0, 0, rim);
  }
}

// ---------------------------------------------------------------- record kinds

void TOLVSys::RenderRect(const double* rec) {
  static constexpr float kTex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  UseTexture(*this, kWhiteKey, DrawsOpaque(rec, true));
  EmitBox(rec, rec[3] / 2, -rec[4] / 2, rec[4] / 2, kTex);
  Count(*this, 1, 2);
}

void TOLVSys::RenderQuad(const double* rec) {
  static constexpr float kTex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const double* colour[4] = {rec + kColourA, rec + kColourB, rec + kColourB, rec + kColourA};
  UseTexture(*this, kWhiteKey, DrawsOpaque(rec, true));
  EmitCorners(rec, colour, kTex);
  Count(*this, 1, 2);
}

void TOLVSys::RenderTri(const double* rec) {
  UseTexture(*this, kWhiteKey, DrawsOpaque(rec, true));
  Vertex(rec[1], rec[2], 0, 0, rec + kColourB);
  Vertex(rec[3], rec[4], 1, 0, rec + kColourA);
  Vertex(rec[5], rec[6], 1, 1, rec + kColourA);
  Count(*this, 1, 2);
}

void TOLVSys::RenderOval(const double* rec) {
  UseTexture(*this, kWhiteKey, DrawsOpaque(rec, true));
  EmitRound(rec, 0, false);
  Count(*this, kRoundSegments, kRoundSegments);
}

void TOLVSys::RenderFan(const double* rec) {
  UseTexture(*this, kWhiteKey, DrawsOpaque(rec, true));
  EmitRound(rec, -rec[kRotation], true);
  Count(*this, kRoundSegments, kRoundSegments);
}

// The frame's cell in the slot's texture; a frame out of range shows frame 0.
static void FrameCell(const TOLVSys& sys, int slot, double frameValue, float cell[4]) {
  int frame = int(frameValue);
  if (frame < 0 || frame > sys.ImgFrames[slot] - 1) frame = 0;
  const int perRow = sys.iFramesW[slot] > 0 ? sys.iFramesW[slot] : 1;
  const float side = sys.iFramesWz[slot];
  cell[0] = side * float(frame % perRow);
  cell[1] = side * float(frame / perRow);
  cell[2] = cell[0] + side;
  cell[3] = cell[1] + side;
}

static bool DrawableSlot(const TOLVSys& sys, int slot, bool screenCopyAllowed) {
  const bool inRange = (slot >= 0 && slot < TOLVSys::kLoadableSlots) ||
                       (screenCopyAllowed && slot == TOLVSys::kScreenCopySlot);
  return inRange && sys.ImageReady(slot);
}

// The part of a frame cell (rows t0..t1 as fractions of the texture side) that the bound
// texture holds, in the texture's own height; false when none of it. Only a sheet's empty last
// cells can lie below the rows its texture holds.
struct CellSpan {
  float to = 1;          // how much of the cell from its top: 1 for all of it
  float t0 = 0, t1 = 1;  // its rows in the texture
};
static bool SpanInTexture(const TOLVSys& sys, int key, float t0, float t1, CellSpan& span) {
  span.t0 = t0;
  span.t1 = t1;
  if (key >= 0 && key < TOLVSys::kLoadableSlots && sys.BandRows[key] > 0) {
    // Scaled by a power of two, so every row lands on the texel it did; rows wrap to the band.
    const float scale = float(sys.iSize[key]) / float(sys.BandRows[key]);
    span.t0 = t0 * scale;
    span.t1 = t1 * scale;
    return true;
  }
  if (key < 0 || key >= TOLVSys::kLoadableSlots || sys.RespecifyTextures) return true;
  const SlotTexture& t = SlotTextures[0][key];
  if (t.rows == t.side) return true;
  const float scale = float(t.side) / float(t.rows);
  const float bottom = std::min(t1, 1 / scale);
  if (t0 >= bottom) return false;
  span.to = (bottom - t0) / (t1 - t0);
  span.t0 = t0 * scale;
  span.t1 = bottom * scale;
  return true;
}

// ---------------------------------------------------------------- bands

// Frame rows beyond a band's inked ones that its draw still covers: the scissor's edge then lies
// where every texel is clear, whichever way the rasteriser rounds and whatever the filter.
static constexpr double kBandMarginRows = 2;

// The window row (from the bottom) of a canvas-relative y, through the renderer's transform.
static double WindowY(double x, double y) {
  GLdouble model[16], proj[16];
  GLint view[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, view);
  double eye[4] = {};
  for (int i = 0; i < 4; ++i) eye[i] = model[i] * x + model[4 + i] * y + model[12 + i];
  double clip[4] = {};
  for (int i = 0; i < 4; ++i)
    clip[i] =
        proj[i] * eye[0] + proj[4 + i] * eye[1] + proj[8 + i] * eye[2] + proj[12 + i] * eye[3];
  return view[1] + (clip[1] / clip[3] + 1) / 2 * view[3];
}

// A band is drawn as the whole square would be, over a scissor around its inked rows: the same
// triangles and coordinates give every covered pixel the texel it had, and the pixels left out
// showed clear texels. Where a pixel inside could sample beyond the band (the band's clear rows
// are fewer than a pixel's reach) or the draw is turned (no axis-aligned scissor fits), the slot
// becomes the whole square again. Returns whether a scissor is set.
static bool ScissorBand(TOLVSys& sys, const double* rec, int slot) {
  const int rows = sys.BandRows[slot];
  if (rows <= 0 || Wireframe == 1) return false;
  // The transform cannot be read, nor the scissor set, inside a batch.
  CloseBatch();
  TexUse = kNoTexture;
  const int side = sys.iSize[slot], top = (side - rows) / 2;
  const double hh = rec[4] * sys.ImgScale[slot];
  const auto rowY = [&](double r) { return WindowY(rec[1], rec[2] + hh - 2 * hh * r / side); };
  const double pixelsPerRow = std::fabs(rowY(side) - rowY(0)) / side;
  const double reach = kBandMarginRows + (pixelsPerRow > 0 ? 0.5 / pixelsPerRow : side) + 1;
  const bool fits =
      sys.VisibleTop[slot] - top >= reach && top + rows - sys.VisibleEnd[slot] >= reach;
  if (rec[kRotation] != 0 || !fits) {
    sys.WholeFromBand(slot);
    return false;
  }
  const double a = rowY(sys.VisibleTop[slot] - kBandMarginRows);
  const double b = rowY(sys.VisibleEnd[slot] + kBandMarginRows);
  const int low = int(std::floor(std::min(a, b))), high = int(std::ceil(std::max(a, b)));
  glScissor(0, low, sys.FramebufferW, high - low);
  glEnable(GL_SCISSOR_TEST);
  return true;
}

static void RenderImageWith(TOLVSys& sys, const double* rec, int keyOffset) {
  const int slot = int(rec[kImageSlot]);
  if (!DrawableSlot(sys, slot, true)) return;
  const bool scissored =
      keyOffset == 0 && slot < TOLVSys::kLoadableSlots && ScissorBand(sys, rec, slot);
  float c[4];
  FrameCell(sys, slot, rec[kImageFrame], c);
  UseTexture(sys, slot + keyOffset, keyOffset == 0 && DrawsOpaque(rec, sys.ImageOpaque(slot)));
  CellSpan span;
  if (SpanInTexture(sys, slot + keyOffset, c[1], c[3], span)) {
    // The texture's first row is the picture's top, which goes on the upper corners (+hh).
    const float tex[4][2] = {{c[0], span.t1}, {c[2], span.t1}, {c[2], span.t0}, {c[0], span.t0}};
    const double hh = rec[4] * sys.ImgScale[slot];
    const double y0 = span.to == 1 ? -hh : hh - 2 * hh * span.to;
    EmitBox(rec, rec[3] * sys.ImgScale[slot], y0, hh, tex);
  }
  Count(sys, 1, 2);
  if (scissored) {
    CloseBatch();
    TexUse = kNoTexture;
    glDisable(GL_SCISSOR_TEST);
  }
}

void TOLVSys::RenderImage(const double* rec) { RenderImageWith(*this, rec, 0); }

void TOLVSys::RenderImageBlur(const double* rec) { RenderImageWith(*this, rec, kBlurKeyOffset); }

void TOLVSys::RenderQuadImage(const double* rec) {
  const int slot = int(rec[kImageSlot]);
  if (!DrawableSlot(*this, slot, false)) return;
  // Four free corners leave no scissor to hold a band to its rows.
  if (BandRows[slot] > 0) {
    CloseBatch();
    TexUse = kNoTexture;
    WholeFromBand(slot);
  }
  float c[4];
  FrameCell(*this, slot, rec[kImageFrame], c);
  const double* colour[4] = {rec + kColourA, rec + kColourA, rec + kColourB, rec + kColourB};
  UseTexture(*this, slot, DrawsOpaque(rec, ImageOpaque(slot)));
  CellSpan span;
  if (SpanInTexture(*this, slot, c[1], c[3], span)) {
    const float tex[4][2] = {{c[0], span.t0}, {c[2], span.t0}, {c[2], span.t1}, {c[0], span.t1}};
    // Corners 1 and 2 hold the cell's top, 4 and 3 its bottom: the bottom ones move up to the
    // span's end.
    double corners[9] = {};
    std::copy(rec, rec + 9, corners);
    for (int side = 0; side < 2 && span.to != 1; ++side)
      for (int axis = 0; axis < 2; ++axis) {
        const double a = rec[1 + 2 * side + axis], b = rec[1 + 2 * (3 - side) + axis];
        corners[1 + 2 * (3 - side) + axis] = a + (b - a) * span.to;
      }
    EmitCorners(corners, colour, tex);
  }
  Count(*this, 1, 2);
}

// ---------------------------------------------------------------- the frame

// The clear colour eases from its current value (slots 22..24) towards its target (25..27) by
// the fade divisor (28), and snaps once it is within one step.
static void FadeClearColour(float* d) {
  for (int c = 0; c < 3; ++c) {
    float& current = d[kClearNow + c];
    const float target = d[kClearTarget + c];
    current -= (current - target) / d[kClearDivisor];
    const int gap = int(current - target);
    if (gap >= -1 && gap <= 1) current = target;
  }
}

static void SetBlendMode(int mode) {
  if (mode >= 1 && mode <= 3) BlendMode = mode;
  switch (mode) {
    case 1: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    case 2: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
    case 3: glBlendFunc(GL_ONE_MINUS_SRC_COLOR, GL_ONE); break;
    default: break;
  }
}

void TOLVSys::RenderSys(float overscan) {
  // Nothing can be shown in a window destroyed from outside; the game is on its way out.
  if (!window || WindowLostX11()) return;
  RenderMode = DrawSet[kSmoothing] == 1 ? GL_LINEAR : GL_NEAREST;
  FrameMs = TOLVCore::PaceMills();
  glfwGetFramebufferSize(window, &FramebufferW, &FramebufferH);
  // A minimised window reports no height; keep the aspect finite.
  if (FramebufferH <= 0) FramebufferH = 1;
  Aspect = float(FramebufferW) / float(FramebufferH);
  OverscanScaleX = 1 / (1 - overscan / 2);
  OverscanScaleY = 1 / (1 - overscan / 2 * Aspect);
  // The fade moves on at every render, drawn or not, so it takes the time it always took.
  FadeClearColour(DrawSet);
  const FrameInputs inputs = InputsNow(*this, overscan);
  // A screenshot reads the frame back from the buffer it is drawn into, so it is always drawn.
  const bool screenshot = Button[kScreenshotButton] == 1;
  if (DrawUnchangedFrames == 0 && ListChanged == 0 && WindowStale == 0 && !screenshot &&
      SameInputs(inputs, Presented)) {
    FramesKept += 1;
    ReleaseIdleTextures(*this);
    PackIdleCopies(*this);
    ReturnFreedPages(*this);
    glfwPollEvents();
    return;
  }
  ListChanged = 0;
  WindowStale = 0;
  Presented = inputs;
  PresentedMs = FrameMs;
  FramesDrawn += 1;
  glViewport(0, 0, FramebufferW, FramebufferH);
  ForgetTexturesOfOldContext(*this);
  glPolygonMode(GL_FRONT_AND_BACK, Wireframe == 1 ? GL_LINE : GL_FILL);
  glClearColor(DrawSet[kClearNow] / 255, DrawSet[kClearNow + 1] / 255,
               DrawSet[kClearNow + 2] / 255, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SetBlendMode(1);
  glEnable(GL_BLEND);
  Blending = true;
  if (Wireframe == 1)
    glDisable(GL_TEXTURE_2D);
  else
    glEnable(GL_TEXTURE_2D);

  // Record coordinates are centre-relative canvas units, y downwards; overscan shrinks the
  // picture by overscan/2 of the screen on each side.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glScalef((2 - overscan) / ViewWidth, -((2 - Aspect * overscan) / ViewWidth) * Aspect, 1);

  TexUse = kNoTexture;
  TriCount = 0;
  PolyCounter = 0;
  ObjCounter = 0;
  for (int i = 0; i < DrawToRT; ++i) {
    const double* rec = DrawR[i];
    switch (int(rec[0])) {
      case kKindRect: RenderRect(rec); break;
      case kKindQuad: RenderQuad(rec); break;
      case kKindOval: RenderOval(rec); break;
      case kKindFan: RenderFan(rec); break;
      case kKindTri: RenderTri(rec); break;
      case kKindImage: RenderImage(rec); break;
      case kKindQuadImage: RenderQuadImage(rec); break;
      case kKindImageBlur: RenderImageBlur(rec); break;
      case kKindBlend:
        CloseBatch();
        TexUse = kNoTexture;
        SetBlendMode(int(rec[1]));
        break;
      default: break;
    }
  }
  CloseBatch();
  TexUse = kNoTexture;
  glPopMatrix();
  ReleaseIdleTextures(*this);
  PackIdleCopies(*this);
  // Saved before the swap, while the back buffer is certain to hold this frame.
  if (screenshot) Screenshot();
  ReturnFreedPages(*this);
  glfwSwapInterval(1);
  glfwSwapBuffers(window);
  glfwPollEvents();
}
