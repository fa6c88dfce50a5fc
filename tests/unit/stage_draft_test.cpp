// The editor's stage as a value: what each edit does to the board and the start, that undo and
// redo walk the edits exactly (a drag as one), what the stage is said to lack, and that the text
// form reads back as the same board and the same bytes, with names kept to the name letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout.h"
#include "stage_draft.h"
#include "stages/stage_table.h"

namespace {

using Piece = StageDraft::Piece;

// One painting instruction for Apply and the case tables: a cell by column and row, and the piece
// to put there.
struct Paint {
  int X, Y;
  Piece What;
};

// The board as rows of text, the start drawn as '@' (or '+' on a target).
std::string Rows(const StageDraft& d) {
  // Covers the full 25 x 20 board row by row, so comparing two results of Rows catches any changed
  // cell and any moved or removed start at once.
  std::string s;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 25; ++x) {
      // Piece values are the board's characters, so casting gives the drawn cell directly, e.g.
      // '#' for a wall or '.' for a target.
      const char c = char(d.At(x, y));
      const bool start = d.StartX() == x && d.StartY() == y;
      // The start is drawn over its cell: on a target it shows '+', on any other cell '@'. So a
      // start at (5, 5) on a target reads '+' there.
      s += start ? (c == '.' ? '+' : '@') : c;
    }
    s += '\n';
  }
  return s;
}

// Return values are dropped, so setup lists may repeat or hold paints that change nothing.
void Apply(StageDraft& d, const std::vector<Paint>& paints) {
  for (const Paint& p : paints) d.Paint(p.X, p.Y, p.What);
}

// A small playable room: four blocks, four targets, a start and a hole.
StageDraft SmallRoom() {
  StageDraft d;
  // The block on a target at (6, 3) counts once among the blocks and once among the targets,
  // giving four of each. The wall at (10, 10) lies inside the ring.
  Apply(d, {{3, 3, Piece::Block}, {4, 3, Piece::Block}, {5, 3, Piece::Block}, {6, 3, Piece::BlockOnTarget},
            {3, 5, Piece::Target}, {4, 5, Piece::Target}, {5, 5, Piece::Target}, {8, 8, Piece::Hole},
            {2, 2, Piece::Start}, {10, 10, Piece::Wall}});
  return d;
}

}  // namespace

