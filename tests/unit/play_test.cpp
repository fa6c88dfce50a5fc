// Play without a window: the tests hold keys through the input seam, run DoGame frame by frame on
// real stages and check walking, pushing, falling, undo and skip, the solved celebration, the
// advance through a level, and a replay of the solver's solutions through the game's own inputs.
// Effects play on OpenAL Soft's null device, so the tests can tell which sounds a frame played.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "MyGame.h"
#include "TOLVSys.h"
#include "layout.h"
#include "moves.h"
#include "position.h"
#include "random_rooms.h"
#include "search.h"
#include "stages/stage_table.h"
#include "silent_wav.h"
#include "walk_path.h"

namespace {

// GLFW key codes bound the way the game binds them by default.
constexpr int kUp = 265, kRight = 262, kDown = 264, kLeft = 263;
constexpr int kUndoKey = 90, kSkipKey = 88;  // Z, X
constexpr int kDirKeys[4] = {kUp, kRight, kDown, kLeft};


using Cell = std::pair<int, int>;

class PlayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/plintor_play_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Base() = pattern;
    OpenAudioWithSilentEffects(Base());
  }
  static void TearDownTestSuite() {
    ASys.CloseAudio_Sys();
    ASSERT_EQ(system(("rm -rf " + Base()).c_str()), 0);
  }
  static std::string& Base() {
    static std::string base;
    return base;
  }

  void SetUp() override {
    ASSERT_EQ(AudioEnabled, 1) << "OpenAL Soft's null device did not open";
    ASys.ReadDevices = [](TOLVSys::DeviceState&) {};
    ASys.Devices = {};
    ASys.Devices.Focused = 1;
    ASys.Devices.WindowW = 800;
    ASys.Devices.WindowH = 600;
    ASys.ViewWidth = 800;
    ASys.HalfCanvasW = 400;
    ASys.HalfCanvasH = 300;
    OverscanScaleX = OverscanScaleY = 1;
    memset(ASys.Touch, 0, sizeof ASys.Touch);
    ASys.ClearKeys();
    game.SetKey(0, kUp);
    game.SetKey(1, kRight);
    game.SetKey(2, kDown);
    game.SetKey(3, kLeft);
    game.SetKey(10, kUndoKey);
    game.SetKey(11, kSkipKey);
    game.ScreenW = 800;
    game.ScreenH = 600;
    game.FrameScale = 1;
    game.F2Toggle = 0;
    memset(game.ProgressTable, 0, sizeof game.ProgressTable);
    StartLevel(1);
  }

  void StartLevel(int level) {
    game.CurrentLevel = level;
    game.GameMode = 11;
    game.LoadGame();
    ASSERT_EQ(game.GameMode, 10);
    // As after every screen change, keys still held from before act only once released.
    game.LockKeys();
    Frame();
  }

  // Loads stage `stageInLevel` of the level in play as an advance would.
  void GoToStage(int stageInLevel) {
    game.StageInLevel = stageInLevel;
    game.GetLev((game.CurrentLevel - 1) * 4 + stageInLevel, 1);
  }

  // One update of play with these keys held and nothing else; like the real update, the pointer
  // test reads the buttons of the poll before.
  void Frame(std::initializer_list<int> held = {}) {
    memset(ASys.Devices.Keys, 0, sizeof ASys.Devices.Keys);
    for (const int k : held) ASys.Devices.Keys[k] = 1;
    game.AnyPointerDown = game.mdall();
    game.PollInput(0);
    ASys.DrawTo = 0;
    game.DoGame();
  }

  // Taps the keys for one frame, then lets the step that started run out.
  void Tap(std::initializer_list<int> held) {
    Frame(held);
    for (int i = 0; i < 100 && !game.PlayerAtRest(); ++i) Frame();
    ASSERT_TRUE(game.PlayerAtRest());
  }

  void Hold(std::initializer_list<int> held, int frames) {
    for (int i = 0; i < frames; ++i) Frame(held);
    for (int i = 0; i < 100 && !game.PlayerAtRest(); ++i) Frame();
  }

  Cell Player() const { return {int(game.PlayerX), int(game.PlayerY)}; }

  // A direction in which the player can walk (not push, not fall) from where it stands.
  int WalkableDir() {
    for (int d = 0; d < 4; ++d) {
      const int x = int(game.PlayerX) + Rules::kDirX[d], y = int(game.PlayerY) + Rules::kDirY[d];
      if (!game.isSolid(x, y) && !game.isDead(x, y)) return d;
    }
    ADD_FAILURE() << "the player is walled in";
    return 0;
  }
  Cell After(int dir) const {
    return {int(game.PlayerX) + Rules::kDirX[dir], int(game.PlayerY) + Rules::kDirY[dir]};
  }

  std::set<Cell> Blocks() {
    std::set<Cell> blocks;
    for (int x = 0; x < game.BoardW; ++x)
      for (int y = 0; y < game.BoardH; ++y)
        if (game.isAt(x, y) == MyGame::kKindBlock) blocks.insert({x, y});
    return blocks;
  }

  // The effect slots played since the last call (the null device still takes voices in turn).
  std::vector<int> SoundsPlayed() {
    std::vector<int> played;
    while (lastVoice != ASys.ALChannel) {
      lastVoice = (lastVoice + 1) % TOLVSys::kEffectVoices;
      played.push_back(ASys.ALsourcebuffer[lastVoice]);
    }
    return played;
  }
  void ForgetSounds() { lastVoice = ASys.ALChannel; }

  // Walks the player to (x, y) by the arrow keys along cells that are neither solid nor holes.
  void WalkTo(int x, int y) {
    std::vector<std::pair<int, int>> path;
    ASSERT_TRUE(WalkPath(game, x, y, path)) << "no walk to " << x << "," << y;
    for (const auto& [nx, ny] : path) {
      const int dir = StepDir(int(game.PlayerX), int(game.PlayerY), nx, ny);
      Tap({kDirKeys[dir]});
      keysPlayed.push_back(kDirKeys[dir]);
      ASSERT_EQ(Player(), Cell(nx, ny));
    }
  }

  // The mouse button held (or released) at a canvas point; the canvas is the window here.
  void Pointer(int down, float x, float y) {
    ASys.Devices.MouseButtons[0] = down;
    ASys.Devices.CursorX = x;
    ASys.Devices.CursorY = y;
  }

  // Plays pushes `first` to `last` (the end when negative) of the solver's best solution of the
  // stage in play, walking between them; returns the solution.
  Rules::Solution PlaySolution(int first = 0, int last = -1) {
    const int s = game.StageIndex;
    Rules::Stage stage;
    EXPECT_TRUE(Rules::DecodeStage(kStageTable[s].Layout, stage, nullptr)) << s;
    const Rules::Solution solution = Rules::Solve(stage, kStageTable[s].Allowance);
    EXPECT_GE(solution.MinPushes, 1) << "stage " << s;
    const int end = last < 0 ? int(solution.Pushes.size()) - 1 : last;
    for (int i = first; i <= end; ++i) {
      const Rules::PushStep& p = solution.Pushes[size_t(i)];
      WalkTo(p.X, p.Y);
      if (HasFailure()) break;
      const int left = game.PushesLeft;
      Tap({kDirKeys[p.Dir]});
      keysPlayed.push_back(kDirKeys[p.Dir]);
      EXPECT_EQ(game.PushesLeft, left - 1) << "stage " << s << " push " << i;
    }
    return solution;
  }

  // A key pressed for `lengthMs` from `atMs` on the game's clock.
  struct TimedTap {
    int key;
    double atMs, lengthMs;
  };
  // Runs frames of `frameScale` (each lasting that many 60 Hz frames of real time) through the
  // taps, each key held in the frames that fall inside its tap, until the last step has ended.
  void PlayTaps(const std::vector<TimedTap>& taps, float frameScale) {
    game.FrameScale = frameScale;
    const double frameMs = 1000.0 / 60 * frameScale;
    double end = 0;
    for (const TimedTap& t : taps) end = std::max(end, t.atMs + t.lengthMs);
    double now = 0;
    for (int guard = 0; guard < 5000 && (now <= end || !game.PlayerAtRest()); ++guard, now += frameMs) {
      memset(ASys.Devices.Keys, 0, sizeof ASys.Devices.Keys);
      for (const TimedTap& t : taps)
        if (now >= t.atMs && now < t.atMs + t.lengthMs) ASys.Devices.Keys[t.key] = 1;
      game.AnyPointerDown = game.mdall();
      game.PollInput(0);
      ASys.DrawTo = 0;
      game.DoGame();
    }
  }

  // Runs frames until the search worker has answered for the position in play (and, when
  // `undos` is set and the position is lost, counted the undos back), then one more.
  void AwaitAnswer(bool undos = false) {
    const auto done = [&] {
      return game.SolverAnswered() &&
             (!undos || game.SolverAnswer.Now != SearchWorker::Verdict::Stuck || game.SolverAnswer.UndosBack > 0);
    };
    for (int i = 0; i < 12000 && !done(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(done()) << "the search worker never answered";
    Frame();
  }

  // Runs frames until the solver has decided, then reads the warning.
  std::string WarningOnceDecided() {
    AwaitAnswer();
    return game.StuckWarning();
  }

  MyGame& game = ThisGame;
  int lastVoice = ASys.ALChannel;
  std::vector<int> keysPlayed;  // every key WalkTo and PlaySolution tapped
};

// ===== Walking and pushing =====

TEST_F(PlayTest, WalkingStopsAtWallsAndAtBlocksThatCannotMove) {
  // Stage 0 from its start cell (12, 10): open floor to x 6..15 and y 1..14; a block at (13, 11)
  // has two free cells and then a wall to its right.
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> moves;  // key held, frames
    Cell player;
    int pushes;
  };
  const Case cases[] = {
      {"right to the wall", {{kRight, 200}}, {15, 10}, 0},
      {"left to the wall", {{kLeft, 200}}, {6, 10}, 0},
      {"down to the wall", {{kDown, 200}}, {12, 14}, 0},
      {"up to the wall", {{kUp, 300}}, {12, 1}, 0},
      {"into a block until it meets the wall", {{kDown, 1}, {kRight, 200}}, {14, 11}, 2},
  };
  for (const Case& c : cases) {
    StartLevel(1);
    for (const auto& [key, frames] : c.moves) Hold({key}, frames);
    EXPECT_EQ(Player(), c.player) << c.name;
    EXPECT_EQ(game.PushBudget - game.PushesLeft, c.pushes) << c.name;
  }
}

