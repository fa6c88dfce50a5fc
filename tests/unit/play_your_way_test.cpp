// Playing the game one's own way, without a window: the mouse walks by a shortest route and
// pushes a block beside the player at every window shape, any key stops a walk, the wheel undoes,
// instant speed takes each step and push whole in its own update with the sounds of normal speed,
// the speed is kept in the play records file, and a level file's stages are proven and played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "MyGame.h"
#include "TOLVSys.h"
#include "layout.h"
#include "level_fixtures.h"
#include "search.h"
#include "solution_steps.h"
#include "silent_wav.h"
#include "temp_folder.h"

namespace {

constexpr int kUp = 265, kRight = 262, kDown = 264, kLeft = 263;
constexpr int kUndoKey = 90, kSkipKey = 88;
using Cell = std::pair<int, int>;

// Stage 0, as the certificate beside the stage table solves it.
const char* const kStageZeroCertificate = "UUUUUUUURRULLLLRRRDDDDRRRRRRRUUU";

class PlayYourWay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Folder() = new TempFolder;
    snprintf(ThisGame.GameTitle, sizeof ThisGame.GameTitle, "Plintor 2");
    OpenAudioWithSilentEffects(Folder()->Path);
  }
  static void TearDownTestSuite() {
    ASys.CloseAudio_Sys();
    delete Folder();
  }
  static TempFolder*& Folder() {
    static TempFolder* folder = nullptr;
    return folder;
  }

  void SetUp() override {
    ASSERT_EQ(AudioEnabled, 1) << "OpenAL Soft's null device did not open";
    ASys.ReadDevices = [](TOLVSys::DeviceState&) {};
    ASys.Devices = {};
    ASys.Devices.Focused = 1;
    memset(ASys.Touch, 0, sizeof ASys.Touch);
    ASys.ClearKeys();
    const int keys[][2] = {{0, kUp}, {1, kRight}, {2, kDown}, {3, kLeft}, {10, kUndoKey}, {11, kSkipKey}};
    for (const auto& k : keys) game.SetKey(k[0], k[1]);
    Shape(800, 600, 800, 600);
    game.FrameScale = 1;
    game.F2Toggle = 0;
    game.MoveSpeed = MyGame::kSpeedNormal;
    game.FileStageActive = 0;
    memset(game.ProgressTable, 0, sizeof game.ProgressTable);
    game.CurrentLevel = 1;
    game.GameMode = MyGame::kModeStartingLevel;
    game.LoadGame();
    game.LockKeys();
    Frame();
    ForgetSounds();
  }

  // A canvas of w x h units in a window of ww x wh pixels, as the renderer leaves it.
  void Shape(float w, float h, int ww, int wh) {
    game.ScreenW = w;
    game.ScreenH = h;
    ASys.ViewWidth = w;
    ASys.HalfCanvasW = w / 2;
    ASys.HalfCanvasH = h / 2;
    ASys.Devices.WindowW = ww;
    ASys.Devices.WindowH = wh;
    OverscanScaleX = OverscanScaleY = 1;
  }

  void Frame(std::initializer_list<int> held = {}) {
    memset(ASys.Devices.Keys, 0, sizeof ASys.Devices.Keys);
    for (const int k : held) ASys.Devices.Keys[k] = 1;
    game.AnyPointerDown = game.mdall();
    game.PollInput(0);
    ASys.Devices.WheelY = 0;
    ASys.DrawTo = 0;
    game.DoGame();
  }

  // Moves the mouse over the centre of board cell (x, y), in window pixels, as drawn this frame.
  void PointAt(int x, int y) {
    const MyGame::BoardLayout l = game.PlayLayout();
    const float cx = x * l.Cell + l.X0, cy = l.Y0 + l.Cell * 0.75f * y;
    const float ratio = ASys.ViewWidth / float(ASys.Devices.WindowW);
    ASys.Devices.CursorX = (cx - ASys.HalfCanvasW) / ratio + ASys.Devices.WindowW / 2;
    ASys.Devices.CursorY = (cy - ASys.HalfCanvasH) / ratio + ASys.Devices.WindowH / 2;
  }
  void Click(int x, int y) {
    PointAt(x, y);
    ASys.Devices.MouseButtons[0] = 1;
    Frame();
    ASys.Devices.MouseButtons[0] = 0;
  }
  // Frames until the walk, the step and anything kept for after it are over.
  void Settle() {
    for (int i = 0; i < 1000; ++i) {
      if (game.MouseRouteNext >= game.MouseRouteLength && game.PlayerAtRest() &&
          game.BufferedAction == MyGame::kNoAction)
        return;
      Frame();
    }
    FAIL() << "the player never came to rest";
  }

  Cell Player() const { return {int(game.PlayerX), int(game.PlayerY)}; }
  bool AnyBlockSliding() {
    for (int x = 0; x < game.BoardW; ++x)
      for (int y = 0; y < game.BoardH; ++y) {
        const float* cell = game.CellAt(x, y);
        if (cell[MyGame::kCellOffX] != 0 || cell[MyGame::kCellOffY] != 0) return true;
      }
    return false;
  }
  std::vector<int> SoundsPlayed() {
    std::vector<int> played;
    while (lastVoice != ASys.ALChannel) {
      lastVoice = (lastVoice + 1) % TOLVSys::kEffectVoices;
      played.push_back(ASys.ALsourcebuffer[lastVoice]);
    }
    return played;
  }
  void ForgetSounds() { lastVoice = ASys.ALChannel; }

  MyGame& game = ThisGame;
  int lastVoice = ASys.ALChannel;
};

