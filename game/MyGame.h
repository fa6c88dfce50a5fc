// MyGame: the whole game, one class on top of the engine, with one static instance ThisGame.
// All game state lives here in fixed-size tables for the whole run (the object is several
// megabytes, so it is never put on the stack). Each section names the file that implements it.
#pragma once

#include <string>
#include <vector>

#include "PlayPace.h"
#include "ScoreProtocol.h"
#include "TOLVCore.h"
#include "draft_prover.h"
#include "level_prover.h"
#include "history.h"
#include "moves.h"
#include "play_records.h"
#include "save_format.h"
#include "search_worker.h"
#include "shared_cells.h"
#include "stage_draft.h"
#include "stages/stage_table.h"
#include "text_levels.h"

class MyGame : public TOLVCore {
public:
  MyGame() = default;
  ~MyGame() = default;
  MyGame(const MyGame&) = delete;
  MyGame& operator=(const MyGame&) = delete;

  // ===== Launch, main loop and per-play reset (launch.cpp) =====
  static constexpr int kGameNumber = ScoreProtocol::kGameNumber;
  static constexpr int kSettings = 200;
  static constexpr int kKeyLatches = 200;
  static constexpr int kFocusedTickMs = PlayPace::kUpdateMs;
  static constexpr int kUnfocusedTickMs = 150;

  int Settings[kSettings] = {};
  int KeyLatch[kKeyLatches] = {};
  int SavePending = 0;
  float ScreenW = 800, ScreenH = 600;

  // Returns the process exit status: 0 after a normal quit, 1 when the engine could not start.
  int Launch(const char* path);
  int GameLoop();
  // Run once the loop has ended: queues the save of play's progress and finishes any save.
  void FinishSaving();
  void KeepAlive();
  // Deadlines on the pacing clock advance by one interval from the last deadline, so lateness
  // does not pile up; one more than an interval late, or stale (more than an interval ahead), is
  // re-based on `now`, with no catch-up bursts.
  static int NextDeadline(int deadline, int now, int interval);
  // The same, with up to `catchUpMs` of lateness made up by the next deadlines coming sooner.
  static int NextDeadline(int deadline, int now, int interval, int catchUpMs);
  // While loading, a late step is made up by the next ones, so a slow step or a busy machine
  // does not stretch the loading screen beyond its steps of one interval each.
  static constexpr int kLoaderCatchUpMs = 1000;
  // Due once reached, or when it lies more than an interval ahead (it cannot on the monotonic
  // clock, so the deadline is stale and waiting for it would stall the game).
  static bool Due(int deadline, int now, int interval);
  void Render();
  void LockKeys();
  void FlushGame();
  void Save();

  // ===== State machine and per-frame update (update.cpp) =====
  // Values of GameMode.
  enum : int { kModeMenus = 0, kModeLeavingPlay = 1, kModePlaying = 10, kModeStartingLevel = 11 };
  // Values of SubScreen: the overlay screens that replace the GameMode screen while open.
  enum : int {
    kNoScreen = 0,
    kOptionsScreen = 1,
    kCreditsScreen = 2,
    kRedefineScreen = 3,
    kNameScreen = 4,
  };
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
  // Counts the points total afresh and queues a save: play calls it whenever progress may be
  // lost, so the progress shown is the progress on disk.
  void SaveProgress();
  void CountStagesCleared();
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
  static constexpr int kProgressInts = SaveFormat::kProgressInts;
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

  // ===== Asset loader and loading screen (loader.cpp, loading_screen.cpp) =====
  // Image slots of the asset manifest.
  static constexpr int kImgPlayer = 1;
  static constexpr int kImgTileSheetBase = 10;  // slot 10 + n holds tile sheet n, for n = 1..9
  static constexpr int kTileSheets = 9;
  static constexpr int kImgIcons = 50;
  static constexpr int kImgFont = 51;
  static constexpr int kImgOptions = 52;
  static constexpr int kImgMenuBack = 53;
  static constexpr int kImgLogo = 54;
  static constexpr int kImgParticles = 55;
  static constexpr int kImgPlatformBackdrop = 56;
  static constexpr int kImgMenuFront = 57;
  static constexpr int kImgEngineLogo = 60;
  static constexpr int kImgMenuGrid = 61;
  // Sound-effect slots.
  static constexpr int kSfxPush = 1;
  static constexpr int kSfxSolved = 3;
  static constexpr int kSfxFell = 4;
  static constexpr int kSfxRestart = 6;
  static constexpr int kSfxUndo = 7;
  static constexpr int kSfxJingle = 95;
  static constexpr int kSfxSelect = 98;
  static constexpr int kSfxMove = 99;

  // One loader step: returns 1 when the step did something, 0 for an empty step.
  int LoadStep(int step);
  void Loader();
  void LoadingScreen();
  // Pacing-clock time of the first loader step, for the log line that says how long loading took.
  int LoadStartMs = 0;