TEST_F(PlayTest, AStepTakesThirteenFramesAndASlowFrameNeverSkipsACell) {
  struct Case {
    float frameScale;
    int frames;
  };
  const Case cases[] = {{1, 14}, {2, 7}, {7.68f, 2}};
  for (const Case& c : cases) {
    StartLevel(1);
    game.FrameScale = c.frameScale;
    int frames = 0;
    Frame({kRight});
    for (frames = 1; frames < 100 && !game.PlayerAtRest(); ++frames) Frame();
    EXPECT_EQ(frames, c.frames) << "frame scale " << c.frameScale;
    EXPECT_EQ(Player(), Cell(13, 10)) << "frame scale " << c.frameScale;
  }
}

// The reference for play: random rooms with holes, played by random key taps and undos through
// the game's own input path, and the same turns made by Rules::Play on a value kept apart (undo
// taking it back to before the last push, or to the start). Every outcome must agree: blocks,
// player, pushes, fallen and solved.
TEST_F(PlayTest, TheGamesInputPathAgreesWithThePlayOfTheRulesOnRandomRoomsWithHoles) {
  // Fewer holes than the search reference's rooms, so that play goes on longer before a fall.
  constexpr int kHolePercent = 7;
  std::mt19937 rng(2826);
  int rooms = 0, falls = 0, solves = 0, pushes = 0, undos = 0;
  for (int trial = 0; trial < 1000; ++trial) {
    const Rules::Stage room = RandomRoom(rng, kHolePercent);
    if (!PlayableRoom(room) || Rules::Solved(room)) continue;
    ++rooms;
    StartLevel(1);
    const Rules::Position start = Rules::StartPosition(room, 3 + int(rng() % 6));
    game.ShowPosition(start);
    game.PlayHistory.Reset(start);
    Frame();
    Rules::Position expected = start;
    std::vector<Rules::Position> beforePushes;
    for (int turn = 0; turn < 30 && expected.Live(); ++turn) {
      const int action = int(rng() % 6);
      if (action < 4) {
        const Rules::Turn made = Rules::Play(expected, action);
        if (made.Pushed) beforePushes.push_back(expected);
        pushes += made.Pushed;
        expected = made.After;
        Tap({kDirKeys[action]});
      } else {
        const bool back = !beforePushes.empty();
        expected = back ? beforePushes.back() : start;
        if (back) beforePushes.pop_back();
        ++undos;
        Tap({kUndoKey});
      }
      Frame();
      const Rules::Position seen = game.LivePosition();
      std::vector<int> want = expected.Board.Blocks, got = seen.Board.Blocks;
      std::sort(want.begin(), want.end());
      std::sort(got.begin(), got.end());
      const std::string where = "trial " + std::to_string(trial) + ", turn " + std::to_string(turn) + "\n" +
                                Rules::DrawStage(expected.Board);
      ASSERT_EQ(got, want) << where;
      ASSERT_EQ(seen.Board.Player, expected.Board.Player) << where;
      ASSERT_EQ(seen.Pushes, expected.Pushes) << where;
      ASSERT_EQ(seen.Fallen, expected.Fallen) << where;
      ASSERT_EQ(seen.Solved, expected.Solved) << where;
      ASSERT_EQ(game.PlayerDead, expected.Fallen ? 1 : 0) << where;
    }
    falls += expected.Fallen;
    solves += expected.Solved;
  }
  // The rooms must have tried every outcome.
  EXPECT_GT(rooms, 400);
  EXPECT_GT(falls, 100);
  EXPECT_GT(solves, 25);
  EXPECT_GT(pushes, 300);
  EXPECT_GT(undos, 2000);
}

