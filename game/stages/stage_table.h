// The stage table: every stage's push allowance and run-length-coded layout, kept as data apart
// from its decoder (level_data.cpp). The table itself is written by tools/stagegen.
#pragma once

struct StageEntry {
  int Allowance;
  const char* Layout;
};

constexpr int kStageCount = 601;

extern const StageEntry kStageTable[kStageCount];