// ===== The mouse =====

TEST_F(PlayYourWay, AClickWalksTheShortestRouteAtEveryWindowShape) {
  const struct {
    const char* what;
    float w, h;
    int ww, wh;
  } shapes[] = {
      {"800 x 600 canvas in its own size", 800, 600, 800, 600},
      {"landscape window at twice the canvas", 800, 450, 1600, 900},
      {"portrait canvas", 512, 910, 512, 910},
      {"small portrait window", 512, 1024, 256, 512},
  };
  for (const auto& s : shapes) {
    SetUp();
    Shape(s.w, s.h, s.ww, s.wh);
    // Stage 0: open floor from the start (12, 10) left to (6, 10), six cells away.
    Click(6, 10);
    EXPECT_EQ(game.MouseRouteLength, 6) << s.what;
    Settle();
    EXPECT_EQ(Player(), Cell(6, 10)) << s.what;
    EXPECT_EQ(game.PushesLeft, game.PushBudget) << s.what << ": a walk pushes nothing";
  }
}

TEST_F(PlayYourWay, AClickOnABlockBesideThePlayerPushesItOnceAndTheWheelTakesItBackAndGivesItAgain) {
  Click(12, 11);
  Settle();
  ASSERT_EQ(Player(), Cell(12, 11));
  ForgetSounds();
  Click(13, 11);
  Settle();
  EXPECT_EQ(game.isAt(14, 11), MyGame::kKindBlock);
  EXPECT_EQ(game.isAt(13, 11), MyGame::kKindEmpty);
  EXPECT_EQ(Player(), Cell(13, 11));
  EXPECT_EQ(game.PushesLeft, game.PushBudget - 1);
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{MyGame::kSfxPush});

  ASys.Devices.WheelY = 1;
  Frame();
  Settle();
  EXPECT_EQ(game.isAt(13, 11), MyGame::kKindBlock);
  EXPECT_EQ(game.UndoDepth(), 0);
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{MyGame::kSfxUndo});
  // With nothing to undo, the wheel does nothing: no restart.
  ASys.Devices.WheelY = 3;
  Frame();
  Settle();
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{});
  // A notch the other way makes the undone push again, as the player's own.
  ASys.Devices.WheelY = -1;
  Frame();
  Settle();
  EXPECT_EQ(game.isAt(14, 11), MyGame::kKindBlock);
  EXPECT_EQ(game.UndoDepth(), 1);
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{MyGame::kSfxPush});
}

TEST_F(PlayYourWay, ClicksThatAreNoMoveDoNothing) {
  const struct {
    const char* what;
    int x, y;
  } cases[] = {
      {"a wall", 0, 0},
      {"a block not beside the player", 13, 11},
      {"the player's own cell", 12, 10},
      {"off the board", 30, 30},
  };
  for (const auto& c : cases) {
    SetUp();
    Click(c.x, c.y);
    Settle();
    EXPECT_EQ(Player(), Cell(12, 10)) << c.what;
    EXPECT_EQ(game.UndoDepth(), 0) << c.what;
  }
}