  // ===== Puzzle: level data, board, push rule and undo (level_data.cpp, board.cpp, undo.cpp) =====
  // The board store keeps rows of 50 cells whatever the board's width, four floats per cell.
  static constexpr int kBoardStride = 50;
  static constexpr int kBoardRows = 20;
  static constexpr int kCellFloats = 4;
  static constexpr int kBoardFloats = kBoardStride * kBoardRows * kCellFloats;
  static constexpr int kStageBoardW = Rules::kBoardW;
  static constexpr int kStageBoardH = Rules::kBoardH;
  // Offsets of a cell's four floats.
  static constexpr int kCellKind = 0, kCellOffX = 1, kCellOffY = 2, kCellFloor = 3;
  static constexpr int kKindEmpty = Rules::kKindEmpty, kKindWall = Rules::kKindWall, kKindBlock = Rules::kKindBlock;
  static constexpr int kFloorTarget = Rules::kFloorTarget, kFloorHole = Rules::kFloorHole;
  int StageIndex = 0;
  int PushBudget = 0;
  int PushesLeft = 0;
  float BoardW = kStageBoardW, BoardH = kStageBoardH;
  int CellFloats = kCellFloats;
  // The board as drawn: each cell's kind, floor and the slide of a block still moving in.
  float Board[kBoardFloats] = {};
  // The undo and redo of the stage in play: the position before each push (rules/history.h).
  Rules::History PlayHistory;
  float BackR = 0, BackG = 0, BackB = 0;
  float TileSheet = 11, TileVariant = 0;

  // Fills the 25 x 20 board from a layout through the rules' decoder. A layout the decoder
  // refuses leaves the board as it was and returns false.
  bool DecodeLayout(const string& layout);
  // Fills the 25 x 20 board from a stage, every block at rest.
  void PutStage(const Rules::Stage& stage);
  string GetLevDat(int stage);
  void GetLev(int stage, int withMusic);
  // The cell's four floats, or nullptr for a position outside the board.
  float* CellAt(int x, int y);
  int isAt(int x, int y);
  int isSolid(int x, int y);
  int isDead(int x, int y);
  // The position in play as the rules see it: the board, the player on the cell the current step
  // ends on, the pushes made of the allowance, fallen or solved.
  Rules::Position LivePosition();
  // One turn in direction dir (0 up, 1 right, 2 down, 3 left) from the position in play, made by
  // the rules (Rules::Play): a push goes into the history (a redo is there already) and the
  // outcome starts its animation, the player's step and the moved blocks' slides. Returns what
  // the turn did; a blocked turn changes nothing.
  Rules::Outcome TakeTurn(int dir, bool redo = false);
  // Moves the pushed blocks on the board, each sliding in from the cell it left.
  void ShowPush(const Rules::Turn& turn);
  // Puts a position on the board, every block at rest and the player on its cell.
  void ShowPosition(const Rules::Position& position);
  int UndoDepth() const { return PlayHistory.UndoDepth(); }
  void Backtrack();

  // ===== Play turn (play.cpp, play_draw.cpp) =====
  static constexpr int kStagesPerLevel = 4;
  static constexpr int kBlocksPerStage = 4;
  // The level's progress once all four of its stages are solved.
  static constexpr int kLevelComplete = 5;
  // Update frames the solved celebration lasts before the next stage loads.
  static constexpr int kCelebrationFrames = 120;
  // Key latches of the undo and skip inputs.
  static constexpr int kUndoLatch = LatchCell::kPlayUndo, kSkipLatch = LatchCell::kPlaySkip;

  float PlayerX = 12, PlayerY = 10;
  float PlayerOffX = 0, PlayerOffY = 0;
  float PlayerFacing = 1;  // 0 up, 1 right, 2 down, 3 left
  float PlayerStep = 0;
  float SolvedTimer = 0;   // frames since the stage was seen solved; 0 while unsolved
  int PlayerPushing = 0;   // 1 while the current step is a push
  int PlayerDead = 0;      // 1 while the player stands on a hole
  float PlayerFrame = 0;   // player sheet frame chosen this frame
  float PlayerScreenX = 0, PlayerScreenY = 0;
  int StageInLevel = 0;    // 0..3

  // Where the board sits on the canvas this frame: cell size and the centre of cell (0, 0).
  // Rows are three quarters of a cell apart, so each row overlaps the one above it.
  struct BoardLayout {
    float Cell, X0, Y0;
  };
  // Whether the player could walk or push in each direction (0 up, 1 right, 2 down, 3 left).
  struct PlayerMoves {
    bool Walk[4], Push[4];
  };

