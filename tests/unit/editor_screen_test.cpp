// The stage editor driven headless through the input tables: a drag of the mouse paints a line
// as one edit and the right button clears, keys choose pieces, move the cursor and undo, the
// verdict follows the board, a name is typed and saved to a file that reads back as the board,
// a write that fails says so and keeps the edit, and leaving with unsaved changes asks first.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "game_folder.h"
#include "level_fixtures.h"
#include "mounts.h"
#include "screen_driver.h"
#include "temp_folder.h"

namespace {

using Piece = StageDraft::Piece;

class Editor : public ScreenDriver {
 protected:
  void SetUp() override {
    ScreenDriver::SetUp();
    game.Draft = StageDraft();
    game.DraftName.clear();
    game.DraftPath.clear();
    game.EditorPiece = 0;
    game.EditorTrying = game.FileStageActive = 0;
    // A proof left by an earlier test of the same board is not this test's.
    game.DraftPosted.clear();
    game.DraftAnswer = DraftProver::Answer{};
    game.OpenEditor(MyGame::kNoScreen);
    Frame();
  }
  // The canvas point of a cell's middle.
  float CellX(int x) { return game.EditorLayout().X0 + game.EditorLayout().Cell * float(x); }
  float CellY(int y) { return game.EditorLayout().Y0 + game.EditorLayout().Cell * 0.75f * float(y); }
  // Frames until the verdict for the board on screen is in (a minute at most).
  void AwaitProof() {
    Frame();
    for (int i = 0; i < 60000 && !game.EditorProof(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(game.EditorProof(), nullptr);
  }
  void Drag(int x0, int y0, int x1, int y1, int button) {
    ASys.Devices.MouseButtons[button] = 1;
    PointerAt(CellX(x0), CellY(y0));
    Frame();
    PointerAt(CellX(x1), CellY(y1));
    Frame();
    ASys.Devices.MouseButtons[button] = 0;
    Frame();
  }
};

}  // namespace

TEST_F(Editor, ADragPaintsALineAsOneEditAndTheRightButtonClears) {
  Drag(3, 4, 9, 4, 0);
  for (int x = 3; x <= 9; ++x) EXPECT_EQ(game.Draft.At(x, 4), Piece::Wall) << "cell " << x;
  Drag(5, 4, 6, 4, 1);
  EXPECT_EQ(game.Draft.At(5, 4), Piece::Floor);
  EXPECT_EQ(game.Draft.At(6, 4), Piece::Floor);
  EXPECT_EQ(game.Draft.At(7, 4), Piece::Wall);
  Press('Z');
  EXPECT_EQ(game.Draft.At(5, 4), Piece::Wall) << "Z undoes the whole right-button drag";
  Press('Z');
  EXPECT_EQ(game.Draft.At(3, 4), Piece::Floor) << "and then the whole first drag";
  Press('Y');
  EXPECT_EQ(game.Draft.At(9, 4), Piece::Wall) << "Y redoes it";
}

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST_F(Editor, KeysChooseThePieceMoveTheCursorAndPaint) {
  game.EditorCursorX = 5;
  game.EditorCursorY = 5;
  Press('4');  // a block
  Press(kRightKey);
  Press(kDownKey);
  Press(' ');
  EXPECT_EQ(game.Draft.At(6, 6), Piece::Block);
  Press('7');  // the start
  Press(kLeftKey);
  Press(257);  // Enter paints too
  EXPECT_EQ(game.Draft.StartX(), 5);
  EXPECT_EQ(game.Draft.StartY(), 6);
  Press(261);  // Delete clears to floor: the start stays on floor
  Press(kRightKey);
  Press(261);
  EXPECT_EQ(game.Draft.At(6, 6), Piece::Floor);
  // The cursor stops at the ring, which stays wall.
  for (int i = 0; i < 30; ++i) Press(kUpKey);
  EXPECT_EQ(game.EditorCursorY, 1);
}

TEST_F(Editor, TheVerdictFollowsTheBoardAfterEachEdit) {
  std::string name;
  ASSERT_TRUE(game.Draft.StartFromText(kOnePush, name, nullptr));
  const auto verdict = [&] {
    Frame();
    if (game.Draft.Missing().empty()) AwaitProof();
    return game.EditorVerdict(nullptr);
  };
  EXPECT_EQ(verdict(), "Least 1 push - allowance 3");
  EXPECT_NE(log.find("Stage editor: Least 1 push"), std::string::npos) << "the verdict goes to the log";
  // The level stands in the middle of the board: its first row is y 8, its player at x 10. A
  // target moved into the wall, where no block can come, makes it unsolvable.
  game.Draft.Paint(12, 8, Piece::Wall);
  EXPECT_EQ(verdict(), "3 of 4 targets") << "a missing part is said without a search";
  game.Draft.Paint(3, 3, Piece::Target);
  EXPECT_EQ(verdict(), "Unsolvable");
  Press('Z');
  Press('Z');
  EXPECT_EQ(verdict(), "Least 1 push - allowance 3");
}

TEST_F(Editor, ANameTypedSavesAFileThatReadsBackAsTheBoard) {
  GameFolder folder;
  std::string name;
  ASSERT_TRUE(game.Draft.StartFromText(kOnePush, name, nullptr));
  game.Draft.Paint(3, 3, Piece::Hole);
  Press('S');
  // Up turns the last letter, X, back to W.
  for (const int key : {int('R'), int('O'), int('O'), int('M'), int(' '), int('7'), int('-'), int('X'), kUpKey}) Press(key);
  Press(257);
  const std::string path = folder.Path + "/Levels/ROOM_7-W.txt";
  EXPECT_EQ(game.EditorAt, MyGame::EditorMode::Drawing);
  EXPECT_EQ(game.EditorNote, "Saved " + path);
  StageDraft back;
  ASSERT_TRUE(back.StartFromText(ReadAll(path), name, nullptr));
  EXPECT_EQ(name, "ROOM 7-W");
  EXPECT_EQ(back.ToText(name), game.Draft.ToText(name));
  EXPECT_FALSE(game.Draft.Changed());

  // A new stage under the same name never writes over that file.
  game.DraftPath.clear();
  game.Draft.Paint(10, 9, Piece::Wall);
  Press('S');
  Press(257);
  EXPECT_EQ(game.EditorAt, MyGame::EditorMode::Naming);
  EXPECT_EQ(game.EditorNote, "ROOM_7-W.txt is already there: choose another name");
  EXPECT_TRUE(game.Draft.Changed());
  Press(256);
  EXPECT_EQ(game.EditorAt, MyGame::EditorMode::Drawing);
}

TEST_F(Editor, AFailedSaveSaysWhyAndKeepsTheEditAndTheOldFile) {
  TempFolder scratch;
  const std::string folder = scratch.Path + "/disk";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string path = folder + "/stage.txt";
  const struct {
    const char* Name;
    const char* Why;
  } cases[] = {{"read-only folder", "Read-only file system"}, {"full disk", "No space left on device"}};
  for (const auto& c : cases) {
    std::ofstream(path) << "old";
    const bool full = std::string(c.Name) == "full disk";
    const ScopedMount mount = full ? ScopedMount::Tmpfs(folder, 64 * 1024) : ScopedMount::ReadOnly(folder);
    if (!mount.Mounted()) GTEST_SKIP() << "cannot mount here (not root?)";
    if (full) {
      std::ofstream(path) << "old";
      std::ofstream filler(folder + "/filler", std::ios::binary);
      const std::string block(4096, 'x');
      for (int i = 0; i < 64 && filler.write(block.data(), long(block.size())); ++i) filler.flush();
    }
    game.DraftPath = path;
    game.Draft.Paint(5, 5, Piece::Block);
    EXPECT_FALSE(game.SaveDraft("Stage")) << c.Name;
    EXPECT_EQ(game.EditorNote, "Not saved: " + path + ": " + c.Why) << c.Name;
    EXPECT_EQ(game.Draft.At(5, 5), Piece::Block) << c.Name;
    EXPECT_TRUE(game.Draft.Changed()) << c.Name;
    EXPECT_EQ(ReadAll(path), "old") << c.Name;
    EXPECT_FALSE(std::ifstream(path + ".saving").good()) << c.Name << ": the temporary was left";
  }
}

TEST_F(Editor, LeavingWithUnsavedChangesAsksFirst) {
  Press(256);
  EXPECT_EQ(game.SubScreen, MyGame::kNoScreen) << "nothing to lose: Escape leaves at once";
  game.OpenEditor(MyGame::kNoScreen);
  Frame();
  game.Draft.Paint(5, 5, Piece::Wall);
  Press(256);
  EXPECT_EQ(game.SubScreen, MyGame::kEditorScreen);
  EXPECT_EQ(game.EditorAt, MyGame::EditorMode::Leaving);
  Press('N');
  EXPECT_EQ(game.EditorAt, MyGame::EditorMode::Drawing);
  EXPECT_EQ(game.Draft.At(5, 5), Piece::Wall);
  Press(256);
  Press('Y');
  EXPECT_EQ(game.SubScreen, MyGame::kNoScreen);
}

TEST_F(Editor, TryingPlaysTheStageAndComesBackWithTheHistory) {
  std::string name;
  ASSERT_TRUE(game.Draft.StartFromText(kOnePush, name, nullptr));
  game.Draft.Paint(10, 9, Piece::Wall);
  AwaitProof();
  Press('P');
  ASSERT_EQ(game.GameMode, MyGame::kModePlaying);
  EXPECT_EQ(game.SubScreen, MyGame::kNoScreen);
  EXPECT_EQ(game.PushesLeft, 3) << "the allowance the editor announced";
  EXPECT_EQ(game.PlayerX, 10) << "the draft's own start";
  EXPECT_EQ(game.PlayerY, 8);
  Press(kEscapeKey);
  EXPECT_EQ(game.SubScreen, MyGame::kEditorScreen);
  EXPECT_EQ(game.GameMode, MyGame::kModeMenus);
  ASSERT_TRUE(game.Draft.Undo()) << "the history is intact";
  EXPECT_EQ(game.Draft.At(10, 9), Piece::Floor);
  game.Draft.Redo();

  // Solved, the stage celebrates and play comes back to the editor, keeping no record.
  AwaitProof();
  Press('P');
  ASSERT_EQ(game.GameMode, MyGame::kModePlaying);
  Press(kRightKey);
  for (int i = 0; i < 5000 && game.SubScreen != MyGame::kEditorScreen; ++i) Frame();
  EXPECT_EQ(game.SubScreen, MyGame::kEditorScreen);
  for (int s = 0; s < kStageCount; ++s) ASSERT_EQ(game.StageRecords[s].Fewest, MyGame::kUnsolved) << "stage " << s;
}

TEST_F(Editor, HoldingTheHintKeyPlaysTheBestSolutionOnTheBoard) {
  game.SetKey(MyGame::kHintKey, 'H');
  std::string name;
  ASSERT_TRUE(game.Draft.StartFromText(kOnePush, name, nullptr));
  AwaitProof();
  // The level's first block stands at (11, 8), its target at (12, 8).
  EXPECT_EQ(game.CellAt(11, 8)[MyGame::kCellKind], MyGame::kKindBlock);
  Hold('H');
  for (int i = 0; i < 1000 && game.CellAt(12, 8)[MyGame::kCellKind] != MyGame::kKindBlock; ++i) Frame();
  EXPECT_EQ(game.CellAt(12, 8)[MyGame::kCellKind], MyGame::kKindBlock) << "the push was shown";
  EXPECT_EQ(game.PlayerX, 11) << "the player where the push took it";
  Release('H');
  Frame();
  EXPECT_EQ(game.CellAt(11, 8)[MyGame::kCellKind], MyGame::kKindBlock) << "let go, the board is the draft again";
  EXPECT_EQ(game.Draft.At(11, 8), Piece::Block) << "showing edits nothing";
}