TEST_F(PlayYourWay, AnyKeyStopsAWalk) {
  Click(6, 10);
  // The update that ends the first step starts the second.
  while (Player() == Cell(12, 10)) Frame();
  ASSERT_FALSE(game.PlayerAtRest());
  // Skip is not offered on a first play, so the key does nothing but stop the walk.
  Frame({kSkipKey});
  Settle();
  EXPECT_EQ(Player(), Cell(10, 10)) << "the step under way ends; no more follow";
}

// ===== Move speed =====

TEST_F(PlayYourWay, InstantSpeedSolvesStageZeroWithNoFrameOfMotionAndTheSameSounds) {
  const auto play = [this](bool instant) {
    SetUp();
    game.MoveSpeed = instant ? MyGame::kSpeedInstant : MyGame::kSpeedNormal;
    int framesInMotion = 0;
    for (const char* c = kStageZeroCertificate; *c; ++c) {
      const int key = *c == 'U' ? kUp : *c == 'R' ? kRight : *c == 'D' ? kDown : kLeft;
      Frame({key});
      if (instant) {
        EXPECT_TRUE(game.PlayerAtRest()) << "step " << c - kStageZeroCertificate;
        EXPECT_FALSE(AnyBlockSliding()) << "step " << c - kStageZeroCertificate;
      }
      // The key is let go, so the next press of the same key is a new press.
      do {
        framesInMotion += game.PlayerAtRest() ? 0 : 1;
        Frame();
      } while (!game.PlayerAtRest() && framesInMotion < 10000);
    }
    EXPECT_EQ(game.BlocksOnTargets(), MyGame::kBlocksPerStage) << (instant ? "instant" : "normal");
    return std::make_pair(framesInMotion, SoundsPlayed());
  };
  const auto normal = play(false);
  const auto instant = play(true);
  EXPECT_GT(normal.first, 0);
  EXPECT_EQ(instant.first, 0);
  EXPECT_EQ(instant.second, normal.second);
}

TEST_F(PlayYourWay, TheSpeedIsKeptInThePlayRecordsFileAlone) {
  const std::string file = std::string(game.BaseDir) + "/Files_576_Plintor_2.sav";
  std::remove(file.c_str());
  int settings[MyGame::kSettings];
  memcpy(settings, game.Settings, sizeof settings);
  game.MoveSpeed = MyGame::kSpeedFast;
  game.RecordsSavePending = 1;
  game.SavePending = 0;
  testing::internal::CaptureStdout();
  game.PlayRecordsStep();
  game.FileBusy(game.PlayRecordsFileName(), 1);
  game.MoveSpeed = MyGame::kSpeedNormal;
  game.LoadPlayRecords();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(game.MoveSpeed, MyGame::kSpeedFast);
  EXPECT_TRUE(std::ifstream(file).good()) << file;
  EXPECT_EQ(memcmp(settings, game.Settings, sizeof settings), 0);
  EXPECT_FALSE(std::ifstream(std::string(game.BaseDir) + "/Settings.sav").good());
}

// ===== Level files =====

TEST_F(PlayYourWay, AFileStageIsProvenPlayedAndRecordedApartFromTheLevelGrid) {
  const std::string path = Folder()->Path + "/three.txt";
  std::ofstream(path) << "; One push\n######\n#@$.##\n# $.##\n# $.##\n# $.##\n######\n\n"
                         "; Walled off\n#########\n#@$$$$ ##\n#      ##\n#########\n#....####\n#########\n\n"
                         "; Too few\n#####\n#@$.#\n#####\n";
  testing::internal::CaptureStdout();
  ASSERT_TRUE(game.OpenLevelFile(path));
  testing::internal::GetCapturedStdout();
  game.Prover.Wait();
  ASSERT_EQ(game.FileLevels.size(), 3u);
  EXPECT_EQ(game.Prover.ResultOf(0).LeastPushes, 1);
  EXPECT_EQ(game.Prover.ResultOf(1).State, LevelProver::Verdict::Unsolvable);
  EXPECT_FALSE(game.FileLevels[2].Playable);

  for (const int refused : {1, 2}) {
    game.GameMode = MyGame::kModeMenus;
    game.PlayFileStage(refused);
    EXPECT_EQ(game.GameMode, MyGame::kModeMenus) << "level " << refused << " cannot be played";
  }
  const MyGame::StageRecord builtIn = game.StageRecords[0];
  game.RecordsPending = 0;
  game.PlayFileStage(0);
  ASSERT_EQ(game.GameMode, MyGame::kModePlaying);
  EXPECT_EQ(game.PushesLeft, 1 + MyGame::kFileSparePushes);
  const Cell start = Player();
  EXPECT_EQ(game.isAt(start.first + 1, start.second), MyGame::kKindBlock) << "the player starts where the file says";
  game.LockKeys();
  Frame();
  Frame({kRight});
  Settle();
  Frame();
  EXPECT_GT(game.SolvedTimer, 0);
  EXPECT_EQ(game.Records.Best(game.LevelFileHash, 0), 1);
  EXPECT_EQ(game.RecordsSavePending, 1);
  EXPECT_EQ(game.StagesCleared(), 0) << "the level grid's progress is left alone";
  // Level 0 of the file is no built-in stage 0 (par 5): its par is its own, its record the file's.
  EXPECT_EQ(game.ParInPlay(), 1);
  EXPECT_EQ(game.StageRecords[0].Fewest, builtIn.Fewest) << "built-in stage 0's record is left alone";
  EXPECT_EQ(game.StageRecords[0].Helped, builtIn.Helped);
  EXPECT_EQ(game.RecordsPending, 0);

  testing::internal::CaptureStdout();
  game.LoadMenu();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(game.SubScreen, MyGame::kFileScreen) << "back to the file's list";
  EXPECT_EQ(game.FileStageActive, 0);
}

