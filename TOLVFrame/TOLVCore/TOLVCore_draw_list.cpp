// The draw list: each drawing call appends one 30-slot record (kind, geometry, then a copy of the
// draw state) to ASys.Draw. Positions are stored relative to the canvas centre. A full list drops
// further records; the game stays far below the limit.
#include "TOLVCore.h"
#include "TOLVSys.h"

enum RecordKind { kRect = 1 };

// Starts a record and returns it, or nullptr when the list is full.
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

void TOLVCore::Rect(float x, float y, float w, float h) {
  double* rec = NewRecord(kRect);
  if (!rec) return;
  rec[1] = x - rw2;
  rec[2] = y - rh2;
  rec[3] = ASys.DrawSet[12] * ViewScale * w;
  rec[4] = ASys.DrawSet[13] * ViewScale * h;
  CommitRecord(rec);
}

void TOLVCore::Rect(float x, float y, float size) { Rect(x, y, size, size); }
