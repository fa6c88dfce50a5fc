// The first lesson: three small rooms, one idea each, played like any stage before level 1 is
// first played (and from the title's "How to Play"). Each room has pushes to spare and a caption
// that names the keys from the current bindings. Escape (or Start) skips the rest; once finished
// or skipped, the records file remembers it and level 1 opens straight away from then on.
#include <algorithm>

#include "MyGame.h"
#include "front_end_keys.h"

using namespace FrontEnd;

namespace {

// Drawn as the board looks: '#' wall, '.' floor, 'o' target, '^' hole, 'B' block. The player
// starts in the middle (12, 10), as on every stage.
constexpr int kRoomRows = MyGame::kStageBoardH;
constexpr int kRoomColumns = MyGame::kStageBoardW;
using RoomPicture = const char* [kRoomRows];

// Every block with room moves: one block pushed up three times takes all four to their targets.
constexpr RoomPicture kEveryBlockMoves = {
    "#########################",
    "#########################",
    "#########################",
    "####..................###",
    "####..................###",
    "####..................###",
    "####........o.......o.###",
    "####..................###",
    "####..................###",
    "####....o...B...o...B.###",
    "####..................###",
    "####..................###",
    "####....B.......B.....###",
    "####..................###",
    "####..................###",
    "#########################",
    "#########################",
    "#########################",
    "#########################",
    "#########################",
};

// A wall or another block holds a block back: pushing left lines all four up against the wall.
constexpr RoomPicture kHeldBack = {
    "#########################",
    "#########################",
    "#########################",
    "#########################",
    "#####...............#####",
    "#####...............#####",
    "#####o...B..........#####",
    "#####...............#####",
    "#####...............#####",
    "#####...............#####",
    "#####oo.B..B........#####",
    "#####...............#####",
    "#####...............#####",
    "#####o.B............#####",
    "#####...............#####",
    "#####...............#####",
    "#########################",
    "#########################",
    "#########################",
    "#########################",
};

// A step left or down from the start falls into a hole; undo climbs out, and pushing right solves.
constexpr RoomPicture kHoles = {
    "#########################",
    "#########################",
    "#########################",
    "#########################",
    "####.................####",
    "####.................####",
    "####.................####",
    "####....B...o........####",
    "####.................####",
    "####.................####",
    "####.......^.B...o...####",
    "####........^........####",
    "####..B...o..........####",
    "####....B...o........####",
    "####.................####",
    "####.................####",
    "#########################",
    "#########################",
    "#########################",
    "#########################",
};

constexpr const RoomPicture* kRooms[MyGame::kLessonRooms] = {&kEveryBlockMoves, &kHeldBack, &kHoles};
// Each room's least pushes are 3, 5 and 4: twice that leaves room to try things out.
constexpr int kAllowances[MyGame::kLessonRooms] = {6, 10, 8};
// The stages whose colours and tiles each room borrows.
constexpr int kLookStages[MyGame::kLessonRooms] = {4, 9, 17};

// The cell characters of the stage table's layouts.
char CellCharacter(char drawn) {
  switch (drawn) {
    case '.': return '0';
    case 'o': return '2';
    case '^': return '4';
    case 'B': return '5';
    default: return '1';
  }
}

constexpr float kCaptionTop = 20;
constexpr float kCaptionLineGap = 26;
constexpr float kCaptionSize = 0.8f;
constexpr float kSkipLineSize = MyGame::kSmallestTextSize;
constexpr float kCaptionPad = 8;
constexpr float kCaptionShade = 16, kCaptionAlpha = 0.8f;
constexpr float kCaptionColour[3] = {255, 236, 200};
constexpr float kSkipColour[3] = {200, 220, 255};
constexpr int kCaptionLines = 2;

}  // namespace

// ===== Rooms =====

string MyGame::LessonCells(int room) {
  const RoomPicture& picture = *kRooms[room];
  string cells;
  for (int x = 0; x < kRoomColumns; ++x)
    for (int y = 0; y < kRoomRows; ++y) cells += CellCharacter(picture[y][x]);
  return cells;
}

int MyGame::LessonAllowance(int room) { return kAllowances[room]; }