  void DoGame();
  // Clears the board, its undo history and the player-and-stage state before a level starts.
  void ClearPlay();
  BoardLayout PlayLayout() const;
  PlayerMoves MovesFromHere();
  void AdvancePlayerStep(float step);
  void TakeDirectionInput(const PlayerMoves& moves);
  void StageSolvedStep();
  void AnimatePlayer(const BoardLayout& layout);
  void SettleBlocks(float step);
  int BlocksOnTargets();
  bool PlayerAtRest() const { return PlayerOffX == 0 && PlayerOffY == 0; }
  // Progress of the level in play; 0 for a level number without a record.
  int LevelProgress();
  void SetLevelProgress(int progress);
  bool SkipAllowed();
  // Centres of the "Undo" and "Skip" offers, which are also their click boxes; "Undo" stands right
  // of the stage label.
  float UndoOfferX() const { return 176; }
  float SkipOfferX() const { return ScreenW - 48; }
  float OfferY() const { return ScreenH - 12; }
  // The light plate under each offer: it reaches the canvas edges at the offers' places.
  static constexpr float kOfferPlateW = 96, kOfferPlateH = 24;
  // The smallest size lettering is drawn at: the thin letters' three-pixel stroke still covers
  // two screen pixels in an 800 x 600 window (at 0.6 the i and l showed as hairlines).
  static constexpr float kSmallestTextSize = 0.7f;
  bool OfferClicked(float x);
  void DrawBoard(const BoardLayout& layout);
  void DrawBeams(const BoardLayout& layout);
  void DrawPlayDisplay();
  // One line of the play display: its text, anchor (left end or right end by Align, 0 or 2, and
  // middle row), size and colour. Each is drawn on a dark plate, the box PlateOf gives.
  struct DisplayLine {
    string Text;
    float X, Y, Size, Align;
    float R, G, B;
  };
  struct DisplayBox {
    float X, Y, W, H;  // left, top, width, height
  };
  static constexpr int kMaxDisplayLines = 6;
  // The plates' grey and opacity: light text on them keeps its contrast over any colour beneath.
  static constexpr float kDisplayPlateShade = 16, kDisplayPlateAlpha = 0.75f;
  int PlayDisplayLines(DisplayLine* lines);
  DisplayBox PlateOf(const DisplayLine& line);

  // ===== Buffered input and quick restart (play.cpp, undo.cpp) =====
  // A virtual key counts as held above this value (a stick, too, once pushed well over).
  static constexpr float kInputHeld = 0.4f;
  // The virtual keys of undo (Button 1) and of skip (Buttons 2 and 3).
  static constexpr int kUndoKey = 10, kSkipKeyA = 11, kSkipKeyB = 12;
  // What a press made while the player steps asks for once the player is at rest.
  enum : int { kNoAction = -1, kUndoAction = 4, kSkipAction = 5 };  // 0..3: a direction
  int BufferedAction = kNoAction;
  // Frames (scaled to 60 Hz) each direction has been held, -1 while up; the same for undo.
  float DirectionHeld[4] = {-1, -1, -1, -1};
  float UndoHeld = -1;
  // 1 once the current hold of undo has restarted the stage.
  int UndoHoldRestarted = 0;

  // Reads this frame's presses into the buffer and the hold clocks.
  void ReadPlayInput(bool undoClicked, bool skipClicked);
  // Directions that may start a step now: a press not yet acted on, or a long hold.
  void WantedDirections(bool wanted[4]) const;
  // Acts on a kept undo or skip once the player is at rest; true when it did.
  bool BufferedUndoOrSkip();
  bool HasBufferedDirection() const { return BufferedAction >= 0 && BufferedAction < 4; }
  void NextStage();
  void QuickRestart();
  void ForgetPlayInput();
  void RestartStage();

  // ===== Mouse play (mouse_play.cpp) =====
  // A click on a reachable cell walks there by the rules' shortest walk (Rules::WalkPath), one
  // buffered step at a time; a click on a block beside the player pushes it; the wheel steps undo
  // and redo.
  static constexpr int kMaxRoute = kStageBoardW * kStageBoardH;
  int MouseRoute[kMaxRoute] = {};  // directions still to walk, first at MouseRouteNext
  int MouseRouteLength = 0, MouseRouteNext = 0;
  // The cell the player stands on when the route's next step is due; anything else (an undo, a
  // restart, a new stage) ends the route.
  int MouseRouteX = 0, MouseRouteY = 0;
  // Updates since the pointer last moved; the hovered route shows only while it is recent.
  float PointerIdle = 0;
  float LastPointerX = 0, LastPointerY = 0;
  // The board cell under the pointer; false when it is off the board.
  bool CellUnderPointer(const BoardLayout& layout, int& x, int& y);
  // The rules' shortest walk from the cell the player's step ends on to (x, y); empty when there
  // is none.
  std::vector<int> RouteTo(int x, int y);
  // Reads the pointer and the wheel and hands the next step of a route to the step buffer.
  void MousePlay(const BoardLayout& layout);
  void DrawMouseRoute(const BoardLayout& layout);
  void ForgetMouseRoute() { MouseRouteLength = MouseRouteNext = 0; }

  // ===== Move speed (move_speed.cpp) =====
  enum : int { kSpeedNormal = 0, kSpeedFast = 1, kSpeedInstant = 2, kSpeedCount = 3 };
  int MoveSpeed = kSpeedNormal;
  // Cells a step covers in this update; an instant step covers its whole cell at once.
  float StepLength() const;
  bool InstantMoves() const { return MoveSpeed == kSpeedInstant; }
  // At instant speed a step started this update ends in it, and blocks land where they go.
  void FinishInstantMove();
  static const char* SpeedName(int speed);