TEST(StageDraft, EachEditChangesTheCellAndTheStartAsAPlayerWouldExpect) {
  struct Case {
    const char* Name;
    std::vector<Paint> Before;
    Paint Edit;
    bool Changes;
    char CellAfter;  // the cell painted, after the edit
    int StartX, StartY;
  };
  // With no start, both coordinates read back as this value.
  const int none = StageDraft::kNoStart;
  // Ring cells and cells off the board refuse every paint, and At reads them as '#'. The start
  // clears walls, holes and blocks under it but keeps a target, so a block on a target becomes a
  // bare '.' under the start.
  const Case cases[] = {
      {"a wall on floor", {}, {5, 5, Piece::Wall}, true, '#', none, none},
      {"a wall on a wall", {{5, 5, Piece::Wall}}, {5, 5, Piece::Wall}, false, '#', none, none},
      {"the ring stays wall", {}, {0, 5, Piece::Floor}, false, '#', none, none},
      {"the ring's far corner too", {}, {24, 19, Piece::Block}, false, '#', none, none},
      {"off the board", {}, {25, 5, Piece::Block}, false, '#', none, none},
      {"a hole", {}, {5, 5, Piece::Hole}, true, '^', none, none},
      {"a block on a target", {}, {5, 5, Piece::BlockOnTarget}, true, '*', none, none},
      {"the start on floor", {}, {5, 5, Piece::Start}, true, ' ', 5, 5},
      {"the start clears a wall", {{5, 5, Piece::Wall}}, {5, 5, Piece::Start}, true, ' ', 5, 5},
      {"the start keeps a target", {{5, 5, Piece::Target}}, {5, 5, Piece::Start}, true, '.', 5, 5},
      {"the start pushes a block off its target", {{5, 5, Piece::BlockOnTarget}}, {5, 5, Piece::Start}, true, '.', 5, 5},
      {"the start moves", {{3, 3, Piece::Start}}, {5, 5, Piece::Start}, true, ' ', 5, 5},
      {"the start again on its cell", {{5, 5, Piece::Start}}, {5, 5, Piece::Start}, false, ' ', 5, 5},
      {"a wall over the start removes it", {{5, 5, Piece::Start}}, {5, 5, Piece::Wall}, true, '#', none, none},
      {"a hole over the start removes it", {{5, 5, Piece::Start}}, {5, 5, Piece::Hole}, true, '^', none, none},
      {"a block over the start removes it", {{5, 5, Piece::Start}}, {5, 5, Piece::Block}, true, '$', none, none},
      {"a target under the start keeps it", {{5, 5, Piece::Start}}, {5, 5, Piece::Target}, true, '.', 5, 5},
      {"floor under the start keeps it", {{5, 5, Piece::Start}}, {5, 5, Piece::Floor}, false, ' ', 5, 5},
  };
  // Each case starts from a fresh draft so that no earlier case leaks into it.
  for (const Case& c : cases) {
    StageDraft d;
    Apply(d, c.Before);
    const std::string before = Rows(d);
    EXPECT_EQ(d.Paint(c.Edit.X, c.Edit.Y, c.Edit.What), c.Changes) << c.Name;
    // The reported change must agree with the drawn board, so Paint returns true exactly when some
    // cell or the start moved.
    EXPECT_EQ(Rows(d) != before, c.Changes) << c.Name;
    EXPECT_EQ(char(d.At(c.Edit.X, c.Edit.Y)), c.CellAfter) << c.Name;
    EXPECT_EQ(d.StartX(), c.StartX) << c.Name;
    EXPECT_EQ(d.StartY(), c.StartY) << c.Name;
  }
}

TEST(StageDraft, UndoAndRedoWalkEveryEditBackAndForthExactly) {
  StageDraft d;
  // seen[0] is the empty board; seen[i] is the board after edit i, seven edits in all.
  std::vector<std::string> seen = {Rows(d)};
  // Edits of every kind, each leaving the board different; a repeated paint is no edit.
  const std::vector<Paint> edits = {{4, 4, Piece::Wall},   {4, 4, Piece::Start}, {6, 6, Piece::Block},
                                    {6, 7, Piece::Target}, {4, 4, Piece::Hole},  {7, 7, Piece::BlockOnTarget},
                                    {4, 4, Piece::Floor}};
  for (const Paint& e : edits) {
    ASSERT_TRUE(d.Paint(e.X, e.Y, e.What));
    // If the repeat pushed an undo entry, the undo walk below would need more than seven steps and
    // land on wrong boards.
    EXPECT_FALSE(d.Paint(e.X, e.Y, e.What)) << "the same paint again is no edit";
    seen.push_back(Rows(d));
  }
  // Runs i from 7 down to 1; undoing edit i must restore seen[i - 1] exactly.
  for (size_t i = seen.size() - 1; i > 0; --i) {
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(Rows(d), seen[i - 1]) << "after undoing edit " << i;
  }
  // Every edit is undone, so there is nothing left to undo.
  EXPECT_FALSE(d.Undo());
  for (size_t i = 1; i < seen.size(); ++i) {
    ASSERT_TRUE(d.Redo());
    EXPECT_EQ(Rows(d), seen[i]) << "after redoing edit " << i;
  }
  EXPECT_FALSE(d.Redo());

  // Starting afresh from another board is one edit too.
  StageDraft copied;
  // Loads stage 5's expanded layout with the rules' fixed start. This draft is only the source for
  // Replace.
  copied.StartFromCells(Rules::ExpandLayout(kStageTable[5].Layout), Rules::kStartX, Rules::kStartY);
  // Replace takes the whole board as a single undoable edit.
  ASSERT_TRUE(d.Replace(copied));
  EXPECT_EQ(Rows(d), Rows(copied));
  ASSERT_TRUE(d.Undo());
  EXPECT_EQ(Rows(d), seen.back());

  // A new edit after undos cuts the redo branch.
  d.Undo();
  // After these two undos redo is possible; the new paint below must discard that branch.
  d.Undo();
  d.Paint(12, 12, Piece::Wall);
  EXPECT_FALSE(d.CanRedo());
}