// ===== Flow =====

void MyGame::StartLesson(int thenLevel) {
  LessonRoom = 0;
  LessonThenLevel = thenLevel;
  GameMode = kModeStartingLevel;
  LockKeys();
}

void MyGame::LoadLessonRoom(int room) {
  LessonRoom = room;
  StageInLevel = 0;
  GetLev(kLookStages[room], 1);
  SolvedTimer = 0;
  ForgetPlayInput();
  UndoHoldRestarted = 1;
  Debuglog(fstr("Lesson room %i started", room + 1));
}

void MyGame::NextLessonRoom() {
  if (LessonRoom + 1 < kLessonRooms) {
    LoadLessonRoom(LessonRoom + 1);
    return;
  }
  EndLesson(kLessonFinished);
}

// The lesson has no pause: the keys that pause play skip it instead. They share the pause's latch,
// so an Escape held from the grid or the title must be released first.
void MyGame::LessonKeys() {
  const bool down = PlayKey(kEscapeKey) == 1 || Joy(kStart) > 0.5f;
  if (PlayKey(kEscapeKey) == 0 && Joy(kStart) < 0.3f) KeyLatch[LatchCell::kPauseKey] = 0;
  if (down && KeyLatch[LatchCell::kPauseKey] == 0) EndLesson(kLessonSkipped);
}

// A finished lesson stays finished when it is skipped on a later visit from the title.
void MyGame::EndLesson(int state) {
  if (LessonState != kLessonFinished) LessonState = state;
  RecordsPending = 1;
  LessonRoom = -1;
  StopMusic();
  LockKeys();
  if (LessonThenLevel == 1) {
    CurrentLevel = 1;
    GameMode = kModeStartingLevel;
  } else {
    GameMode = kModeLeavingPlay;
  }
}

// ===== Caption =====

string MyGame::LessonCaption(int room, int line) {
  const string undo = KeyedLabel(kButton1, "Undo");
  if (room == 0 && line == 0) return "A push moves every block that has room.";
  if (room == 0) {
    return fstr("Walk and push with %s, %s, %s and %s.", BoundKeyName(kUp, "Up").c_str(),
                BoundKeyName(kDown, "Down").c_str(), BoundKeyName(kLeft, "Left").c_str(),
                BoundKeyName(kRight, "Right").c_str());
  }
  if (room == 1 && line == 0) return "A wall or another block holds a block back:";
  if (room == 1) return "that is how blocks line up. " + undo + " takes a push back.";
  if (line == 0) return "Step onto a hole and you fall.";
  return undo + " climbs back out.";
}

void MyGame::DrawLessonCaption() {
  if (LessonRoom < 0) return;
  const string skip = fstr("Lesson %i of %i - %s Skip", LessonRoom + 1, kLessonRooms,
                           BoundKeyName(kStart, "Esc").c_str());
  string lines[kCaptionLines + 1];
  float sizes[kCaptionLines + 1];
  for (int i = 0; i < kCaptionLines; ++i) {
    lines[i] = LessonCaption(LessonRoom, i);
    sizes[i] = kCaptionSize;
  }
  lines[kCaptionLines] = skip;
  sizes[kCaptionLines] = kSkipLineSize;

  float widest = 0;
  for (int i = 0; i <= kCaptionLines; ++i) {
    SetSize(sizes[i]);
    widest = std::max(widest, StringWidth(lines[i]));
  }
  const float height = kCaptionLineGap * (kCaptionLines + 1);
  ResetDraw();
  SetCol(kCaptionShade, kCaptionShade, kCaptionShade, kCaptionAlpha);
  Rect(ScreenW / 2, kCaptionTop + height / 2 - kCaptionLineGap / 2, widest + 2 * kCaptionPad, height + kCaptionPad);
  for (int i = 0; i <= kCaptionLines; ++i) {
    const float* colour = i < kCaptionLines ? kCaptionColour : kSkipColour;
    ResetDraw();
    SetCol(colour[0], colour[1], colour[2]);
    SetSize(sizes[i]);
    Text(ScreenW / 2, kCaptionTop + kCaptionLineGap * float(i), lines[i], 1);
  }
}