  // ===== Level files (level_file.cpp, level_file_screen.cpp, play_records_file.cpp) =====
  // The overlay that lists a level file's levels; its number is apart from the design's five.
  static constexpr int kFileScreen = 7;
  // Spare pushes a file stage allows beyond its least.
  static constexpr int kFileSparePushes = 2;
  string CommandLineFile;  // a level file named on the command line, opened once loading ends
  string CommandLineEdit;  // a level file named by --edit, opened in the stage editor
  string LevelFilePath;
  uint64_t LevelFileHash = 0;
  std::vector<Rules::TextLevel> FileLevels;
  LevelProver Prover;
  std::vector<string> FileChoices;  // level files found in the Levels folders
  int FilePage = 0;                 // 0 the files found, 1 the levels of the open file
  int FileCursor = 0;
  int FileStageActive = 0;  // 1 while a file's level is played instead of the stage table
  int FileStageLevel = 0;   // which of FileLevels
  int FileAllowance = 0;    // the playing file stage's least pushes plus the spare
  PlayRecords::Store Records;
  int RecordsSavePending = 0;

  // Reads and parses a level file and starts proving its stages; false when it cannot be read.
  bool OpenLevelFile(const string& path);
  // The folders searched for level files: "Levels" in the save folder and beside the program.
  std::vector<string> LevelFolders();
  void FindLevelFiles();
  // One frame of the overlay: the files found, or the open file's levels with their verdicts.
  void LevelFileScreen();
  // Starts play of a proven file stage.
  void PlayFileStage(int level);
  // Plays FileLevels[level] with an allowance of its least pushes plus the spare, loaded as stage
  // `stageIndex` of the table (its look and music; outside the table, no record is kept).
  void StartFileStage(int level, int stageIndex, int leastPushes);
  // The stage loader's part for a file stage: board, start, look and allowance.
  void LoadFileStage();
  // Keeps a solved file stage's pushes as its record.
  void FileStageStep();
  // What the play display says of a file stage in place of the level and stage.
  string FileStageLabel();
  // Writes the built-in stages as one level file; the process exit status.
  static int ExportStages(const string& path);
  void LoadPlayRecords();
  // Writes "Files_576_Plintor_2.sav" once no other file is open (the file layer opens one at a
  // time, and the save may hold one open across updates).
  void PlayRecordsStep();
  string PlayRecordsFileName() const;

  // ===== Stage editor (editor.cpp, editor_draw.cpp, editor_file.cpp) =====
  // The editor overlay; its number is apart from the design's five and the file list's.
  static constexpr int kEditorScreen = 8;
  // What the editor's keys do: draw, type a name to save under, type a stage number to copy,
  // or answer whether to leave with unsaved changes.
  enum class EditorMode { Drawing, Naming, Copying, Leaving };
  StageDraft Draft;
  string DraftName;  // "" until the stage is named
  string DraftPath;  // the file the stage saves to; "" saves a new file in the Levels folder
  DraftProver DraftProof;
  DraftProver::Answer DraftAnswer;  // the newest answer, for whichever board it was
  uint32_t DraftJob = 0;            // the job of the board on screen
  uint32_t DraftLoggedJob = 0;      // the job whose verdict went to the log
  string DraftPosted;               // the board last handed to the prover
  EditorMode EditorAt = EditorMode::Drawing;
  int EditorPiece = 0;  // index into StageDraft::kPieceOrder
  int EditorCursorX = Rules::kStartX, EditorCursorY = Rules::kStartY;
  string EditorEntry;  // the name or stage number being typed
  string EditorNote;   // what the last save or open came to; shown until the board changes
  int EditorNoteBad = 0;
  string EditorNoteBoard;  // the board the note was said over
  int EditorStroke = 0;  // 1 while the left button paints, 2 the right; 0 between drags
  int EditorStrokeX = 0, EditorStrokeY = 0;
  float EditorShowFrames = 0;       // frames the hint key has been held: the best solution plays
  int EditorReturn = kNoScreen;     // the overlay Escape goes back to
  int EditorTrying = 0;             // 1 while the stage is played from the editor

  // The editor's layout: text above the board, keys below, the palette of pieces to its right.
  static constexpr int kEditorKeyLines = 4;
  static constexpr float kEditorKeyPitch = 20;
  static constexpr float kEditorTop = 84, kEditorBottom = kEditorKeyLines * kEditorKeyPitch + 4;
  static constexpr float kEditorMargin = 8;
  static constexpr float kPaletteW = 140, kPaletteRowH = 34;

