// The "Play a File" overlay: first the level files found in the Levels folders (and the one named
// on the command line), then the open file's levels, each with its verdict: the least pushes once
// proven, "Unsolvable", or why it cannot be a stage here. Keys and the pointer work as on the
// title: a first click selects a row, a second click on it acts; presses held from another
// screen act only once released.
#include <algorithm>
#include <filesystem>

#include "MyGame.h"
#include "verdict_colours.h"
#include "front_end_keys.h"

using namespace FrontEnd;

namespace {

constexpr int kVerticalLatch = LatchCell::kFileVertical, kConfirmLatch = LatchCell::kFileConfirm;
constexpr int kBackLatch = LatchCell::kFileBack, kPointerLatch = LatchCell::kFilePointer;
constexpr int kEditLatch = LatchCell::kFileEdit;
// The key that opens the selected level, or a file's first, in the stage editor.
constexpr int kEditKey = 'E';
constexpr float kPressed = 0.5f, kReleased = 0.3f;

constexpr float kHeadingY = 40, kFirstRowY = 96, kRowPitch = 30, kBottomRoom = 72;
constexpr float kMargin = 40;
constexpr float kTextSize = 0.7f, kHeadingSize = 1, kHintSize = 0.55f;

using VerdictColour::Colour;
constexpr Colour kTextColour = {230, 230, 240};
constexpr Colour kProvenColour = VerdictColour::kProven;
constexpr Colour kUnsolvableColour = VerdictColour::kUnsolvable;
constexpr Colour kWaitingColour = VerdictColour::kWaiting;
constexpr Colour kRefusedColour = VerdictColour::kRefused;

string FileNameOf(const string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

void MyGame::LevelFileScreen() {
  AddPlatBG();
  ResetDraw();
  const bool levels = FilePage == 1;
  const int count = levels ? int(FileLevels.size()) : int(FileChoices.size());

  // ===== Input =====
  if (Joy(kUp) < kReleased && Joy(kDown) < kReleased) KeyLatch[kVerticalLatch] = 0;
  if (KeyLatch[kVerticalLatch] == 0 && (Joy(kUp) > kPressed || Joy(kDown) > kPressed)) {
    KeyLatch[kVerticalLatch] = 1;
    FileCursor += Joy(kUp) > kPressed ? -1 : 1;
    PlaySFX(kSfxMove, 1);
  }
  FileCursor = std::clamp(FileCursor, 0, std::max(0, count - 1));

  const int visible = std::max(1, int((ScreenH - kFirstRowY - kBottomRoom) / kRowPitch) + 1);
  const int top = std::clamp(FileCursor - visible / 2, 0, std::max(0, count - visible));

  bool act = false;
  const bool confirm = Joy(kButton1) > kPressed || PlayKeyAll(kEnterKey) == 1;
  if (Joy(kButton1) < kReleased && PlayKeyAll(kEnterKey) == 0) KeyLatch[kConfirmLatch] = 0;
  if (confirm && KeyLatch[kConfirmLatch] == 0) {
    KeyLatch[kConfirmLatch] = 1;
    act = true;
  }
  if (AnyPointerDown < 1) KeyLatch[kPointerLatch] = 0;
  for (int i = top; i < count && i < top + visible; ++i) {
    const float y = kFirstRowY + kRowPitch * float(i - top);
    if (AnyPointerDown < 1 || KeyLatch[kPointerLatch] != 0 || !MouseIn_Centered(ScreenW / 2, y, ScreenW, kRowPitch))
      continue;
    KeyLatch[kPointerLatch] = 1;
    if (FileCursor == i) {
      act = true;
    } else {
      FileCursor = i;
      PlaySFX(kSfxMove, 1);
    }
  }

  const bool back = PlayKeyAll(kEscapeKey) == 1 || Joy(kBackSelect) > kPressed;
  if (!back) KeyLatch[kBackLatch] = 0;
  if (back && KeyLatch[kBackLatch] == 0) {
    KeyLatch[kBackLatch] = 1;
    PlaySFX(kSfxSelect, 1);
    if (levels) {
      // The prover finishes its bounded work alone; waiting for it here would stall the frame.
      FilePage = 0;
      FindLevelFiles();
      FileCursor = 0;
    } else {
      SubScreen = kNoScreen;
      LockKeys();
    }
    return;
  }

  // The press is read from the keyboard itself: no bound key stands for editing.
  const bool edit = GetKey() == kEditKey;
  if (!edit) KeyLatch[kEditLatch] = 0;
  if (edit && KeyLatch[kEditLatch] == 0 && count > 0) {
    KeyLatch[kEditLatch] = 1;
    if (levels)
      EditFileLevel(FileCursor);
    else
      EditFile(FileChoices[size_t(FileCursor)]);
    EditorReturn = kFileScreen;
    return;
  }

  if (act && count > 0) {
    if (levels) {
      PlayFileStage(FileCursor);
    } else if (OpenLevelFile(FileChoices[size_t(FileCursor)])) {
      PlaySFX(kSfxSelect, 1);
      LockKeys();
    }
    if (SubScreen != kFileScreen) return;
  }

  // ===== Drawing =====
  ResetDraw();
  SetSize(kHeadingSize);
  SetCol(255, 230, 160, 1);
  Text(ScreenW / 2, kHeadingY,
       levels ? fstr("%s - %i levels", FileNameOf(LevelFilePath).c_str(), count) : string("Play a File"), 1);
  SetSize(kTextSize);
  if (count == 0) {
    SetCol(kTextColour.R, kTextColour.G, kTextColour.B, 1);
    Text(ScreenW / 2, kFirstRowY, levels ? "This file holds no levels" : "No level files in", 1);
    if (!levels) Text(ScreenW / 2, kFirstRowY + kRowPitch, LevelFolders()[0], 1);
  }
  for (int i = top; i < count && i < top + visible; ++i) {
    const float y = kFirstRowY + kRowPitch * float(i - top);
    if (i == FileCursor) {
      // Rectangles scale with the text size; the bar is drawn at full size.
      SetSize(1);
      SetCol(255, 255, 255, 0.15f);
      Rect(ScreenW / 2, y, ScreenW - kMargin, kRowPitch - 2);
      SetSize(kTextSize);
    }
    SetCol(kTextColour.R, kTextColour.G, kTextColour.B, 1);
    if (!levels) {
      Text(kMargin, y, FileNameOf(FileChoices[size_t(i)]), 0);
      continue;
    }
    const Rules::TextLevel& level = FileLevels[size_t(i)];
    Text(kMargin, y, fstr("%i  %s", i + 1, level.Title.c_str()), 0);
    Colour colour = kRefusedColour;
    string verdict = level.Why;
    if (level.Playable) {
      const LevelProver::Result proof = Prover.ResultOf(i);
      const int best = Records.Best(LevelFileHash, i);
      switch (proof.State) {
        case LevelProver::Verdict::Waiting: colour = kWaitingColour, verdict = "Proving..."; break;
        case LevelProver::Verdict::Unsolvable: colour = kUnsolvableColour, verdict = "Unsolvable"; break;
        case LevelProver::Verdict::Undecided:
          colour = kRefusedColour, verdict = fstr("Not proven - none in %i pushes", proof.NoneWithin);
          break;
        case LevelProver::Verdict::Solvable:
          colour = kProvenColour;
          verdict = best > 0 ? fstr("Solved in %i - least %i", best, proof.LeastPushes)
                             : fstr("Least %i pushes", proof.LeastPushes);
          break;
      }
    }
    SetCol(colour.R, colour.G, colour.B, 1);
    Text(ScreenW - kMargin, y, verdict, 2);
  }
  SetSize(kHintSize);
  SetCol(200, 200, 210, 1);
  Text(ScreenW / 2, ScreenH - kBottomRoom / 2, levels ? "Enter plays a proven level  -  E edits it  -  Esc goes back"
              : "Enter opens a file  -  E edits it  -  Esc goes back", 1);
  ResetDraw();
}
