// The stage editor, "Make a Stage": the player draws on the 25 x 20 board with the mouse or the
// keys while a worker proves every new board, so each edit shows at once whether the stage can
// be solved and in how many pushes. Keys are read as presses of the keyboard itself, because the
// name field needs letters; they are fixed and named on screen.
#include <algorithm>
#include <cmath>

#include "MyGame.h"
#include "verdict_colours.h"
#include "name_letters.h"
#include "position.h"

using Piece = StageDraft::Piece;

namespace {

// GLFW key codes the editor reads.
constexpr int kKeySpace = 32, kKeyMinus = 45, kKeyZero = 48, kKeyNine = 57, kKeyA = 65, kKeyZ = 90;
constexpr int kKeyEscape = 256, kKeyEnter = 257, kKeyBackspace = 259, kKeyDelete = 261;
constexpr int kKeyRight = 262, kKeyLeft = 263, kKeyDown = 264, kKeyUp = 265, kKeyPadEnter = 335;
constexpr int kKeyFirstPiece = '1';
constexpr int kKeyUndo = 'Z', kKeyRedo = 'Y', kKeySave = 'S', kKeyCopy = 'C', kKeyNew = 'N', kKeyTry = 'P';
constexpr int kKeyYes = 'Y', kKeyNo = 'N';
// A stage number typed to copy: the table's 0..600.
constexpr size_t kStageNumberDigits = 3;

constexpr int kPointerLatch = LatchCell::kEditorPointer;
constexpr const char* kEditorTitle = "Make a Stage";
// The stage number a tried draft is loaded as: outside the table, so it has no par or record.
constexpr int kNoTableStage = -1;
constexpr float kHeld = 0.5f;
constexpr int kMovesX[4] = {1, -1, 0, 0}, kMovesY[4] = {0, 0, 1, -1};
constexpr int kArrowKeys[4] = {kKeyRight, kKeyLeft, kKeyDown, kKeyUp};

bool IsEnter(int key) { return key == kKeyEnter || key == kKeyPadEnter; }

}  // namespace

// ===== Opening and leaving =====

void MyGame::OpenEditor(int returnTo) {
  SubScreen = kEditorScreen;
  EditorReturn = returnTo;
  EditorAt = EditorMode::Drawing;
  EditorStroke = 0;
  EditorShowFrames = 0;
  // The same look every time: a stage's own comes from its number, which a draft has not.
  GetLev(0, 0);
  LockKeys();
  // The press that opened the editor must be released before the editor reads it.
  LockForGet();
  Debuglog("Stage editor opened");
}

void MyGame::LeaveEditor() {
  Draft.EndStroke();
  EditorStroke = 0;
  SubScreen = EditorReturn;
  // A list of files shows the one just saved.
  if (SubScreen == kFileScreen) {
    FilePage = 0;
    FileCursor = 0;
    FindLevelFiles();
  }
  LockKeys();
  PlaySFX(kSfxSelect, 1);
}

// ===== Trying the stage =====

void MyGame::TryDraft() {
  const DraftProver::Answer* proof = EditorProof();
  if (!proof || proof->Proof.State != LevelProver::Verdict::Solvable) {
    EditorSay("Only a stage proven solvable can be tried", 1);
    return;
  }
  // The draft becomes the one level of a file of its own, played as a file's level is.
  Rules::TextLevel level;
  level.Title = DraftName.empty() ? "not named yet" : DraftName;
  level.Playable = true;
  level.Cells = Draft.Cells();
  level.PlayerX = Draft.StartX();
  level.PlayerY = Draft.StartY();
  Draft.ToStage(level.Board, nullptr);
  FileLevels = {level};
  LevelFilePath = kEditorTitle;
  EditorTrying = 1;
  // Loaded as no stage of the table, so neither its par nor its records are anyone's.
  StartFileStage(0, kNoTableStage, proof->Proof.LeastPushes);
  Debuglog("Stage editor: trying the stage");
}

void MyGame::ReturnToEditor() {
  FlushGame();
  StopMusic();
  FileStageActive = 0;
  EditorTrying = 0;
  GameMode = kModeMenus;
  SubScreen = kEditorScreen;
  GetLev(0, 0);
  LockKeys();
  LockForGet();
  Debuglog("Stage editor: back from trying");
}

// ===== One frame =====

void MyGame::StageEditor() {
  const BoardLayout layout = EditorLayout();
  // Every key newly down since the last frame, each locked until released; GetKey gives -1
  // once there is none.
  for (int key = GetKey(); key > 0; key = GetKey()) {
    LockKey(key);
    EditorKey(key);
    if (SubScreen != kEditorScreen || GameMode != kModeMenus) return;
  }
  if (EditorAt == EditorMode::Drawing) EditorPointer(layout);
  const DraftProver::Answer* proof = EditorProof();
  const bool showing = EditorAt == EditorMode::Drawing && Joy(kHintKey) > kHeld && proof && !proof->Pushes.empty();
  EditorShowFrames = showing ? EditorShowFrames + FrameScale : 0;
  EditorProveStep();
  DrawEditor(layout);
}