  // Opens the editor on the draft as it stands; Escape later leads back to `returnTo`.
  void OpenEditor(int returnTo);
  // `plintor2 --edit FILE`: the file's first level, or a new stage that will be saved there.
  void EditFile(const string& path);
  // "Play a File"'s key: the selected level of the open file.
  void EditFileLevel(int level);
  void StageEditor();
  BoardLayout EditorLayout() const;
  // The board cell under the pointer, false when it is off the board.
  bool EditorCellAt(const BoardLayout& layout, int& x, int& y);
  void EditorPointer(const BoardLayout& layout);
  void EditorKey(int key);
  void EditorTypedKey(int key);
  void EditorProveStep();
  // The board and start as one text, to tell one board from another.
  string EditorBoardKey() const;
  // Says how an open, copy or save went, until the board changes.
  void EditorSay(const string& note, int bad);
  // The prover's answer for the board on screen, or nullptr while there is none.
  const DraftProver::Answer* EditorProof() const;
  // The verdict line, in its colour when `colour` is given.
  string EditorVerdict(float* colour);
  // The ideas the best solutions of a solvable stage need and its difficulty, or "".
  string EditorIdeas() const;
  // The board as the best solution leaves it after `pushes` pushes.
  Rules::Stage EditorShownStage(int pushes);
  void DrawEditor(const BoardLayout& layout);
  void PutDraft();
  void DrawEditorCursor(const BoardLayout& layout);
  void DrawEditorPalette(const BoardLayout& layout);
  // The middle of piece `piece`'s row in the palette.
  void EditorPaletteSpot(const BoardLayout& layout, int piece, float& x, float& y) const;
  void LeaveEditor();
  // Writes the draft in the common text format under `name`; the note says how it went.
  bool SaveDraft(const string& name);
  void CopyBuiltInStage(int stage);
  // Plays the proven draft with the play screen; Escape or the end of play comes back.
  void TryDraft();
  void ReturnToEditor();

  // ===== Stuck check and warnings (stuck_warning.cpp) =====
  // The position the solver was last asked about, so it is asked again only when a push, undo,
  // restart, new stage or fall changed the blocks, the pushes left or the player's footing.
  struct CheckedPosition {
    int Stage, Pushes, Fallen, Blocks[kBlocksPerStage];
    bool operator==(const CheckedPosition& o) const;
  };
  CheckedPosition StuckCheckedFor{-1, -1, 0, {}};
  // The solver's worker, the job of the position in play and the newest answer to it.
  SearchWorker Solver;
  uint32_t SolverJob = 0;
  SearchWorker::Answer SolverAnswer;

  // The board in play as the solver sees it, with the player on the cell the current step ends on.
  Rules::Stage LiveStage();
  CheckedPosition PositionInPlay();
  // Hands a changed position to the worker, then takes any answer it has.
  void StuckCheckStep();
  // The position in play and the positions its undos lead back to, latest first.
  std::vector<SearchWorker::Position> PositionsBack();
  // The worker has answered for the position in play.
  bool SolverAnswered() const;
  // The warning to show, or "" for none.
  string StuckWarning();
  // The name of the oldest keyboard key bound to undo.
  string UndoKeyName();

  // ===== Stage records, par and the lesson mark (records.cpp, records_file.cpp) =====
  // Per stage: the fewest pushes it was solved in (kUnsolved before) and whether only a hint or
  // playback got it solved. Par is the stage's least pushes, counted from its certificate.
  static constexpr int kUnsolved = -1;
  struct StageRecord {
    int Fewest = kUnsolved;
    int Helped = 0;
  };
  // What became of the first lesson; kept with the records.
  enum : int { kLessonNotSeen = 0, kLessonFinished = 1, kLessonSkipped = 2 };
  StageRecord StageRecords[kStageCount];
  int StagePar[kStageCount] = {};
  int LessonState = kLessonNotSeen;
  // 1 while the records have changed since they were last written.
  int RecordsPending = 0;
  // 1 once a hint or playback was used on the stage since it loaded.
  int StageHelped = 0;

  // "Records_576_Plintor_2.sav", beside the save file.
  string RecordsFileName() const;
  // Counts every stage's par from the certificates built into the program; kUnsolved for a stage
  // without one.
  void CountPars();
  // Keeps a solve of stage `stage` in `pushes`: an own solve replaces a helped one, and a helped
  // solve never improves an own record.
  void RecordSolve(int stage, int pushes, int helped);
  bool SolvedAtPar(int stage) const;
  // The par of the stage in play: a file stage's own least pushes, else the built-in stage's.
  int ParInPlay() const;
  // Stages of a level solved at par without help, 0..4.
  int LevelStagesAtPar(int level) const;
  // Reads the records file; a missing or damaged one leaves the records empty.
  void LoadRecords();
  // Writes the records when they changed and no other file is open; `finishing` waits for the
  // disk, as the game is ending.
  void RecordsBit(int finishing);
  void WriteRecords();
  // "5 pushes - par 5" over the solved stage's celebration, with " - helped" after it when a hint
  // or playback was used.
  void DrawStageRecord();
  string StageRecordLine();

  // ===== First lesson (lesson.cpp) =====
  static constexpr int kLessonRooms = 3;
  int LessonRoom = -1;      // the lesson room in play, 0..2; -1 outside the lesson
  int LessonThenLevel = 0;  // 1: the lesson leads on into level 1; 0: back to the title

  // The room's cells, column by column as the stage table's layouts expand, and its allowance.
  static string LessonCells(int room);
  static int LessonAllowance(int room);
  // Opens the lesson at its first room; the title's "How to Play" and level 1's first start.
  void StartLesson(int thenLevel);
  void LoadLessonRoom(int room);
  // After a lesson room's celebration: the next room, or the end of the lesson.
  void NextLessonRoom();
  // Escape or Start skips the rest of the lesson.
  void LessonKeys();
  void EndLesson(int state);
  string LessonCaption(int room, int line);
  void DrawLessonCaption();