TEST_F(PlayTest, HeldDirectionsPreferAPushThenUpRightDownLeft) {
  // Stage 0: from (12, 11) a block with room lies right and free floor up, down and left.
  struct Case {
    const char* name;
    int pushesLeft;
    std::initializer_list<int> held;
    Cell player;
    int facing;
  };
  const Case cases[] = {
      {"push right beats walk up", 5, {kUp, kRight}, {13, 11}, 1},
      {"walk up beats walk left", 5, {kLeft, kUp}, {12, 10}, 0},
      {"walk down beats walk left", 5, {kLeft, kDown}, {12, 12}, 2},
      {"no push left: the block stops the walk", 0, {kRight}, {12, 11}, 1},
      {"no push left: the walk up still works", 0, {kRight, kUp}, {12, 10}, 0},
  };
  for (const Case& c : cases) {
    StartLevel(1);
    Tap({kDown});
    game.PushesLeft = c.pushesLeft;
    game.PlayerFacing = 1;
    Tap(c.held);
    EXPECT_EQ(Player(), c.player) << c.name;
    EXPECT_EQ(game.PlayerFacing, c.facing) << c.name;
  }
}

TEST_F(PlayTest, APushMovesEveryFreeBlockSlidingAndSpendsOnePush) {
  // Stage 0, pushing up from (13, 12): the blocks at (13, 11) and (20, 2) have room above, the
  // ones at (13, 1) and (5, 13) stand under walls.
  WalkTo(13, 12);
  ForgetSounds();
  Frame({kUp});
  EXPECT_EQ(Blocks(), (std::set<Cell>{{13, 10}, {20, 1}, {13, 1}, {5, 13}}));
  EXPECT_EQ(game.PushesLeft, game.PushBudget - 1);
  EXPECT_EQ(game.UndoDepth(), 1);
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{MyGame::kSfxPush});
  EXPECT_EQ(game.PlayerPushing, 1);
  // The moved blocks are drawn sliding in from their old cells; the others never slide.
  EXPECT_GT(game.CellAt(13, 10)[MyGame::kCellOffY], 0.5f);
  EXPECT_EQ(game.CellAt(13, 1)[MyGame::kCellOffY], 0);
  for (int i = 0; i < 100 && !game.PlayerAtRest(); ++i) Frame();
  EXPECT_EQ(Player(), Cell(13, 11)) << "the player ends where the pushed block stood";
  EXPECT_EQ(game.PlayerPushing, 0);
  EXPECT_EQ(game.CellAt(13, 10)[MyGame::kCellOffY], 0) << "the block has settled";
  EXPECT_EQ(game.CellAt(20, 1)[MyGame::kCellOffY], 0);
}

// ===== Taps, buffered presses and quick restart =====

TEST_F(PlayTest, OneTapIsOneStepAtAnyFrameScale) {
  // The tap lasts as long as a key tap does, but never less than a frame (shorter ones can fall
  // between two polls on a slow machine, which no game can see).
  for (const float scale : {1.0f, 2.0f, 4.0f, 5.5f, 7.0f, 7.68f}) {
    for (const double tapMs : {100.0, 130.0}) {
      StartLevel(1);
      PlayTaps({{kRight, 0, std::max(tapMs, 1000.0 / 60 * scale + 1)}}, scale);
      EXPECT_EQ(Player(), Cell(13, 10)) << "frame scale " << scale << ", " << tapMs << " ms tap";
    }
  }
}

TEST_F(PlayTest, ATapMadeWhileThePlayerStepsIsTakenWhenTheStepEnds) {
  struct Case {
    const char* name;
    std::vector<TimedTap> taps;
    Cell player;
    int undoDepth;
  };
  // From (12, 10): right is free, up from (13, 10) is free; pushing down from (13, 10) moves the
  // block at (13, 11). The second tap starts and ends inside the first step (about 222 ms).
  const Case cases[] = {
      {"a direction", {{kRight, 0, 60}, {kUp, 80, 60}}, {13, 9}, 0},
      {"the latest of two directions", {{kRight, 0, 60}, {kUp, 70, 40}, {kDown, 130, 40}}, {13, 11}, 1},
      {"undo after a push", {{kDown, 0, 60}, {kRight, 300, 60}, {kUndoKey, 360, 40}}, {12, 11}, 0},
  };
  for (const float scale : {1.0f, 2.0f}) {
    for (const Case& c : cases) {
      StartLevel(1);
      PlayTaps(c.taps, scale);
      EXPECT_EQ(Player(), c.player) << c.name << " at frame scale " << scale;
      EXPECT_EQ(game.UndoDepth(), c.undoDepth) << c.name << " at frame scale " << scale;
    }
  }
}

TEST_F(PlayTest, AHeldDirectionWalksOnAtAnyFrameScale) {
  for (const float scale : {1.0f, 4.0f, 7.68f}) {
    StartLevel(1);
    PlayTaps({{kRight, 0, 2000}}, scale);
    EXPECT_EQ(Player(), Cell(15, 10)) << "frame scale " << scale << ": held right walks to the wall";
  }
}

TEST_F(PlayTest, QuickTapsOfTheCertificateSolveStageZeroAtAnyFrameScale) {
  PlaySolution();
  ASSERT_GT(game.SolvedTimer, 0);
  const std::vector<int> keys = keysPlayed;
  // Taps of 100 ms, 230 ms apart: the next tap often comes while the last step still runs. On
  // the slowest frames taps and the gaps between them last at least a frame, or no poll sees them.
  for (const float scale : {1.0f, 4.0f, 5.5f, 7.68f}) {
    StartLevel(1);
    std::vector<TimedTap> taps;
    const double frameMs = 1000.0 / 60 * scale;
    const double length = std::max(100.0, frameMs + 1), apart = std::max(230.0, 2 * length + 1);
    for (size_t i = 0; i < keys.size(); ++i) taps.push_back({keys[i], apart * double(i), length});
    PlayTaps(taps, scale);
    EXPECT_EQ(game.BlocksOnTargets(), 4) << "frame scale " << scale;
    EXPECT_GT(game.SolvedTimer, 0) << "frame scale " << scale;
  }
}

