// One update and the top-level state machine: measure the frame, poll, run the loader until it
// is done, then dispatch to exactly one screen by GameMode, SubScreen and Paused. Screens are
// immediate-mode: each reads input, changes state and queues its drawing in the same call.
#include <algorithm>

#include "MyGame.h"
#include "setting_ranges.h"

static constexpr float kMinFrameMs = 5;
static constexpr float kMaxFrameMs = 128;
static constexpr double kFrameMs = 1000.0 / 60.0;
static constexpr float kLogoZoomStep = 0.1f;
static constexpr float kReducedMotionZoomStep = 5;

// Enter must be seen released before Escape or Start can pause play.
static constexpr int kEnterButton = 98;
static constexpr int kEscapeButton = 99;
static constexpr int kStartKey = 8;
static constexpr int kPauseLatch = LatchCell::kPauseKey;

float MyGame::FrameScaleFor(int elapsedMs) {
  float elapsed = float(elapsedMs);
  if (elapsed > kMaxFrameMs) elapsed = kMaxFrameMs;
  if (elapsed < kMinFrameMs) elapsed = kMinFrameMs;
  return float(elapsed / kFrameMs);
}

void MyGame::Update() {
  AnyPointerDown = mdall();
  LastTick = ThisTick;
  ThisTick = PaceMills();
  FrameScale = FrameScaleFor(ThisTick - LastTick);
  PollInput(Settings[SettingId::kInvertY]);
  ResetDraw();
  if (LoadTo >= 1) {
    Loader();
    BufferGame();
    return;
  }
  LoopTarget();
  SaveBit();
  WriteSteps(0);
  ScoreExchangeStep();
  if (EndBannerStep()) DrawEndBanner();
  NoticeStep();
  BufferGame();
}

void MyGame::LoopTarget() {
  if (SubScreen == 0) {
    switch (GameMode) {
      case kModeMenus: DoMenu(); break;
      case kModeLeavingPlay: LoadMenu(); break;
      case kModePlaying:
        if (Paused == 0) {
          DoGame();
          Ingame();
        } else if (Paused == 1) {
          PauseMenu();
        }
        break;
      case kModeStartingLevel: LoadGame(); break;
      default: break;
    }
  }
  switch (SubScreen) {
    case kOptionsScreen: Options(); break;
    case kCreditsScreen: Credits(); break;
    case kRedefineScreen: RedefineKeys(); break;
    case kNameScreen: EnterYourName(); break;
    case kFileScreen: LevelFileScreen(); break;
    case kEditorScreen: StageEditor(); break;
    default: break;
  }
}

void MyGame::DoMenu() {
  const float zoomStep = kLogoZoomStep + (Settings[SettingId::kMotionReduction] == 1 ? kReducedMotionZoomStep : 0);
  Menu_Background();
  if (MenuPage == 0) {
    LogoZoom -= zoomStep;
    Menu_Start();
  }
  // Tested again: in the frame the title hands over to the grid, both run.
  if (MenuPage == 1) {
    LogoZoom += zoomStep;
    Menu_Grid_576(kGridColumns, kGridRows);
  }
}

int MyGame::LevelPoints(int progress) {
  return std::clamp(progress, 0, ScoreProtocol::kPointsPerLevel);
}

void MyGame::CountStagesCleared() {
  int total = 0;
  for (int level = 0; level < kLevelRecordCount; ++level) total += LevelPoints(Record(level).Progress);
  StagesCleared() = total;
}

void MyGame::SaveProgress() {
  CountStagesCleared();
  Save();
}

void MyGame::LoadMenu() {
  SaveProgress();
  StopMusic();
  PlaySFX(kSfxJingle, 1);
  EndKind = 0;
  GameMode = kModeMenus;
  // Play of a file's level goes back to that file's list, and a stage tried to the editor.
  if (EditorTrying != 0) {
    ReturnToEditor();
  } else if (FileStageActive != 0) {
    FileStageActive = 0;
    SubScreen = kFileScreen;
  }
}

void MyGame::LoadGame() {
  FlushGame();
  if (LessonRoom >= 0) {
    LoadLessonRoom(LessonRoom);
    GameMode = kModePlaying;
    return;
  }
  SettingRanges::CountUp(Settings[SettingRanges::kPlaysId]);
  GetLev((CurrentLevel - 1) * 4, 1);
  GameMode = kModePlaying;
  Debuglog(fstr("Level %i started", CurrentLevel));
}

void MyGame::Ingame() {
  if (LessonRoom >= 0) {
    LessonKeys();
    return;
  }
  // A stage tried from the editor has no pause: Escape goes straight back to the editor.
  if (EditorTrying != 0 && PlayKey(kEscapeButton) == 1) {
    ReturnToEditor();
    return;
  }
  ResetDraw();
  SetSize(1);
  // A level started from the keyboard or pad keeps the pause button out of sight, but it still
  // answers the pointer.
  SetCol(255, 255, 255, PointerStarted == 0 ? 0 : 0.4f);
  if (Button(kImgIcons, 32, 32, 0)) {
    Paused = 1;
    LockKeys();
    PauseCursor = 1;
  }
  if (PlayKey(kEnterButton) == 0 && Joy(kStartKey) < 0.3f) KeyLatch[kPauseLatch] = 0;
  if ((PlayKey(kEscapeButton) == 1 || Joy(kStartKey) > 0.5f) && KeyLatch[kPauseLatch] == 0) {
    Paused = 1;
    PauseCursor = 1;
    LockKeys();
  }
}
