// MyGame: the whole game, one class on top of the engine, with one static instance ThisGame.
// All game state lives here in fixed-size tables for the whole run (the object is several
// megabytes, so it is never put on the stack). Each section names the file that implements it.
#pragma once

#include <string>

#include "TOLVCore.h"

class MyGame : public TOLVCore {
public:
  MyGame() = default;
  ~MyGame() = default;
  MyGame(const MyGame&) = delete;
  MyGame& operator=(const MyGame&) = delete;

  // ===== Launch, main loop and per-play reset (launch.cpp) =====
  static constexpr int kGameNumber = 576;
  static constexpr int kSettings = 200;
  static constexpr int kKeyLatches = 200;
  static constexpr int kFocusedTickMs = 16;
  static constexpr int kUnfocusedTickMs = 150;
  // A deadline this far ahead means the clock went back: re-base instead of waiting for it.
  static constexpr int kClockJumpMs = 10000;

  int Settings[kSettings] = {};
  int KeyLatch[kKeyLatches] = {};
  int SavePending = 0;
  float ScreenW = 800, ScreenH = 600;

  // Returns the process exit status: 0 after a normal quit, 1 when the engine could not start.
  int Launch(const char* path);
  int GameLoop();
  void KeepAlive();
  void Render();
  void LockKeys();
  void FlushGame();
  void Save();

  // ===== State machine and per-frame update (update.cpp) =====
  int GameMode = 0;   // 0 menus, 1 leaving play, 10 playing, 11 starting a level
  int SubScreen = 0;  // 0 none, 1 options, 2 credits, 3 redefine keys, 4 name entry
  int Paused = 0;
  int PauseCursor = 0;
  int MenuPage = 0;   // 0 title list, 1 level grid
  float LogoZoom = 1;
  int CurrentLevel = 0;
  int AnyPointerDown = 0;
  int PointerStarted = 0;
  int LastTick = 0, ThisTick = 0;
  float FrameScale = 1;

  void Update();
  void LoopTarget();
  void DoMenu();
  void LoadMenu();
  void LoadGame();
  void Ingame();
  // Real time of one update relative to a 60 Hz frame, after clamping it to 5..128 ms.
  static float FrameScaleFor(int elapsedMs);

  // ===== End-of-play banner (end_banner.cpp) =====
  int EndKind = 0;    // kind passed to EndGame while its banner is rising, else 0
  int EndBanner = 0;  // the last kind passed to EndGame; chooses the words
  float EndTimer = 0;
  int NameFromTitle = 1;
  int NameCheckDone = 0;

  void EndGame(int kind);
  // Advances the banner clock and its transitions; returns 1 while the banner is to be drawn.
  int EndBannerStep();
  void DrawEndBanner();

  // ===== Level progress (kept in the save file) =====
  // Level records overlay the progress table: record L is ints 10 + 20 L to 29 + 20 L, and int 10
  // of record 0 doubles as the points total the level grid shows.
  static constexpr int kProgressInts = 22000;
  static constexpr int kRecordBase = 10;
  static constexpr int kRecordInts = 20;
  static constexpr int kLevelRecordCount = 146;
  struct LevelRecord {
    int Progress;  // 0 never cleared, 1..3 stages reached, 5 complete
    int Fields[kRecordInts - 1];
  };
  int ProgressTable[kProgressInts] = {};
  LevelRecord& Record(int level) {
    return *reinterpret_cast<LevelRecord*>(&ProgressTable[kRecordBase + kRecordInts * level]);
  }
  int& StagesCleared() { return ProgressTable[2 * kRecordBase]; }
  // Points of one level for the total: a stage each, four for a completed level.
  static int LevelPoints(int progress);

  // ===== Asset loader (loader.cpp) =====
  void Loader();

  // ===== Puzzle: level data, board, push rule and undo (level_data.cpp, board.cpp, undo.cpp) =====
  void GetLev(int stage, int withMusic);

  // ===== Play turn (play.cpp) =====
  void DoGame();

  // ===== Title menu and level grid (title.cpp, level_grid.cpp) =====
  void Menu_Background();
  void Menu_Start();
  void Menu_Grid_576(int columns, int rows);

  // ===== Pause menu (pause_menu.cpp) =====
  void PauseMenu();

  // ===== Options (options.cpp) =====
  void Options();

  // ===== Credits (credits.cpp) =====
  static constexpr int kCreditLines = 2048;
  std::string CreditLines[kCreditLines];
  void Credits();
  void AddDefaultCredits();

  // ===== Redefine keys and key defaults (redefine_keys.cpp) =====
  void RedefineKeys();
  void KeyDefaults();

  // ===== Name entry (name_entry.cpp) =====
  void EnterYourName();
  std::string ShowName();

  // ===== Save and load (save.cpp, load.cpp) =====
  void SaveBit();
  void Load();

  // ===== Online scores (scores.cpp) =====
  int ScoreTables = 0;
  int OnlineScoresLoaded = 0;
};

extern MyGame ThisGame;