TEST_F(PlayTest, HoldingUndoHalfASecondRestartsTheStageOnce) {
  const std::set<Cell> loaded = Blocks();
  PlaySolution(0, 2);
  ASSERT_EQ(game.UndoDepth(), 3);
  struct Case {
    const char* name;
    int pushes;
    double holdMs;
    int undoDepth;
    std::vector<int> sounds;
  };
  const Case cases[] = {
      {"a tap undoes one push", 3, 150, 2, {MyGame::kSfxUndo}},
      {"a long hold restarts, once", 3, 1500, 0, {MyGame::kSfxUndo, MyGame::kSfxRestart}},
      // The undo itself restarts a stage with nothing to undo.
      {"a long hold with nothing to undo restarts, once", 0, 1500, 0, {MyGame::kSfxRestart}},
  };
  for (const Case& c : cases) {
    for (const float scale : {1.0f, 4.0f}) {
      StartLevel(1);
      if (c.pushes > 0) PlaySolution(0, c.pushes - 1);
      ForgetSounds();
      PlayTaps({{kUndoKey, 0, c.holdMs}}, scale);
      EXPECT_EQ(game.UndoDepth(), c.undoDepth) << c.name << " at frame scale " << scale;
      EXPECT_EQ(SoundsPlayed(), c.sounds) << c.name << " at frame scale " << scale;
      if (c.undoDepth == 0) {
        EXPECT_EQ(Blocks(), loaded) << c.name;
        EXPECT_EQ(Player(), Cell(12, 10)) << c.name;
        EXPECT_EQ(game.PushesLeft, game.PushBudget) << c.name;
      }
    }
  }
}

// ===== Where the player stands: warnings and saves =====

TEST_F(PlayTest, WarningsSayWhenTheStageIsLostFromHere) {
  struct Case {
    const char* name;
    int undoKey;  // bound to undo alone
    int pushesLeft;
    bool hole;    // a hole laid left of the start cell, walked into
    std::vector<std::pair<int, int>> moves;
    const char* warning;
  };
  // Stage 0 needs all five of its pushes, and pushing the block at (13, 11) right first wastes one.
  const Case cases[] = {
      {"at the start", kUndoKey, 5, false, {}, ""},
      {"after a push that loses the stage", kUndoKey, 5, false, {{kDown, 1}, {kRight, 1}},
       "No way out from here - Z to undo"},
      {"the same with undo on K", 75, 5, false, {{kDown, 1}, {kRight, 1}}, "No way out from here - K to undo"},
      // Bound only to a pad that is not plugged in: the player can still click the offer.
      {"the same with undo on a missing pad", 510, 5, false, {{kDown, 1}, {kRight, 1}},
       "No way out from here - Undo to undo"},
      {"after the last push, unsolved", kUndoKey, 1, false, {{kDown, 1}, {kRight, 1}}, "Out of pushes - Z to undo"},
      {"fallen into a hole", kUndoKey, 5, true, {{kLeft, 1}}, "Z to climb out"},
  };
  for (const Case& c : cases) {
    ASys.ClearKeys();
    for (int d = 0; d < 4; ++d) game.SetKey(d, kDirKeys[d]);
    game.SetKey(10, c.undoKey);
    StartLevel(1);
    game.PushesLeft = c.pushesLeft;
    if (c.hole) game.CellAt(11, 10)[MyGame::kCellFloor] = MyGame::kFloorHole;
    for (const auto& [key, frames] : c.moves) Hold({key}, frames);
    EXPECT_EQ(WarningOnceDecided(), c.warning) << c.name;
  }

  // The best first push keeps the stage alive, and undoing a losing push clears the warning.
  StartLevel(1);
  PlaySolution(0, 0);
  EXPECT_EQ(WarningOnceDecided(), "") << "after the best first push";
  StartLevel(1);
  Hold({kDown}, 1);
  Hold({kRight}, 1);
  ASSERT_NE(WarningOnceDecided(), "");
  Tap({kUndoKey});
  EXPECT_EQ(WarningOnceDecided(), "") << "after undoing the losing push";
}

TEST_F(PlayTest, LeavingPlayByAnyWayQueuesASave) {
  // By the pause menu's quit: its cursor on quit, confirmed with Button 1.
  game.SavePending = 0;
  game.Paused = 1;
  game.PauseCursor = 0;
  game.KeyLatch[LatchCell::kPauseConfirm] = 0;
  ASys.Devices.Keys[kUndoKey] = 1;
  game.PollInput(0);
  game.PauseMenu();
  EXPECT_EQ(game.EndKind, -1);
  EXPECT_GT(game.SavePending, 0) << "pause menu quit";

  // By F4 or the close button, with or without focus: once the loop ends, play's progress is
  // saved and the save finished.
  StartLevel(1);
  game.SavePending = 0;
  const std::string saveFile = Base() + "/" + game.SaveFileName();
  std::remove(saveFile.c_str());
  game.FinishSaving();
  EXPECT_EQ(game.SavePending, 0);
  EXPECT_TRUE(std::filesystem::exists(saveFile)) << "F4 during play";
}

// ===== Drawing =====

// The index in this frame's draw list of the image of `slot` and `frame` centred at canvas (x, y),
// or -1.
int DrawnAt(int slot, int frame, float x, float y) {
  for (int i = 0; i < ASys.DrawTo; ++i) {
    const double* rec = ASys.Draw[i];
    if (rec[0] != TOLVSys::kKindImage || rec[28] != slot || rec[29] != frame) continue;
    if (std::abs(rec[1] + rw2 - x) < 0.5 && std::abs(rec[2] + rh2 - y) < 0.5) return i;
  }
  return -1;
}

