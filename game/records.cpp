// Stage records: for every stage whether it was solved, the fewest pushes it took and whether only
// a hint or playback got it solved, measured against par, the stage's least pushes. Par is
// counted from the certificates built into the program, never copied by hand, so a regenerated
// stage set brings its own pars. The records file itself is records_file.cpp.
#include <algorithm>

#include "MyGame.h"
#include "certificates.h"
#include "layout.h"
#include "stages/stage_certificates.h"

namespace {

constexpr float kRecordLineY = 0.3f;  // of the canvas height, above the board's middle
constexpr float kRecordLineSize = 1.25f;
constexpr float kRecordPlateShade = 16, kRecordPlateAlpha = 0.75f;
constexpr float kRecordPlatePad = 10;
constexpr float kLineHeight = 24;
constexpr float kAtParColour[3] = {255, 226, 96};
constexpr float kOverParColour[3] = {200, 220, 255};

}  // namespace

// ===== Par =====

void MyGame::CountPars() {
  for (int& par : StagePar) par = kUnsolved;
  for (const auto& [stage, steps] : Rules::ReadCertificates(kStageCertificates)) {
    Rules::Stage decoded;
    if (stage < 0 || stage >= kStageCount || !Rules::DecodeStage(kStageTable[stage].Layout, decoded, nullptr)) continue;
    StagePar[stage] = Rules::CertificatePushes(decoded, steps);
  }
}

// ===== Records =====

void MyGame::RecordSolve(int stage, int pushes, int helped) {
  if (stage < 0 || stage >= kStageCount || pushes < 0) return;
  StageRecord& record = StageRecords[stage];
  const bool first = record.Fewest == kUnsolved;
  const bool ownReplacesHelped = record.Helped == 1 && helped == 0;
  if (first || ownReplacesHelped) {
    record = {pushes, helped ? 1 : 0};
  } else if ((helped != 0) == (record.Helped != 0) && pushes < record.Fewest) {
    record.Fewest = pushes;
  } else {
    return;
  }
  RecordsPending = 1;
}

int MyGame::ParInPlay() const {
  if (FileStageActive != 0) return Prover.ResultOf(FileStageLevel).LeastPushes;
  return StageIndex >= 0 && StageIndex < kStageCount ? StagePar[StageIndex] : kUnsolved;
}

bool MyGame::SolvedAtPar(int stage) const {
  if (stage < 0 || stage >= kStageCount) return false;
  const StageRecord& record = StageRecords[stage];
  return record.Fewest != kUnsolved && record.Helped == 0 && StagePar[stage] >= 0 &&
         record.Fewest <= StagePar[stage];
}

int MyGame::LevelStagesAtPar(int level) const {
  int count = 0;
  for (int s = 0; s < kStagesPerLevel; ++s) count += SolvedAtPar((level - 1) * kStagesPerLevel + s) ? 1 : 0;
  return count;
}

// ===== Drawing =====

void MyGame::DrawStageRecord() {
  if (SolvedTimer <= 0 || LessonRoom >= 0 || F2Toggle != 0) return;
  const int used = PushBudget - PushesLeft;
  const int par = ParInPlay();
  const string line = par >= 0 ? fstr("%i pushes - par %i", used, par) : fstr("%i pushes", used);
  const float* colour = par >= 0 && used <= par ? kAtParColour : kOverParColour;
  const float y = ScreenH * kRecordLineY;
  ResetDraw();
  SetSize(kRecordLineSize);
  const float width = StringWidth(line) + 2 * kRecordPlatePad;
  const float height = kLineHeight * kRecordLineSize + kRecordPlatePad;
  ResetDraw();
  SetCol(kRecordPlateShade, kRecordPlateShade, kRecordPlateShade, kRecordPlateAlpha);
  Rect(ScreenW / 2, y, width, height);
  SetCol(colour[0], colour[1], colour[2]);
  SetSize(kRecordLineSize);
  Text(ScreenW / 2, y, line, 1);
}