void MyGame::EditorKey(int key) {
  if (EditorAt == EditorMode::Naming || EditorAt == EditorMode::Copying) {
    EditorTypedKey(key);
    return;
  }
  if (EditorAt == EditorMode::Leaving) {
    if (key == kKeyYes) LeaveEditor();
    if (key == kKeyNo || key == kKeyEscape) EditorAt = EditorMode::Drawing;
    return;
  }
  if (key >= kKeyFirstPiece && key < kKeyFirstPiece + StageDraft::kPieces) EditorPiece = key - kKeyFirstPiece;
  for (int d = 0; d < 4; ++d) {
    if (key != kArrowKeys[d]) continue;
    EditorCursorX = std::clamp(EditorCursorX + kMovesX[d], 1, Rules::kBoardW - 2);
    EditorCursorY = std::clamp(EditorCursorY + kMovesY[d], 1, Rules::kBoardH - 2);
  }
  const Piece piece = StageDraft::kPieceOrder[EditorPiece];
  if (key == kKeySpace || IsEnter(key)) Draft.Paint(EditorCursorX, EditorCursorY, piece);
  if (key == kKeyDelete || key == kKeyBackspace) Draft.Paint(EditorCursorX, EditorCursorY, Piece::Floor);
  if (key == kKeyUndo) Draft.Undo();
  if (key == kKeyRedo) Draft.Redo();
  if (key == kKeyNew) Draft.Replace(StageDraft());
  if (key == kKeyTry) TryDraft();
  if (key == kKeySave) {
    EditorAt = EditorMode::Naming;
    EditorEntry = DraftName;
    Debuglog("Name " + EditorEntry);
  }
  if (key == kKeyCopy) {
    EditorAt = EditorMode::Copying;
    EditorEntry.clear();
  }
  if (key == kKeyEscape) {
    if (Draft.Changed())
      EditorAt = EditorMode::Leaving;
    else
      LeaveEditor();
  }
}

// The name and the stage number are typed: letters and digits append, Backspace takes the last
// back, Up and Down turn the last letter through the name entry's letters (lower case and all).
void MyGame::EditorTypedKey(int key) {
  const bool naming = EditorAt == EditorMode::Naming;
  if (key == kKeyEscape) {
    EditorAt = EditorMode::Drawing;
    return;
  }
  if (IsEnter(key)) {
    if (naming && SaveDraft(EditorEntry)) EditorAt = EditorMode::Drawing;
    if (!naming && !EditorEntry.empty()) {
      CopyBuiltInStage(std::stoi(EditorEntry));
      EditorAt = EditorMode::Drawing;
    }
    return;
  }
  const string before = EditorEntry;
  if (key == kKeyBackspace && !EditorEntry.empty()) EditorEntry.pop_back();
  const bool digit = key >= kKeyZero && key <= kKeyNine;
  if (!naming) {
    if (digit && EditorEntry.size() < kStageNumberDigits) EditorEntry += char(key);
    return;
  }
  if (EditorEntry.size() < StageDraft::kMaxNameLength &&
      (digit || (key >= kKeyA && key <= kKeyZ) || key == kKeySpace || key == kKeyMinus))
    EditorEntry += char(key);
  if ((key == kKeyUp || key == kKeyDown) && !EditorEntry.empty()) {
    const char* at = std::find(kNameAlphabet, kNameAlphabet + kNameLetterCount, EditorEntry.back());
    const int code = int(at - kNameAlphabet) + (key == kKeyDown ? 1 : -1);
    EditorEntry.back() = kNameAlphabet[(code + kNameLetterCount) % kNameLetterCount];
  }
  if (EditorEntry != before) Debuglog("Name " + EditorEntry);
}

// ===== The pointer =====

void MyGame::EditorPointer(const BoardLayout& layout) {
  if (AnyPointerDown < 1) KeyLatch[kPointerLatch] = 0;
  const bool left = MouseDown() != 0, right = MouseDown_Alt() != 0;
  if (!left && !right) {
    Draft.EndStroke();
    EditorStroke = 0;
    return;
  }
  // A press held from another screen, or one that began off the board, paints nothing.
  if (KeyLatch[kPointerLatch] != 0) return;
  int x = 0, y = 0;
  const bool onBoard = EditorCellAt(layout, x, y);
  if (EditorStroke == 0) {
    for (int i = 0; i < StageDraft::kPieces; ++i) {
      float px = 0, py = 0;
      EditorPaletteSpot(layout, i, px, py);
      if (!MouseIn_Centered(px, py, kPaletteW, kPaletteRowH)) continue;
      EditorPiece = i;
      Debuglog(fstr("Piece %i", i + 1));
    }
    if (!onBoard) {
      KeyLatch[kPointerLatch] = 1;
      return;
    }
    EditorStroke = left ? 1 : 2;
    Draft.BeginStroke();
    EditorStrokeX = x;
    EditorStrokeY = y;
  } else if (!onBoard || (x == EditorStrokeX && y == EditorStrokeY)) {
    return;
  }
  const Piece piece = EditorStroke == 1 ? StageDraft::kPieceOrder[EditorPiece] : Piece::Floor;
  Draft.PaintLine(EditorStrokeX, EditorStrokeY, x, y, piece);
  EditorStrokeX = EditorCursorX = x;
  EditorStrokeY = EditorCursorY = y;
  // Each cell a stroke reaches is logged, as each step of play is.
  Debuglog(fstr("Stroke to %i %i", x, y));
}

