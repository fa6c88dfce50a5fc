// The draw list: each drawing call appends one 30-slot record (kind, geometry, then a copy of the
// draw state) to ASys.Draw. Positions are stored relative to the canvas centre, taken as whole
// units at the moment of the call. A full list drops further records; the game stays far below.
#include "TOLVCore.h"
#include "TOLVSys.h"

// Draw-state slots read here (numbered from 1).
static constexpr int kRotation = 9;
static constexpr int kHalfThickness = 10;
static constexpr int kSizeX = 12, kSizeY = 13;

// Record slots.
static constexpr int kBlendMode = 1;
static constexpr int kDrawnFrame = 27, kImageSlot = 28, kImageFrame = 29;

// Starts a record, or returns nullptr when the list is full.
static double* NewRecord(int kind) {
  if (ASys.DrawTo >= TOLVSys::kDrawRecords) return nullptr;
  double* rec = ASys.Draw[ASys.DrawTo];
  rec[0] = kind;
  return rec;
}

// Copies the draw state into the record and commits it.
static void CommitRecord(double* rec) {
  const float* d = ASys.DrawSet;
  for (int i = 0; i < 8; ++i) rec[10 + i] = d[1 + i];
  rec[18] = d[9];
  rec[19] = d[10];
  rec[20] = d[11];
  rec[21] = d[32];
  rec[22] = d[33];
  rec[23] = d[14];
  rec[24] = d[15];
  rec[25] = d[16];
  ASys.DrawTo += 1;
}

static float SizeX() { return ASys.DrawSet[kSizeX] * ViewScale; }
static float SizeY() { return ASys.DrawSet[kSizeY] * ViewScale; }

// Rect, Oval and Fan share the layout: centre, then width and (negative) height.
static void QueueCentred(int kind, float x, float y, float w, float h) {
  double* rec = NewRecord(kind);
  if (!rec) return;
  rec[1] = x - rw2;
  rec[2] = y - rh2;
  rec[3] = w;
  rec[4] = h;
  CommitRecord(rec);
}

// Quad, QuadImage and Tri share the layout: the corners in order.
static double* QueueCorners(int kind, const float* xy, int corners) {
  double* rec = NewRecord(kind);
  if (!rec) return nullptr;
  for (int i = 0; i < corners; ++i) {
    rec[1 + 2 * i] = xy[2 * i] - rw2;
    rec[2 + 2 * i] = xy[2 * i + 1] - rh2;
  }
  return rec;
}

static int SlotInRange(int slot) { return slot >= 0 && slot < TOLVSys::kImageSlots; }
static int SlotLoaded(int slot) { return SlotInRange(slot) && ASys.ImgFrames[slot] >= 0; }

static void QueueImage(int kind, int slot, float x, float y, int frame) {
  double* rec = NewRecord(kind);
  if (!rec) return;
  rec[1] = x - rw2;
  rec[2] = y - rh2;
  rec[3] = ASys.DrawSet[kSizeX] * ASys.ImageScale;
  rec[4] = ASys.DrawSet[kSizeY] * ASys.ImageScale;
  rec[kDrawnFrame] = frame;
  rec[kImageSlot] = slot;
  rec[kImageFrame] = frame;
  CommitRecord(rec);
}

// ---------------------------------------------------------------- shapes

void TOLVCore::Rect(float x, float y, float w, float h) {
  QueueCentred(TOLVSys::kKindRect, x, y, SizeX() * w, SizeY() * h);
}

void TOLVCore::Rect(float x, float y, float size) { Rect(x, y, size, size); }

void TOLVCore::Oval(float x, float y, float w, float h) {
  QueueCentred(TOLVSys::kKindOval, x, y, SizeX() * w, SizeY() * h);
}

void TOLVCore::Fan(float x, float y, float r) {
  QueueCentred(TOLVSys::kKindFan, x, y, 2 * r * SizeX(), 2 * r * SizeY());
}

void TOLVCore::Quad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  const float xy[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
  if (double* rec = QueueCorners(TOLVSys::kKindQuad, xy, 4)) CommitRecord(rec);
}

