// Launch, the paced main loop and shutdown. Updates and renders each run on their own 16 ms
// deadline while the window has focus or the loader still has steps; without focus the loop only
// polls, goes on writing any pending save at the same pace, and redraws every 150 ms. Between
// deadlines the loop sleeps on the monotonic clock.
#include <cstring>

#include "MyGame.h"
#include "ScoreProtocol.h"

MyGame ThisGame;

// Defaults that hold until the saved files say otherwise.
static constexpr int kDefaultVolume = 7;
static constexpr int kDefaultGridLevel = 2;

int MyGame::Launch(const char* path) {
  SetBaseDir(RunningProgramPath(path).c_str());
  if (!Begin(kGameNumber, "Plintor 2")) return 1;
  GameVersion = ScoreProtocol::kGameVersion;
  ScoreTables = ScoreProtocol::kScoreTables;
  SetKeyword(ScoreProtocol::kKeyword);
  memset(Settings, 0, sizeof Settings);
  Settings[SettingId::kSfxVolume] = kDefaultVolume;
  Settings[SettingId::kMusicVolume] = kDefaultVolume;
  Settings[SettingId::kInvertY] = 0;
  Settings[SettingId::kSelectedLevel] = kDefaultGridLevel;
  KeyDefaults();
  ClaimSaveFolder();
  Load();
  CountPars();
  LoadRecords();
  LoadPlayRecords();
  ReplayJournal();
  MendProgress();
  AddDefaultCredits();
  DebugMode = Settings[SettingId::kDebugStats];
  LoadTo = 1;
  GameMode = kModeMenus;
  CurrentLevel = 0;
  MenuPage = 0;
  SubScreen = kNoScreen;
  LogoZoom = 1.0f;
  FlushGame();
  NextUpdate = 0;
  NextRender = 0;
  OnlineScoresLoaded = 0;
  // A level file named on the command line shows its levels once loading ends.
  if (!CommandLineFile.empty() && OpenLevelFile(CommandLineFile)) SubScreen = kFileScreen;
  if (!CommandLineEdit.empty()) EditFile(CommandLineEdit);
  Save();
  return GameLoop();
}

int MyGame::GameLoop() {
  GameBreak = 0;
  while (GameBreak == 0) KeepAlive();
  FinishSaving();
  return Terminate();
}

// F4 or the close button during play, with or without focus, keeps the progress play shows; a
// save begun in the last frames is always finished before the engine goes down.
void MyGame::FinishSaving() {
  if (GameMode == kModePlaying) SaveProgress();
  while (SavePending > 0) SaveStep();
  WriteSteps(1);
  FileBusy(PlayRecordsFileName(), 1);
}

void MyGame::WriteSteps(int finishing) {
  RecordsBit(finishing);
  PlayRecordsStep();
  KeepLastGoodStep(finishing);
  JournalStep(finishing);
}

string MyGame::LockFileName() const { return "Lock" + SaveFileName().substr(4); }

// A second copy on the same folder would put its older progress over the first one's newer.
void MyGame::ClaimSaveFolder() {
  Writer = TakeWriterLock(LockFileName());
  if (Writer) return;
  Debuglog(fstr("Another copy of the game holds '%s': this one saves nothing", LockFileName().c_str()));
  ShowNotice("Another copy of Plintor 2 is running on these files: nothing is saved here");
}

// How far `now` is past `deadline`, right also when the pacing clock's 32-bit count wraps.
static int Lateness(int deadline, int now) { return int32_t(uint32_t(now) - uint32_t(deadline)); }

int MyGame::NextDeadline(int deadline, int now, int interval) {
  return NextDeadline(deadline, now, interval, interval);
}

int MyGame::NextDeadline(int deadline, int now, int interval, int catchUpMs) {
  const int late = Lateness(deadline, now);
  const int next = late > catchUpMs || late < -interval ? now : deadline;
  return int32_t(uint32_t(next) + uint32_t(interval));
}

bool MyGame::Due(int deadline, int now, int interval) {
  const int late = Lateness(deadline, now);
  return late >= 0 || late < -interval;
}

void MyGame::KeepAlive() {
  SFXVol = Settings[SettingId::kSfxVolume] / 10.0f;
  MusicVol = Settings[SettingId::kMusicVolume] / 10.0f;
  Overscan = Settings[SettingId::kOverscan] / 50.0f;
  // The loader keeps its pace without focus, so a start-up behind another window still finishes.
  const bool running = Active == 1 || LoadTo >= 1;
  const int interval = running ? kFocusedTickMs : kUnfocusedTickMs;
  if (Due(NextUpdate, PaceMills(), interval)) {
    // Counted from the first step: the time the engine took to start is not made up.
    const int catchUp = LoadTo > 1 ? kLoaderCatchUpMs : interval;
    NextUpdate = NextDeadline(NextUpdate, PaceMills(), interval, catchUp);
    if (running) {
      Update();
      if (Paused == 0) MusicHandler();
    } else {
      PollInput(Settings[SettingId::kInvertY]);
      for (int step = 0; step < kSaveStepsUnfocused; ++step) SaveStep();
      WriteSteps(0);
    }
  }
  // A loader behind its steps draws again once it has caught up: drawing the steps it makes up
  // would only slow the catching up.
  const bool catchingUp = LoadTo > 1 && Due(NextUpdate, PaceMills(), interval);
  if (!catchingUp && Due(NextRender, PaceMills(), interval)) {
    NextRender = NextDeadline(NextRender, PaceMills(), interval);
    Render();
  }
  RestUntil(NextUpdate < NextRender ? NextUpdate : NextRender);
}

void MyGame::Render() { RenderGame(ScreenW, ScreenH); }

void MyGame::LockKeys() {
  for (int& latch : KeyLatch) latch = 1;
}

void MyGame::FlushGame() {
  Paused = 0;
  EndKind = 0;
  EndTimer = 0;
  ClearPlay();
}

void MyGame::Save() { SavePending = 1; }