TEST_F(PlayTest, ThePlayerCoversTheFloorItStepsOntoAndTheRowBelowCoversThePlayer) {
  // Pictures count as loaded once their slot has frames; nothing is read.
  const int sheet = int(game.TileSheet), row = 6 * int(game.TileVariant);
  ASys.ImgFrames[1] = 30;
  ASys.ImgFrames[sheet] = 36;
  rw2 = 400;
  rh2 = 300;
  // Stage 0 with a target laid below the start cell; (10, 12) is a wall in the row below that.
  game.CellAt(12, 11)[MyGame::kCellFloor] = MyGame::kFloorTarget;
  Frame({kDown});
  Frame();
  const float x = 16 + 32 * 12, y = 128 + 24 * 10 + 24 * game.PlayerOffY;
  const int player = DrawnAt(1, int(game.PlayerFrame), game.PlayerScreenX, game.PlayerScreenY);
  const int target = DrawnAt(sheet, row + MyGame::kFloorTarget, x, 128 + 24 * 11);
  const int wallBelow = DrawnAt(sheet, row + MyGame::kKindWall, 16 + 32 * 10, 128 + 24 * 12);
  EXPECT_FLOAT_EQ(game.PlayerScreenX, x);
  EXPECT_FLOAT_EQ(game.PlayerScreenY, y);
  ASSERT_GE(player, 0);
  ASSERT_GE(target, 0);
  ASSERT_GE(wallBelow, 0);
  EXPECT_LT(target, player) << "the target is drawn over the player's feet";
  EXPECT_LT(player, wallBelow) << "the row below does not cover the player";
  ASys.MarkImageEmpty(1);
  ASys.MarkImageEmpty(sheet);
}

// Relative luminance of an sRGB colour (0..255 channels).
double Luminance(double r, double g, double b) {
  const auto linear = [](double c) {
    c /= 255;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

TEST_F(PlayTest, TheDisplayStaysInsideTheCanvasAndReadsOverAnyFloor) {
  // The widest lines: a two-digit count, the longest warning, the last stage of the last level,
  // with both offers shown.
  struct Shape {
    const char* name;
    float w, h;
  };
  const Shape shapes[] = {
      {"800 x 600", 800, 600}, {"16:9 fullscreen", 800, 450}, {"21:9", 800, 343},
      {"portrait 3:4", 512, 683}, {"portrait 9:16", 512, 910}, {"portrait 9:21", 512, 1195},
  };
  game.CurrentLevel = 146;
  game.StageInLevel = 2;
  game.StageIndex = 582;
  game.Record(146).Progress = 3;
  for (int i = 0; i < 3; ++i) game.PlayHistory.Pushed(game.LivePosition(), 0);
  for (const Shape& shape : shapes) {
    game.ScreenW = shape.w;
    game.ScreenH = shape.h;
    // Out of pushes gives a warning line; the longest warning and count are put in its place.
    game.PushesLeft = 0;
    MyGame::DisplayLine lines[MyGame::kMaxDisplayLines];
    const int count = game.PlayDisplayLines(lines);
    ASSERT_EQ(count, 5) << shape.name;
    lines[0].Text = "24";
    lines[2].Text = "No way out from here - Z to undo";
    std::vector<MyGame::DisplayBox> boxes;
    for (int i = 0; i < count; ++i) boxes.push_back(game.PlateOf(lines[i]));
    // The offers' plates, centred on their click boxes.
    const float w = MyGame::kOfferPlateW, h = MyGame::kOfferPlateH;
    boxes.push_back({game.UndoOfferX() - w / 2, game.OfferY() - h / 2, w, h});
    boxes.push_back({game.SkipOfferX() - w / 2, game.OfferY() - h / 2, w, h});
    for (size_t i = 0; i < boxes.size(); ++i) {
      const MyGame::DisplayBox& b = boxes[i];
      const std::string what = std::string(shape.name) + ", " + (i < size_t(count) ? lines[i].Text : "an offer");
      EXPECT_GE(b.X, 0) << what;
      EXPECT_GE(b.Y, 0) << what;
      EXPECT_LE(b.X + b.W, shape.w) << what;
      EXPECT_LE(b.Y + b.H, shape.h) << what;
      for (size_t j = 0; j < i; ++j) {
        const MyGame::DisplayBox& o = boxes[j];
        const bool apart = b.X >= o.X + o.W || o.X >= b.X + b.W || b.Y >= o.Y + o.H || o.Y >= b.Y + b.H;
        EXPECT_TRUE(apart) << what << " overlaps line " << j;
      }
    }
    // Over the darkest and the lightest floor alike, every line keeps a 3:1 contrast to its plate.
    for (int i = 0; i < count; ++i) {
      const double text = Luminance(lines[i].R, lines[i].G, lines[i].B);
      for (const double floor : {0.0, 255.0}) {
        const double a = MyGame::kDisplayPlateAlpha;
        const double under = a * MyGame::kDisplayPlateShade + (1 - a) * floor;
        const double plate = Luminance(under, under, under);
        EXPECT_GE((text + 0.05) / (plate + 0.05), 3.0) << lines[i].Text << " over floor " << floor;
      }
    }
  }
}

// ===== Holes, undo and restart =====

TEST_F(PlayTest, WalkingOntoAHoleFallsAndOnlyUndoHelps) {
  const HoleWalk walk = FindHoleWalk(game);
  ASSERT_GE(walk.Stage, 0) << "no stage has a hole within walking reach";
  StartLevel(walk.Stage / 4 + 1);
  GoToStage(walk.Stage % 4);
  WalkTo(walk.Beside.first, walk.Beside.second);
  const Cell hole{walk.Beside.first + Rules::kDirX[walk.Dir],
                  walk.Beside.second + Rules::kDirY[walk.Dir]};
  ForgetSounds();
  Tap({kDirKeys[walk.Dir]});
  EXPECT_EQ(Player(), hole);
  EXPECT_EQ(game.PlayerDead, 1);
  EXPECT_EQ(int(game.PlayerFrame), 24);
  for (const int key : kDirKeys) Hold({key}, 40);
  EXPECT_EQ(Player(), hole) << "a fallen player ignores the directions";
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{MyGame::kSfxFell}) << "the fall sounds once";

  Tap({kUndoKey});
  EXPECT_EQ(Player(), Cell(12, 10)) << "with no push to undo, undo restarts the stage";
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{MyGame::kSfxRestart});
  Frame();
  EXPECT_EQ(game.PlayerDead, 0);
  WalkTo(walk.Beside.first, walk.Beside.second);
  EXPECT_EQ(Player(), walk.Beside) << "the player moves again";
}