void TOLVCore::FullTri(float x1, float y1, float x2, float y2, float x3, float y3) {
  const float xy[6] = {x1, y1, x2, y2, x3, y3};
  if (double* rec = QueueCorners(TOLVSys::kKindTri, xy, 3)) CommitRecord(rec);
}

// The three points sit on an ellipse around (x, y); with no rotation the first is straight up.
void TOLVCore::Tri(float x, float y, float w, float h) {
  const float rot = ASys.DrawSet[kRotation];
  float xy[6];
  for (int i = 0; i < 3; ++i) {
    const float a = rot + 120.0f * i;
    xy[2 * i] = x + Sin(a) * SizeX() * w;
    xy[2 * i + 1] = y + Cos(a) * SizeY() * h;
  }
  FullTri(xy[0], xy[1], xy[2], xy[3], xy[4], xy[5]);
}

// Shifts the centre k half-radii away from the apex first, which places a triangle by its base.
void TOLVCore::Tri_Fix(float x, float y, float w, float h, float k) {
  const float rot = ASys.DrawSet[kRotation];
  const float d = (Cos(60) - Cos(0)) * (SizeY() * h) * k;
  Tri(x + Sin(rot + 180) * d, y - Cos(rot + 180) * d, w, h);
}

// A quad around the segment, as wide as the line thickness whatever the size.
void TOLVCore::Line(float x1, float y1, float x2, float y2) {
  const float t = ASys.DrawSet[kHalfThickness];
  const float a = Atan2(x2 - x1, y1 - y2);
  const float p = a + 90, m = a - 90;
  Quad(x1 + Sin(p) * t, y1 - Cos(p) * t, x2 + Sin(p) * t, y2 - Cos(p) * t, x2 + Sin(m) * t,
       y2 - Cos(m) * t, x1 + Sin(m) * t, y1 - Cos(m) * t);
}

// ---------------------------------------------------------------- blend

// A blend record also ends the renderer's batch, so a repeat of the mode in force is not queued.
void TOLVCore::SetBlend(int mode) {
  if (mode == ASys.CurBlend) return;
  double* rec = NewRecord(TOLVSys::kKindBlend);
  if (!rec) return;
  rec[kBlendMode] = mode;
  ASys.DrawTo += 1;
  ASys.CurBlend = mode;
}

// ---------------------------------------------------------------- images

void TOLVCore::DrawImg(int slot, float x, float y, int frame) {
  if (SlotLoaded(slot)) QueueImage(TOLVSys::kKindImage, slot, x, y, frame);
}

void TOLVCore::DrawBlur(int slot, float x, float y, int frame) {
  if (!SlotLoaded(slot)) {
    Debuglog(fstr("Missing Image %i", slot));
    return;
  }
  QueueImage(TOLVSys::kKindImageBlur, slot, x, y, frame);
}

void TOLVCore::QuadImg(int slot, float x1, float y1, float x2, float y2, float x3, float y3,
                       float x4, float y4, int frame) {
  if (!SlotLoaded(slot)) {
    Debuglog(fstr("Missing Image %i", slot));
    return;
  }
  const float xy[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
  double* rec = QueueCorners(TOLVSys::kKindQuadImage, xy, 4);
  if (!rec) return;
  rec[kImageSlot] = slot;
  rec[kImageFrame] = frame;
  CommitRecord(rec);
}

// The screen copy is centred on the canvas; its own draw scale makes it exactly canvas-wide.
void TOLVCore::DrawBuffer() {
  if (!SlotLoaded(TOLVSys::kScreenCopySlot)) {
    Debuglog("Previous Buffer Missing");
    return;
  }
  double* rec = NewRecord(TOLVSys::kKindImage);
  if (!rec) return;
  rec[1] = 0;
  rec[2] = 0;
  rec[3] = ASys.DrawSet[kSizeX];
  rec[4] = ASys.DrawSet[kSizeY];
  rec[kImageSlot] = TOLVSys::kScreenCopySlot;
  rec[kImageFrame] = 0;
  CommitRecord(rec);
}