  // ===== Keys named on screen (key_labels.cpp) =====
  // The newest keyboard key the player bound to a virtual key, else its oldest keyboard key
  // ("Z"), else a button of a plugged-in pad, else `fallback`.
  string BoundKeyName(int virtualKey, const string& fallback);
  // "Z Undo": the action prefixed with its key.
  string KeyedLabel(int virtualKey, const string& action);
  // "H Hint - hold H Show me - Y Redo": the help in play, from the current bindings.
  string HelpKeysLine();

  // ===== Hint and show me (hint.cpp) =====
  // The virtual key of the hint (Button 4; H by default), held to play the solution.
  static constexpr int kHintKey = 13;
  static constexpr int kHintLatch = LatchCell::kPlayHint;
  int HintShown = 0;      // 1 from a press of the hint until the position changes
  int HintLogged = 0;     // 1 once the shown hint went to the log
  float HintHeld = -1;    // frames the hint key has been held, -1 while up
  // Show me: the steps of a best solution left to play, one letter (U, R, D, L) a step.
  string PlaybackSteps;
  size_t PlaybackAt = 0;
  int PlaybackKeysDown = 0;  // virtual keys held in the last frame, one bit each

  // Reads the hint key, starts and stops playback and feeds it step by step.
  void HintStep();
  bool PlaybackOn() const { return PlaybackAt < PlaybackSteps.size(); }
  void StopPlayback();
  void StartPlayback();
  // The hint's line in the play display, or "" for none.
  string HintLine();
  void LogHint();
  // Where the hint's arrow stands, the padded cell of the block to push, and the way it points;
  // false while no arrow is shown. DrawHint draws the arrow there.
  bool HintArrow(int& block, int& dir);
  void DrawHint(const BoardLayout& layout);

  // ===== Redo (redo.cpp) =====
  // The virtual key of redo (Left Shoulder; Y by default); held, it redoes to the end.
  static constexpr int kRedoKey = 14;
  static constexpr int kRedoLatch = LatchCell::kPlayRedo;
  int RedoWanted = 0;   // a redo asked for, done once the player is at rest
  float RedoHeld = -1;  // frames redo has been held, -1 while up

  // Asks for one redo (the redo key and the mouse wheel both come here).
  void Redo();
  // Reads the redo key and does a redo asked for once the player is at rest.
  void RedoStep();
  // Redoes the latest undone push now; false when there is none or it cannot be made.
  bool RedoNow();

  // ===== Title menu and its widgets (title.cpp) =====
  static constexpr int kTitleRows = 8;
  int MenuCursor = 0;        // selected title row; kept when the title is entered again
  int ScoreSyncPending = 0;  // -1 once the first title frame has exchanged scores

  void Menu_Background();
  // The logo at the scale Menu_Background worked out this frame.
  void Menu_Logo();
  float LogoScale = 1;
  void Menu_Start();
  int MainMenuOpt(int index, const std::string& label, float y);

  // ===== Shared tile backdrop of the overlay screens (backdrop.cpp) =====
  void MakePlatBG();
  void AddPlatBG();

  // ===== Level-select grid (level_grid.cpp) =====
  // Settings ids kept in the save file: the selected level and the cursor's column and row
  // (1-based; both 0 on a fresh profile).
  static constexpr int kSelectedLevelSetting = SettingId::kSelectedLevel;
  static constexpr int kGridXSetting = SettingId::kGridX;
  static constexpr int kGridYSetting = SettingId::kGridY;
  static constexpr int kGridColumns = 12, kGridRows = 12;
  // Screen position of the centre of tile (1, 1), eased towards the selected tile's anchor.
  float GridScrollX = 0, GridScrollY = 0;

  void Menu_Grid_576(int columns, int rows);
  // Progress of a level as the grid reads it: 0 for level 0 (the tiles the spiral leaves
  // unnumbered) and for numbers without a record.
  int GridProgress(int level);
  // 1 when tile (column, row), 1-based, can be played: level 1, a level with Progress 4, or a
  // level beside one that has been played.
  int GridTileOpen(int column, int row, int columns, int rows);
  // Frame of the tile sheet that shows a level with this progress.
  static int GridTileFace(int progress, int open);

  // ===== Pause menu (pause_menu.cpp) =====
  int PauseSpin = 0;   // angle of the options icon's two turning layers

  void PauseMenu();