TEST(StageDraft, ADragIsOneEditAndFillsTheCellsBetweenPolls) {
  StageDraft d;
  const std::string before = Rows(d);
  d.BeginStroke();
  // From (2, 2) to (8, 5) the pointer crosses 6 columns and 3 rows, so every column from 2 to 8
  // needs a painted cell somewhere in rows 2 to 5.
  d.PaintLine(2, 2, 8, 5, Piece::Wall);  // the pointer jumped between two polls
  // Starts where the last segment ended, so rows 5 to 9 of column 8 must all be wall.
  d.PaintLine(8, 5, 8, 9, Piece::Wall);
  d.EndStroke();
  // A line from (2, 2) to (8, 5) has a cell in every column between.
  for (int x = 2; x <= 8; ++x) {
    int walls = 0;
    for (int y = 2; y <= 5; ++y) walls += d.At(x, y) == Piece::Wall;
    EXPECT_GE(walls, 1) << "column " << x;
  }
  for (int y = 5; y <= 9; ++y) EXPECT_EQ(d.At(8, y), Piece::Wall) << "row " << y;
  // One undo must remove both segments, which leaves nothing more to undo.
  ASSERT_TRUE(d.Undo());
  EXPECT_EQ(Rows(d), before);
  EXPECT_FALSE(d.CanUndo());
  // A stroke that changed nothing leaves no edit.
  d.BeginStroke();
  // Row 0 is ring wall, so every paint is refused and EndStroke must record nothing.
  d.PaintLine(0, 0, 24, 0, Piece::Wall);
  d.EndStroke();
  EXPECT_FALSE(d.CanUndo());
}

TEST(StageDraft, SaysWhatIsMissingForEachPart) {
  struct Case {
    const char* Name;
    std::vector<Paint> Edits;  // on the small room
    const char* Missing;
  };
  // Parts come in the order blocks, targets, start, joined by ", ". A shortfall reads "n of 4"; an
  // excess gives the total and the surplus.
  const Case cases[] = {
      {"nothing", {}, ""},
      {"a block short", {{3, 3, Piece::Floor}}, "3 of 4 blocks"},
      {"a target short", {{3, 5, Piece::Floor}}, "3 of 4 targets"},
      {"the block on a target counts as both", {{6, 3, Piece::Floor}}, "3 of 4 blocks, 3 of 4 targets"},
      {"one block too many", {{12, 12, Piece::Block}}, "5 blocks, 1 too many"},
      {"two targets too many", {{12, 12, Piece::Target}, {13, 12, Piece::Target}}, "6 targets, 2 too many"},
      {"no start", {{2, 2, Piece::Wall}}, "no player start"},
      {"everything", {{3, 3, Piece::Floor}, {4, 3, Piece::Floor}, {3, 5, Piece::Floor}, {2, 2, Piece::Hole}},
       "2 of 4 blocks, 3 of 4 targets, no player start"},
  };
  for (const Case& c : cases) {
    StageDraft d = SmallRoom();
    Apply(d, c.Edits);
    EXPECT_EQ(d.Missing(), c.Missing) << c.Name;
  }
  // A fresh draft has no blocks, no targets and no start.
  EXPECT_EQ(StageDraft().Missing(), "0 of 4 blocks, 0 of 4 targets, no player start");
}

TEST(StageDraft, ACopiedBuiltInStageIsTheStageTheDecoderReads) {
  // A sample of built-in stages spread across the table.
  for (const int s : {0, 17, 300, 483}) {
    StageDraft d;
    d.StartFromCells(Rules::ExpandLayout(kStageTable[s].Layout), Rules::kStartX, Rules::kStartY);
    Rules::Stage decoded;
    ASSERT_TRUE(Rules::DecodeStage(kStageTable[s].Layout, decoded, nullptr));
    Rules::Stage drawn;
    // The copied board must convert to a stage, lack nothing and draw the same as the decoder's
    // stage.
    ASSERT_TRUE(d.ToStage(drawn, nullptr)) << "stage " << s;
    EXPECT_EQ(d.Missing(), "") << "stage " << s;
    EXPECT_EQ(Rules::DrawStage(drawn), Rules::DrawStage(decoded)) << "stage " << s;
    // Loading a board with StartFromCells does not count as an unsaved change.
    EXPECT_FALSE(d.Changed());
  }
}