TEST_F(PlayTest, UndoTakesBackOnePushPerPressAndThenRestarts) {
  const std::set<Cell> loaded = Blocks();
  const Rules::Solution solution = PlaySolution(0, 0);
  const std::set<Cell> afterOne = Blocks();
  PlaySolution(1, 1);
  ASSERT_EQ(game.UndoDepth(), 2);
  ForgetSounds();

  // Held for many frames, the key undoes once.
  Hold({kUndoKey}, 30);
  EXPECT_EQ(game.UndoDepth(), 1);
  EXPECT_EQ(game.PushesLeft, game.PushBudget - 1);
  EXPECT_EQ(Blocks(), afterOne);
  EXPECT_EQ(Player(), Cell(solution.Pushes[1].X, solution.Pushes[1].Y))
      << "undo puts the player where the push started";
  Frame();
  Tap({kUndoKey});
  EXPECT_EQ(game.UndoDepth(), 0);
  EXPECT_EQ(game.PushesLeft, game.PushBudget);
  EXPECT_EQ(Blocks(), loaded);
  EXPECT_EQ(SoundsPlayed(), (std::vector<int>{MyGame::kSfxUndo, MyGame::kSfxUndo}));

  Tap({kRight});
  Frame();
  Tap({kUndoKey});
  EXPECT_EQ(Player(), Cell(12, 10)) << "the restart puts the player back at the start";
  EXPECT_EQ(Blocks(), loaded);
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{MyGame::kSfxRestart});
}

TEST_F(PlayTest, TheUndoAndSkipOffersAnswerTheirClickOnlyWhileShown) {
  struct Case {
    const char* name;
    int hidden;  // the F2 toggle
    float x;     // where the pointer presses, on the bottom line
    int undoDepth, stageInLevel;
  };
  const Case cases[] = {
      {"undo click", 0, 128, 0, 0},
      {"skip click", 0, 752, 0, 1},
      {"undo click on a hidden display", 1, 128, 1, 0},
      {"skip click on a hidden display", 1, 752, 1, 0},
      {"click between the offers", 0, 400, 1, 0},
  };
  for (const Case& c : cases) {
    StartLevel(1);
    game.Record(1).Progress = 2;
    game.F2Toggle = c.hidden;
    PlaySolution(0, 0);
    ASSERT_EQ(game.UndoDepth(), 1);
    // Held on the offer: it acts once.
    Pointer(1, c.x, 588);
    for (int i = 0; i < 20; ++i) Frame();
    Pointer(0, 0, 0);
    Frame();
    EXPECT_EQ(game.UndoDepth(), c.undoDepth) << c.name;
    EXPECT_EQ(game.StageInLevel, c.stageInLevel) << c.name;
  }
}

// ===== Skip =====

TEST_F(PlayTest, SkipLeadsOnlyToStagesReachedBeforeAndNeverPastTheLast) {
  struct Case {
    int progress, stageInLevel, afterSkip;
  };
  const Case cases[] = {
      {0, 0, 0},  // first play of the level
      {2, 0, 1}, {2, 1, 2},
      {2, 2, 2},  // stage 3 not yet reached
      {5, 2, 3},
      {5, 3, 3},  // nothing after the last stage
  };
  for (const Case& c : cases) {
    StartLevel(1);
    game.Record(1).Progress = c.progress;
    GoToStage(c.stageInLevel);
    Hold({kSkipKey}, 30);
    EXPECT_EQ(game.StageInLevel, c.afterSkip) << "progress " << c.progress << " from " << c.stageInLevel;
    EXPECT_EQ(game.StageIndex, c.afterSkip) << "progress " << c.progress << " from " << c.stageInLevel;
    EXPECT_EQ(game.Record(1).Progress, c.progress) << "skipping changes no progress";
  }
}

// ===== Solving =====

TEST_F(PlayTest, ASolvedStageCelebratesWithInputOffThenTheNextStageLoads) {
  PlaySolution();
  // The step of the last push still runs out under Tap; the stage counted as solved in the frame
  // the push was made.
  const float timer = game.SolvedTimer;
  EXPECT_GE(timer, 1);
  EXPECT_LE(timer, 20);
  EXPECT_EQ(game.Record(1).Progress, 1) << "the stage counts the moment it is solved";
  EXPECT_GT(game.SavePending, 0) << "and is saved at once";

  const Cell at = Player();
  ForgetSounds();
  Hold({kLeft, kUndoKey}, 40);
  EXPECT_EQ(Player(), at) << "no walking while the stage celebrates";
  EXPECT_EQ(game.UndoDepth(), 5) << "no undo while the stage celebrates";
  EXPECT_TRUE(SoundsPlayed().empty());
  EXPECT_GE(game.PlayerFrame, 25);
  EXPECT_LT(game.PlayerFrame, 29);

  // Undo held on over the advance is no hold of the new stage's: it does not restart it.
  while (game.StageIndex == 0 && game.SolvedTimer < 200) Frame({kUndoKey});
  for (int i = 0; i < 40; ++i) Frame({kUndoKey});
  EXPECT_TRUE(SoundsPlayed().empty()) << "the held undo restarted the new stage";
  Frame();
  EXPECT_EQ(game.SolvedTimer, 0);
  EXPECT_EQ(game.StageIndex, 1);
  EXPECT_EQ(game.StageInLevel, 1);
  EXPECT_EQ(game.Record(1).Progress, 1);
  EXPECT_EQ(Player(), Cell(12, 10));
  const int dir = WalkableDir();
  const Cell next = After(dir);
  Tap({kDirKeys[dir]});
  EXPECT_EQ(Player(), next) << "input is back on the new stage";
}

TEST_F(PlayTest, SolvingReplaysThroughTheInputsAndTheFourthStageEndsTheLevel) {
  game.Record(1).Progress = 0;
  for (int stage = 0; stage < 4; ++stage) {
    ASSERT_EQ(game.StageIndex, stage);
    ForgetSounds();
    PlaySolution();
    ASSERT_FALSE(HasFailure()) << "stage " << stage;
    const std::vector<int> sounds = SoundsPlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), MyGame::kSfxSolved), 1) << "stage " << stage;
    EXPECT_GE(game.PushesLeft, 0);
    for (int i = 0; i < 200 && game.StageIndex == stage && game.EndKind == 0; ++i) Frame();
    if (stage < 3) {
      EXPECT_EQ(game.Record(1).Progress, stage + 1);
    }
  }
  EXPECT_EQ(game.Record(1).Progress, MyGame::kLevelComplete);
  EXPECT_EQ(game.EndKind, 3);
  EXPECT_EQ(game.EndBanner, 3);
  EXPECT_EQ(game.StageIndex, 3) << "no stage after the last one loads";

  // Replaying the level and solving its first stage again keeps the higher progress.
  StartLevel(1);
  PlaySolution();
  for (int i = 0; i < 200 && game.StageIndex == 0; ++i) Frame();
  EXPECT_EQ(game.StageIndex, 1);
  EXPECT_EQ(game.Record(1).Progress, MyGame::kLevelComplete);
}