  // ===== Options (options.cpp) =====
  int OptionY = 0;       // layout position of the next row; restarts at the top every frame
  int OptionScroll = 0;  // added to every row's position; moved by dragging and by the cursor
  int OptionCursor = 0;  // selected row, headings not counted; the name entry's slot as well
  int OptionCount = 0;   // rows laid out so far this frame
  int DragLastY = 0;     // pointer y at the previous frame of a drag
  // One selectable row as its frame was laid out: centre, whether it is on screen, selected and
  // pressed by the pointer, and its index among the selectable rows.
  struct OptionRow {
    int Cx, Y, Index;
    bool Drawn, Selected, Pressed;
  };
  void Options();
  void OptionsList();
  void CloseOptions();
  void AddOptionLabel(const string& text);
  // A slider over Settings[id] from 0 to max. Returns -1.
  int AddLinearOption(int id, int icon, const string& label, int max);
  // A switch over Settings[id], or a button row when id is -1. Returns 1 in the frame in which
  // the row is activated, otherwise -1.
  int AddToggleOption(int id, int icon, const string& label, const string& offText,
                      const string& onText);
  // A row of named steps 0..count - 1 (value's name shown): Left and Right step and stop at the
  // ends, as on a slider; confirm or a click goes on to the next, round to the first. Returns 1
  // in the frame the value changed, otherwise -1.
  int AddStepOption(int icon, const string& label, const string& valueName, int& value, int count);
  // Any of the options' confirm inputs is down: Button 1, Enter or Button 2.
  bool ConfirmDown();
  void StepWithLeftRight(int& value, int max);
  OptionRow BeginOptionRow(int icon, const string& label);
  void EndOptionRow();
  // Selects a row the pointer pressed while another row was selected.
  void PointerSelectsOptionRow(const OptionRow& row);
  void ReleaseOptionPress();

  // ===== Credits (credits.cpp) =====
  static constexpr int kCreditLines = 2048;
  // Lines past this index are counted but not kept.
  static constexpr int kCreditsKept = 1024;
  std::string CreditLines[kCreditLines];
  int CreditCount = -1;  // index of the last line; -1 for an empty roll
  float CreditScroll = 0;
  float CreditPhase = 0;
  void Credits();
  void AddDefaultCredits();
  void AddCredits(const std::string& line);

  // ===== Redefine keys and key defaults (redefine_keys.cpp) =====
  // The capture state is a latch cell, so the LockKeys of a screen change makes a fresh screen
  // wait for the select button to be released before a capture can start.
  static constexpr int kCaptureModeLatch = LatchCell::kCaptureMode;
  int RedefineRow = 0;   // -2 "Save", -1 "Test", 0..4 rows of the drawn pad
  int RedefineCol = 0;
  int CaptureGuard = 0;  // frames at the start of a capture in which held keys are locked out
  int CaptureTimer = 0;  // frames left to press a key while capturing
  int TestTimer = 0;     // frames left of a test period
  int& CaptureMode() { return KeyLatch[kCaptureModeLatch]; }  // 0 menu, 1 wait, 2 capturing
  void RedefineKeys();
  void KeyDefaults();
  // Whether the default bindings give this keyboard key to this virtual key.
  static bool IsDefaultKey(int virtualKey, int code);
  void DrawRedefinePad(int cx, int cy, int selected);
  void RunKeyCapture(int selected);
  void RunRedefineMenu(int cx, int cy, int selected);
  void DrawBindingList(int cy, int selected);
  void DrawRedefineTimers();
  void DrawRedefineSticks(int cx, int cy);

  // ===== Name entry (name_entry.cpp) =====
  static constexpr int kNameSetting = SettingId::kName;  // the player's name: Settings 50..55, two codes each
  static constexpr int kNameLength = ScoreProtocol::kNameLength;
  int NameEntryOpen = 0;  // 1 from the name entry's first frame until it finishes
  void EnterYourName();
  std::string ShowName();
  // The 6-bit character code of name slot 0..11.
  int NameCode(int slot) const;
  void SetNameCode(int slot, int code);
  void DrawNameSlots();
  void TurnNameReel();
  void MoveNameSlot();
  void NameEntryActions();

  // ===== Save and load (save.cpp, load.cpp, user_identity.cpp) =====
  // The running checksum of the save being written; 0 between saves.
  int SaveChecksum = 0;

  // One step of a pending save with its indicator; SaveStep is the step alone, for the updates
  // without focus, which draw nothing new.
  void SaveBit();
  void SaveStep();
  void DrawSaveIndicator(int c);
  // Writes that had failed when the running save began: more at its end mean it failed.
  int SaveFailuresAtStart = 0;
  void FinishedSave();
  // The file writing that runs beside the save in every update, focused or not: the records, the
  // play records, the last good copy and the journal.
  void WriteSteps(int finishing);
  // The save steps an update without focus makes, so a save takes as long with focus as without.
  static constexpr int kSaveStepsUnfocused = kUnfocusedTickMs / kFocusedTickMs;
  // Set by the loader when a save file that could not be tied to the current user could not be
  // copied aside either: the saver then leaves it as it is.
  int HoldSaveFile = 0;

  void Load();
  void LoadSettingsFile();
  // What reading the save file found.
  struct SaveFileCheck {
    bool Read = false;    // the file was there and opened
    bool Failed = false;  // a progress group failed its checksum, or the file is cut short
    bool Short = false;
    // The user whose identity the checksums were worked out with.
    SaveFormat::Identity Writer;
  };
  SaveFileCheck LoadSaveFile(const string& name);
  // The bytes of the save file `name`, at most as many as the layout holds; false when it
  // cannot be opened.
  bool ReadSaveBytesOf(const string& name, std::vector<unsigned char>& bytes);
  void KeepUntiedSaveFile(const char* reason);
  // "Save_576_Plintor_2.sav": the game number and the title made safe for a file name.
  string SaveFileName() const;
  // Makes a new user identity from the date, the time and a random number.
  void NewUser();
  // The 18-letter user ID text.
  string UserIdText() const;