TEST(StageDraft, ASavedStageReadsBackAsTheSameBoardAndBytes) {
  StageDraft room = SmallRoom();
  StageDraft onTarget = SmallRoom();
  onTarget.Paint(3, 5, Piece::Start);
  StageDraft draft;  // a draft: two blocks, no targets, no start
  Apply(draft, {{5, 5, Piece::Block}, {6, 6, Piece::Block}, {7, 7, Piece::Hole}});
  const struct {
    const char* Name;
    const StageDraft* Draft;
  } cases[] = {{"every piece", &room}, {"the start on a target", &onTarget}, {"an unplayable draft", &draft}};
  for (const auto& c : cases) {
    // The text carries the name along with the board, and the draft needs not be playable.
    const std::string text = c.Draft->ToText("My Stage-2");
    StageDraft back;
    std::string name, why;
    ASSERT_TRUE(back.StartFromText(text, name, &why)) << c.Name << ": " << why;
    EXPECT_EQ(name, "My Stage-2") << c.Name;
    EXPECT_EQ(Rows(back), Rows(*c.Draft)) << c.Name;
    // Writing again after reading back must give the same bytes, not just the same board.
    EXPECT_EQ(back.ToText(name), text) << c.Name;
  }
  // The hole is written as '^', the start on a target as '+'.
  EXPECT_NE(room.ToText("x").find('^'), std::string::npos);
  EXPECT_NE(onTarget.ToText("x").find('+'), std::string::npos);
}

TEST(StageDraft, ATextWithNoLevelThatFitsIsRefusedWithItsReason) {
  const struct {
    const char* Text;
    const char* Why;
  } cases[] = {
      {"just some words\n", "holds no level"},
      {"#####\n#@$.Q#\n#####\n", "holds the unknown character 'Q'"},
      {"##########################\n#@                       #\n##########################\n",
       "is 26 x 3, larger than the 25 x 20 board"},
  };
  for (const auto& c : cases) {
    StageDraft d;
    std::string name, why;
    EXPECT_FALSE(d.StartFromText(c.Text, name, &why)) << c.Text;
    EXPECT_EQ(why, c.Why) << c.Text;
  }
}

TEST(StageDraft, NamesAreTheNameEntrysLettersAndMakeSafeFileNames) {
  const struct {
    std::string Name;
    bool Allowed;
  } cases[] = {
      {"Room 1", true},
      {"a-b", true},
      {"ABCDEFGHIJKLMNOPQRSTUVWX", true},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", false},  // 25 letters
      {"", false},
      {"   ", false},
      {"../up", false},
      {"a/b", false},
      {"two\nlines", false},
      {"semi;colon", false},
      {"caf\xc3\xa9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(StageDraft::NameAllowed(c.Name), c.Allowed) << c.Name;
  // The space becomes '_' and ".txt" is added.
  EXPECT_EQ(StageDraft::FileNameFor("Room 1"), "Room_1.txt");
}

TEST(StageDraft, SavingMarksTheDraftUnchangedUntilTheNextEdit) {
  StageDraft d;
  EXPECT_FALSE(d.Changed());
  d.Paint(5, 5, Piece::Wall);
  EXPECT_TRUE(d.Changed());
  // MarkSaved records the current board as the saved one.
  d.MarkSaved();
  EXPECT_FALSE(d.Changed());
  d.Paint(5, 5, Piece::Floor);
  EXPECT_TRUE(d.Changed());
  d.Undo();
  // Changed compares the board with the saved one rather than counting edits, so undoing back to
  // the saved board clears it.
  EXPECT_FALSE(d.Changed()) << "undone back to what was saved";
}