TEST_F(PlayTest, AnUndoPressedWithTheSolvingPushWaitsAndTheCelebrationRefusesIt) {
  // Level 1 stage 0 is solved by its fifth push; undo is pressed in the frame after it, mid-step.
  const Rules::Solution solution = PlaySolution(0, 3);
  const Rules::PushStep& last = solution.Pushes.back();
  ASSERT_EQ(solution.Pushes.size(), 5u);
  WalkTo(last.X, last.Y);
  Frame({kDirKeys[last.Dir]});
  Frame({kDirKeys[last.Dir], kUndoKey});
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(game.UndoDepth(), 5) << "a solved stage is not taken apart while it celebrates";
  EXPECT_GT(game.SolvedTimer, 0);

  // Skipping during the celebration leaves a fresh stage that answers the keys.
  game.Record(1).Progress = MyGame::kLevelComplete;
  Hold({kSkipKey}, 2);
  EXPECT_EQ(game.StageIndex, 1);
  EXPECT_EQ(game.SolvedTimer, 0);
  const int dir = WalkableDir();
  const Cell next = After(dir);
  Tap({kDirKeys[dir]});
  EXPECT_EQ(Player(), next);
}

// ===== Properties of any play =====

// Random play on stages across the grid's levels: keys pressed alone or together, tapped or held
// (a held undo restarts, a held direction walks on), undo and skip included. A push or an undo
// moves blocks but never makes or loses one; a restart, and the next stage after a solved one
// or a skip, load a stage of the table, which has four.
TEST_F(PlayTest, RandomPlayNeverMakesOrLosesABlock) {
  constexpr int kFrameKeys[] = {kUp, kRight, kDown, kLeft, kUndoKey, kSkipKey};
  constexpr int kGridLevels = 121, kTrials = 16, kPressesPerTrial = 100, kLongestHold = 40;
  std::mt19937 random(576);
  for (int trial = 0; trial < kTrials; ++trial) {
    const int level = 1 + int(random() % kGridLevels);
    StartLevel(level);
    // Stages reached before can be skipped to.
    game.Record(level).Progress = int(random() % (MyGame::kLevelComplete + 1));
    GoToStage(int(random() % 4));
    size_t blocks = Blocks().size();
    int stage = game.StageIndex;
    for (int press = 0; press < kPressesPerTrial && game.GameMode == MyGame::kModePlaying; ++press) {
      // Mostly one key, sometimes two at once; held from one frame to well past a restart.
      const int keys = 1 << (random() % 6) | (random() % 4 == 0 ? 1 << (random() % 6) : 0);
      const int frames = random() % 3 == 0 ? 1 + int(random() % kLongestHold) : 1 + int(random() % 4);
      for (int f = 0; f < frames + 1 && game.GameMode == MyGame::kModePlaying; ++f) {
        memset(ASys.Devices.Keys, 0, sizeof ASys.Devices.Keys);
        // The last frame of each press lets go of every key.
        for (int k = 0; k < 6 && f < frames; ++k) ASys.Devices.Keys[kFrameKeys[k]] = (keys >> k) & 1;
        game.AnyPointerDown = game.mdall();
        game.PollInput(0);
        ASys.DrawTo = 0;
        game.DoGame();
        const size_t now = Blocks().size();
        if (game.StageIndex != stage || game.UndoDepth() == 0) {
          ASSERT_TRUE(now == blocks || now == size_t(MyGame::kBlocksPerStage))
              << "level " << level << " stage " << game.StageIndex << ": " << now << " blocks";
          stage = game.StageIndex;
          blocks = now;
        }
        ASSERT_EQ(now, blocks) << "level " << level << " stage " << stage << " trial " << trial;
      }
    }
  }
}

TEST_F(PlayTest, StartingALevelClearsWhatTheLastPlayLeft) {
  GoToStage(3);
  game.SolvedTimer = 50;
  game.PlayerDead = 1;
  StartLevel(2);
  EXPECT_EQ(game.StageInLevel, 0);
  EXPECT_EQ(game.StageIndex, 4);
  EXPECT_EQ(game.SolvedTimer, 0);
  Frame();
  EXPECT_EQ(game.PlayerDead, 0);
}

// ===== Help from the solver: hint, show me, redo =====

constexpr int kHintKey = 72, kRedoKey = 89;  // H, Y

class HelpTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    game.SetKey(MyGame::kHintKey, kHintKey);
    game.SetKey(MyGame::kRedoKey, kRedoKey);
  }
  // Blocks, player and pushes left: what an undo or a redo must give back exactly.
  struct Position {
    std::set<Cell> blocks;
    Cell player;
    int pushesLeft;
    bool operator==(const Position& o) const {
      return blocks == o.blocks && player == o.player && pushesLeft == o.pushesLeft;
    }
  };
  Position Now() { return {Blocks(), Player(), game.PushesLeft}; }
  // A tap and a frame with the key up, so the next tap of the same latched key counts.
  void Press(int key) {
    Tap({key});
    Frame();
  }
};

TEST_F(HelpTest, FollowingTheHintPushByPushSolvesTheStage) {
  EXPECT_EQ(game.StageHelped, 0);
  for (int push = 0; push < 5 && game.SolvedTimer == 0; ++push) {
    Tap({kHintKey});
    AwaitAnswer();
    ASSERT_EQ(game.SolverAnswer.Now, SearchWorker::Verdict::Solvable) << "push " << push;
    const Rules::PushStep next = game.SolverAnswer.Pushes.at(0);
    const char* dirs[4] = {"up", "right", "down", "left"};
    EXPECT_EQ(game.HintLine(), TOLVCore::fstr("Hint: push %s - %i to go", dirs[next.Dir], 5 - push));
    EXPECT_EQ(game.StageHelped, 1);
    WalkTo(next.X, next.Y);
    Tap({kDirKeys[next.Dir]});
    EXPECT_EQ(game.HintLine(), "") << "a push hides the hint of the position it left";
  }
  EXPECT_GT(game.SolvedTimer, 0) << "five hinted pushes solve stage 0 (least pushes 5)";
}

// The arrow stands on the block that the first push of the solver's best solution moves, found
// here by the rules apart from the worker: at the start of stage 0 and after a push of the hint.
TEST_F(HelpTest, TheHintArrowIsOnTheBlockTheSolversFirstPushMoves) {
  for (int push = 0; push < 2; ++push) {
    Tap({kHintKey});
    AwaitAnswer();
    const Rules::Stage now = game.LiveStage();
    const Rules::Solution best = Rules::Solve(now, game.PushesLeft);
    ASSERT_FALSE(best.Pushes.empty());
    const Rules::PushStep first = best.Pushes.front();
    Rules::Position from = Rules::StartPosition(now, game.PushesLeft);
    from.Board.Player = Rules::CellAt(first.X, first.Y);
    const Rules::Turn turn = Rules::Play(from, first.Dir);
    ASSERT_TRUE(turn.Pushed);
    // The block the player leans on is the one beside the push's start that moved.
    int leanedOn = -1;
    for (const Rules::BlockMove& m : turn.Moved)
      if (m.From == from.Board.Player + Rules::kDirStep[first.Dir]) leanedOn = m.From;
    ASSERT_GE(leanedOn, 0);
    int block = 0, dir = 0;
    ASSERT_TRUE(game.HintArrow(block, dir)) << "push " << push;
    EXPECT_EQ(block, leanedOn) << "push " << push;
    EXPECT_EQ(dir, first.Dir) << "push " << push;
    WalkTo(first.X, first.Y);
    Tap({kDirKeys[first.Dir]});
  }
}