  // ===== One writer per save folder (launch.cpp) =====
  // 1 while this copy of the game holds the save folder's writer lock; a second copy started on
  // the same folder plays on without writing anything there.
  int Writer = 1;
  // "Lock_576_Plintor_2.sav", the lock file beside the save file.
  string LockFileName() const;
  void ClaimSaveFolder();

  // ===== The last good copy of the save (progress_mend.cpp) =====
  // Where the progress loaded at start-up came from, and whether the save file itself was damaged
  // (rather than missing).
  enum : int { kMendNone = 0, kMendFromCopy = 1, kMendFromRecords = 2 };
  int ProgressMend = kMendNone;
  bool SaveDamaged = false;
  // 1 once a save has finished whole, until it is read back and copied.
  int LastGoodPending = 0;
  // "LastGood_576_Plintor_2.sav".
  string LastGoodFileName() const;
  // Loads the last good copy over the tables; a copy that is missing or does not hold changes
  // nothing and reads as not read.
  SaveFileCheck LoadLastGoodCopy();
  // Raises each level's progress to what its stage records show solved; the levels raised.
  int ProgressFromRecords();
  // After the records are loaded: completes a restore from the copy or the records and says so.
  void MendProgress();
  void KeepLastGoodStep(int finishing);
  // Before a damaged file is started afresh, a dated copy of it is kept, and the log says where.
  void KeepDamagedCopy(const string& name);

  // ===== Solve journal (solve_journal.cpp) =====
  // 1 while the journal holds solves not yet known to be on the disk in the save and records;
  // JournalCovered once a whole save holds them.
  int JournalUnsaved = 0;
  int JournalCovered = 0;
  // "Journal_576_Plintor_2.sav".
  string JournalFileName() const;
  // Appends a solve and flushes it to the disk before returning.
  void JournalSolve(int level, int progress, int stage, int pushes, int helped);
  void ReplayJournal();
  void SaveCoversJournal();
  // Removes the journal once the save and the records that hold it are on the disk.
  void JournalStep(int finishing);

  // ===== Notices (notice.cpp) =====
  std::vector<string> NoticeLines;
  float NoticeTimer = 0;
  // Shows `text` for a few seconds at the bottom of every screen, and logs "Notice: <text>".
  void ShowNotice(const string& text);
  // "Progress could not be saved: <why the last write failed>".
  void NoteWriteFailure();
  void NoticeStep();

  // ===== Online scores (scores.cpp) =====
  static constexpr int kMaxScoreTables = 9;
  static constexpr int kOnlineRanks = 5;
  // Slot 20 r + k holds rank k of score record r (from 1).
  static constexpr int kOnlineSlots = 20 * (kMaxScoreTables + 1);
  static constexpr int kOnlineNameSize = 16;
  // The score server's host name; a build setting, kept here so a test can aim elsewhere.
  static string ScoreHost;
  int ScoreTables = 0;
  int OnlineScoresLoaded = 0;
  int OnlineScore[kOnlineSlots] = {};
  char OnlineName[kOnlineSlots][kOnlineNameSize] = {};

  // 1 while an exchange runs; a send asked for meanwhile waits in QueuedScoreSend (-1: none).
  int ScoreExchangeRunning = 0;
  int QueuedScoreSend = -1;

  // Starts an exchange; ScoreExchangeStep carries it on once per update and reads the reply.
  void SendScores(int n);
  void ScoreExchangeStep();
  // Takes the online tables from a reply's framed data; a reply without them clears
  // OnlineScoresLoaded.
  void ReadScoreReply(const string& reply);
  // The plain score record, before scrambling.
  string ScoreRecord(int n);

  // ===== The identity's secret (score_secret.cpp) =====
  // The score server hands each identity a secret, and takes that identity's records only with
  // it. Kept in "Secret_576_Plintor_2.sav" beside the save file with the identity it belongs to;
  // read before the first exchange, written once no other file is open, and sent only once it is
  // on the disk (until then the game asks again, and the server hands out the same one).
  string ScoreSecret;
  string ScoreSecretOwner;      // the user ID text the secret belongs to
  int ScoreSecretLoaded = 0;    // 1 once the file has been read
  int ScoreSecretPending = 0;   // 1 while the file lags behind ScoreSecret
  string SecretFileName() const;
  void LoadScoreSecret();
  // Writes the secret when it changed and no other file is open.
  void ScoreSecretBit();
  // The secret to send for the current identity: empty asks for one.
  string SecretToSend() const;
  // Takes a secret handed out in a reply.
  void TakeScoreSecret(const string& secret);
  // The five best beside the level grid, with the player's own name and progress beneath
  // (online_table.cpp).
  void DrawOnlineTable();
  // A points total as levels and stages: "9 Levels 1 Stage".
  static string ProgressText(int points);
};

extern MyGame ThisGame;
