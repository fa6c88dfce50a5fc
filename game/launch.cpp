// Launch, the paced main loop and shutdown. Updates and renders each run on their own 16 ms
// deadline while the window has focus; without focus the loop only polls and redraws every
// 150 ms and sleeps. Deadlines are re-based on the clock, never caught up in bursts.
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
  Settings[0] = kDefaultVolume;
  Settings[1] = kDefaultVolume;
  Settings[10] = 0;
  Settings[101] = kDefaultGridLevel;
  KeyDefaults();
  Load();
  AddDefaultCredits();
  DebugMode = Settings[22];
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
  Save();
  return GameLoop();
}

int MyGame::GameLoop() {
  GameBreak = 0;
  while (GameBreak == 0) KeepAlive();
  // A save begun in the last frames is always finished before the engine goes down.
  while (SavePending > 0) SaveBit();
  return Terminate();
}

void MyGame::KeepAlive() {
  SFXVol = Settings[0] / 10.0f;
  MusicVol = Settings[1] / 10.0f;
  Overscan = Settings[20] / 50.0f;
  if (Active == 1) {
    if (Mills() >= NextUpdate || Mills() < NextUpdate - kClockJumpMs) {
      NextUpdate = Mills() + kFocusedTickMs;
      Update();
    }
    if (Mills() >= NextRender || Mills() < NextRender - kClockJumpMs) {
      NextRender = Mills() + kFocusedTickMs;
      Render();
    }
    if (Paused == 0) MusicHandler();
    return;
  }
  if (Mills() > NextUpdate) {
    NextUpdate += kUnfocusedTickMs;
    PollInput(Settings[10]);
  }
  if (Mills() < NextUpdate - kClockJumpMs) {
    NextUpdate = Mills() + kUnfocusedTickMs;
    PollInput(Settings[10]);
  }
  if (Mills() > NextRender) {
    NextRender += kUnfocusedTickMs;
    Render();
  }
  if (Mills() < NextRender - kClockJumpMs) {
    NextRender = Mills() + kUnfocusedTickMs;
    Render();
  }
  Rest(kUnfocusedTickMs);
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