TEST_F(HelpTest, FromALostPositionTheHintCountsTheUndosBack) {
  // Pushing the block at (13, 11) right first loses stage 0; a push after it stays lost.
  struct Case {
    const char* name;
    bool hole;  // a hole laid left of the start cell
    std::vector<std::pair<int, int>> moves;
    const char* hint;
  };
  const Case cases[] = {
      {"one losing push", false, {{kDown, 1}, {kRight, 1}}, "No way out - undo 1 push"},
      {"a push after it", false, {{kDown, 1}, {kRight, 1}, {kRight, 1}}, "No way out - undo 2 pushes"},
      {"fallen without a push", true, {{kLeft, 1}}, "No way out - Z to restart"},
  };
  for (const Case& c : cases) {
    StartLevel(1);
    if (c.hole) game.CellAt(11, 10)[MyGame::kCellFloor] = MyGame::kFloorHole;
    for (const auto& [key, frames] : c.moves) Hold({key}, frames);
    Tap({kHintKey});
    AwaitAnswer(true);
    EXPECT_EQ(game.SolverAnswer.Now, SearchWorker::Verdict::Stuck) << c.name;
    EXPECT_EQ(game.HintLine(), c.hint) << c.name;
  }
}

TEST_F(HelpTest, HoldingTheHintPlaysTheSolutionAndEveryPushUndoes) {
  AwaitAnswer();
  Hold({kHintKey}, 45);
  EXPECT_TRUE(game.PlaybackOn());
  for (int i = 0; i < 3000 && game.SolvedTimer == 0; ++i) Frame();
  ASSERT_GT(game.SolvedTimer, 0) << "playback solves the stage";
  EXPECT_EQ(game.UndoDepth(), 5) << "each push it made is in the undo history";
  EXPECT_EQ(game.StageHelped, 1);

  // Stopped by undo after two pushes, two undos give the start back.
  StartLevel(1);
  const Position start = Now();
  AwaitAnswer();
  Hold({kHintKey}, 45);
  for (int i = 0; i < 3000 && game.UndoDepth() < 2; ++i) Frame();
  Press(kUndoKey);
  EXPECT_FALSE(game.PlaybackOn());
  Press(kUndoKey);
  EXPECT_EQ(game.UndoDepth(), 0);
  EXPECT_EQ(Now().blocks, start.blocks);
  EXPECT_EQ(game.PushesLeft, start.pushesLeft);
}

TEST_F(HelpTest, AnyKeyStopsPlayback) {
  const int keys[] = {kLeft, kUndoKey, kHintKey, kRedoKey};
  for (const int key : keys) {
    StartLevel(1);
    AwaitAnswer();
    Hold({kHintKey}, 45);
    ASSERT_TRUE(game.PlaybackOn());
    Frame({key});
    EXPECT_FALSE(game.PlaybackOn()) << "key " << key;
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(game.SolvedTimer, 0) << "key " << key;
  }
}

TEST_F(HelpTest, RedoGivesBackWhatUndoTookAndANewPushClearsIt) {
  // Stage 0's first three pushes of a best solution, then undos and redos.
  struct Case {
    const char* name;
    int undos;
    std::vector<int> after;  // keys tapped after the undos
    int pushesBack;          // pushes of the three the position shows at the end
  };
  const Case cases[] = {
      {"undo two, redo two", 2, {kRedoKey, kRedoKey}, 3},
      {"undo two, redo one", 2, {kRedoKey}, 2},
      {"redo with nothing undone", 0, {kRedoKey}, 3},
      {"undo three, redo three, redo more", 3, {kRedoKey, kRedoKey, kRedoKey, kRedoKey}, 3},
  };
  for (const Case& c : cases) {
    StartLevel(1);
    std::vector<Position> seen{Now()};
    for (int push = 0; push < 3; ++push) {
      PlaySolution(push, push);
      seen.push_back(Now());
    }
    for (int i = 0; i < c.undos; ++i) Press(kUndoKey);
    for (const int key : c.after) Press(key);
    EXPECT_EQ(game.UndoDepth(), c.pushesBack) << c.name;
    EXPECT_TRUE(Now() == seen[size_t(c.pushesBack)]) << c.name;
  }

  // Redone pushes undo again, to the same positions.
  StartLevel(1);
  const Position start = Now();
  PlaySolution(0, 1);
  const Position two = Now();
  Press(kUndoKey);
  Press(kUndoKey);
  EXPECT_TRUE(Now().blocks == start.blocks);
  Press(kRedoKey);
  Press(kRedoKey);
  EXPECT_TRUE(Now() == two);
  Press(kUndoKey);
  Press(kUndoKey);
  EXPECT_TRUE(Now().blocks == start.blocks);

  // A new push after an undo leaves nothing to redo: here the push right from (12, 11).
  PlaySolution(0, 0);
  Press(kUndoKey);
  ASSERT_EQ(game.PlayHistory.RedoDepth(), 1);
  WalkTo(12, 11);
  Tap({kRight});
  EXPECT_EQ(game.PlayHistory.RedoDepth(), 0);
  const Position pushed = Now();
  Press(kRedoKey);
  EXPECT_TRUE(Now() == pushed);
}

TEST_F(HelpTest, HoldingRedoRedoesToTheEnd) {
  PlaySolution(0, 3);
  const Position four = Now();
  for (int i = 0; i < 4; ++i) Press(kUndoKey);
  Hold({kRedoKey}, 120);
  EXPECT_TRUE(Now() == four);
  EXPECT_EQ(game.UndoDepth(), 4);
}

TEST_F(HelpTest, RestartOrANewStageLeavesNothingToRedoOrReplay) {
  PlaySolution(0, 1);
  Press(kUndoKey);
  Hold({kUndoKey}, 40);  // a held undo restarts the stage
  EXPECT_EQ(game.PlayHistory.RedoDepth(), 0);
  game.StageHelped = 1;
  game.NextStage();
  EXPECT_EQ(game.StageHelped, 0);
}

}  // namespace