MyGame::BoardLayout MyGame::EditorLayout() const {
  const float byWidth = (ScreenW - kPaletteW - 2 * kEditorMargin) / Rules::kBoardW;
  const float byHeight = (ScreenH - kEditorTop - kEditorBottom) / (Rules::kBoardH * 0.75f + 0.25f);
  const float cell = std::min(byWidth, byHeight);
  return {cell, kEditorMargin + cell / 2, kEditorTop + cell / 2};
}

bool MyGame::EditorCellAt(const BoardLayout& layout, int& x, int& y) {
  const float mx = MouseX(), my = MouseY();
  // Rows stand three quarters of a cell apart, each cell drawn about its centre.
  x = int(std::floor((mx - layout.X0) / layout.Cell + 0.5f));
  y = int(std::floor((my - layout.Y0) / (layout.Cell * 0.75f) + 0.5f));
  return Rules::OnBoard(x, y);
}

// ===== The proof =====

string MyGame::EditorBoardKey() const { return Draft.Cells() + " " + std::to_string(Draft.StartX()) + " " + std::to_string(Draft.StartY()); }

void MyGame::EditorSay(const string& note, int bad) {
  EditorNote = note;
  EditorNoteBad = bad;
  EditorNoteBoard = EditorBoardKey();
  Debuglog("Stage editor: " + note);
}

void MyGame::EditorProveStep() {
  const string board = EditorBoardKey();
  if (board != EditorNoteBoard) EditorNote.clear();
  // A board that lacks a part is not searched; the last proof stays for when it is whole again.
  Rules::Stage stage;
  if (Draft.Missing().empty() && board != DraftPosted && Draft.ToStage(stage, nullptr)) {
    DraftPosted = board;
    DraftJob = DraftProof.Post(stage, kFileSparePushes);
  }
  DraftProver::Answer answer;
  if (!DraftProof.Poll(answer)) return;
  DraftAnswer = std::move(answer);
  if (DraftAnswer.Job != DraftJob) return;
  // The mailbox keeps the newest answer only: the verdict may come in with the ideas already.
  if (DraftLoggedJob != DraftJob) Debuglog("Stage editor: " + EditorVerdict(nullptr));
  DraftLoggedJob = DraftJob;
  if (DraftAnswer.IdeasKnown) Debuglog("Stage editor: " + EditorIdeas());
}

string MyGame::EditorIdeas() const {
  const DraftProver::Answer* proof = EditorProof();
  if (!proof || proof->Proof.State != LevelProver::Verdict::Solvable) return "";
  if (!proof->IdeasKnown) return "Reading its ideas...";
  return fstr("Ideas: %s - difficulty %.1f", Rules::IdeaNames(proof->Ideas).c_str(), proof->Difficulty);
}

const DraftProver::Answer* MyGame::EditorProof() const {
  const bool current = Draft.Missing().empty() && DraftPosted == EditorBoardKey() && DraftAnswer.Job == DraftJob;
  return current ? &DraftAnswer : nullptr;
}

string MyGame::EditorVerdict(float* colour) {
  const auto paint = [colour](const VerdictColour::Colour& c) {
    if (colour) colour[0] = c.R, colour[1] = c.G, colour[2] = c.B;
  };
  const string missing = Draft.Missing();
  if (!missing.empty()) {
    paint(VerdictColour::kRefused);
    return missing;
  }
  if (!EditorProof()) {
    paint(VerdictColour::kWaiting);
    return "Proving...";
  }
  const LevelProver::Result& proof = DraftAnswer.Proof;
  switch (proof.State) {
    case LevelProver::Verdict::Solvable:
      paint(VerdictColour::kProven);
      return fstr("Least %i %s - allowance %i", proof.LeastPushes, proof.LeastPushes == 1 ? "push" : "pushes",
                  proof.LeastPushes + kFileSparePushes);
    case LevelProver::Verdict::Unsolvable: paint(VerdictColour::kUnsolvable); return "Unsolvable";
    default: paint(VerdictColour::kRefused); return fstr("Not proven - none in %i pushes", proof.NoneWithin);
  }
}

Rules::Stage MyGame::EditorShownStage(int pushes) {
  Rules::Stage stage;
  Draft.ToStage(stage, nullptr);
  Rules::Position at = Rules::StartPosition(stage);
  const int count = std::min(pushes, int(DraftAnswer.Pushes.size()));
  for (int i = 0; i < count; ++i) {
    // Walking is free: the player goes to where the push starts, then makes it.
    const Rules::PushStep& push = DraftAnswer.Pushes[size_t(i)];
    at.Board.Player = Rules::CellAt(push.X, push.Y);
    at = Rules::Play(at, push.Dir).After;
  }
  return at.Board;
}