// Opens a file of the given levels, proves them and starts playing level `level`.
void OpenAndPlay(MyGame& game, const std::string& path, const std::string& text, int level) {
  std::ofstream(path) << text;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(game.OpenLevelFile(path));
  game.Prover.Wait();
  game.PlayFileStage(level);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(game.GameMode, MyGame::kModePlaying);
  game.LockKeys();
}

TEST_F(PlayYourWay, AFileLevelWithAWallAtTheBoardCentrePlaysItsOwnBoard) {
  OpenAndPlay(game, Folder()->Path + "/centre.txt", kWallAtTheCentre, 0);
  const Rules::TextLevel& level = game.FileLevels[0];
  EXPECT_EQ(game.isAt(Rules::kStartX, Rules::kStartY), MyGame::kKindWall);
  EXPECT_EQ(Player(), Cell(level.PlayerX, level.PlayerY));
  EXPECT_EQ(Rules::EncodeLayout(game.LiveStage()), Rules::EncodeLayout(level.Board)) << "the file's board, not stage 0's";
  Frame();
  EXPECT_EQ(game.StuckWarning(), "");
  for (int push = 0; push < 3; ++push) {
    Frame({kRight});
    Settle();
    Frame();
  }
  EXPECT_GT(game.SolvedTimer, 0);
}

// A level of more pushes than the built-in table's undo ever held: its solution is played
// through the keys, every push is undone back to the start, and it is played again to the end.
TEST_F(PlayYourWay, ALevelOfFortyPushesPlaysToTheEndWithUndo) {
  OpenAndPlay(game, Folder()->Path + "/long.txt", kLongLevel, 0);
  const int least = game.Prover.ResultOf(0).LeastPushes;
  ASSERT_GT(least, 40);
  EXPECT_EQ(game.PushesLeft, least + MyGame::kFileSparePushes);
  game.MoveSpeed = MyGame::kSpeedInstant;
  const Rules::Stage start = game.LiveStage();
  const std::string steps = Rules::SolutionSteps(start, Rules::Solve(start, least).Pushes);
  const int keys[4] = {kUp, kRight, kDown, kLeft};
  const auto play = [&](size_t count) {
    for (size_t i = 0; i < count; ++i) {
      Frame({keys[Rules::StepDir(steps[i])]});
      Settle();
      Frame();
    }
  };
  // All but the last step, then every push undone.
  play(steps.size() - 1);
  ASSERT_EQ(game.UndoDepth(), least - 1);
  EXPECT_EQ(game.SolvedTimer, 0);
  for (int undo = 0; undo < least - 1; ++undo) {
    Frame({kUndoKey});
    Settle();
    Frame();
  }
  EXPECT_EQ(game.UndoDepth(), 0);
  EXPECT_EQ(game.PushesLeft, least + MyGame::kFileSparePushes);
  EXPECT_EQ(Rules::EncodeLayout(game.LiveStage()), Rules::EncodeLayout(start));
  // The walk back to the start is free; the whole solution then plays to the end.
  game.ShowPosition(game.PlayHistory.Start());
  play(steps.size());
  EXPECT_GT(game.SolvedTimer, 0);
  EXPECT_EQ(game.PushBudget - game.PushesLeft, least);
}

}  // namespace
