// Playing levels from a text file: opening and parsing it, proving its stages on the prover's
// worker, and playing one as a stage of this game (its own walls, blocks, targets, holes and
// start; this game's push rule; an allowance of its least pushes plus two). A file stage is
// played as the last stage of a level of its own that has no record, so solving it ends play with
// the banner and leaves the level grid's progress alone; its record goes to the play records.
#include <algorithm>
#include <fstream>
#include <filesystem>
#include <system_error>

#include "MyGame.h"
#include "layout.h"
#include "stages/stage_table.h"

namespace {

// Larger files are refused: thousands of levels fit well below this.
constexpr long kMaxFileBytes = 4 << 20;
// Levels past this many in one file are left out (and named in the log): the board, verdict and
// record of each stay small, but a file of tiny levels could otherwise hold a hundred thousand.
constexpr size_t kMaxLevelsKept = PlayRecords::kMaxLevels;
constexpr const char* kLevelsFolder = "Levels";

bool IsLevelFileName(const std::filesystem::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".txt" || ext == ".sok" || ext == ".xsb";
}

}  // namespace

// ===== Opening a file =====

// The command line and the Levels folders alike: a regular file only, opened without waiting (a
// named pipe or a device never is read), and no larger than a level file needs to be.
bool MyGame::OpenLevelFile(const string& path) {
  string text, why;
  if (!ReadWholeFile(path, text, kMaxFileBytes, why)) {
    Debuglog(fstr("Cannot read level file %s: %s", path.c_str(), why.c_str()));
    ShowNotice(fstr("Level file %s refused: %s", std::filesystem::path(path).filename().c_str(), why.c_str()));
    return false;
  }
  LevelFilePath = path;
  LevelFileHash = Rules::ContentHash(text);
  size_t leftOut = 0;
  FileLevels = Rules::ParseTextLevels(text, kMaxLevelsKept, &leftOut);
  if (leftOut > 0) {
    Debuglog(fstr("Level file %s: levels %i to %i left out, past the %i one file may hold", path.c_str(),
                  int(kMaxLevelsKept) + 1, int(kMaxLevelsKept + leftOut), int(kMaxLevelsKept)));
    ShowNotice(fstr("Only the first %i levels of %s are kept: %i left out", int(kMaxLevelsKept),
                    std::filesystem::path(path).filename().c_str(), int(leftOut)));
  }
  std::vector<Rules::Stage> stages;
  for (const Rules::TextLevel& level : FileLevels) {
    // A level that is no stage gets an empty board, which the prover leaves unsearched.
    stages.push_back(level.Playable ? level.Board : Rules::Stage{});
  }
  Prover.Start(std::move(stages));
  FilePage = 1;
  FileCursor = 0;
  Debuglog(fstr("Level file %s: %i levels", path.c_str(), int(FileLevels.size())));
  // Whoever drives the game from outside reads what each level is called, or why it is no stage.
  for (size_t i = 0; i < FileLevels.size(); ++i) {
    const Rules::TextLevel& level = FileLevels[i];
    Debuglog(fstr("File level %i: %s%s", int(i) + 1, level.Title.c_str(), level.Playable ? "" : (" - " + level.Why).c_str()));
  }
  return true;
}

std::vector<string> MyGame::LevelFolders() {
  std::vector<string> folders = {SaveFolder() + "/" + kLevelsFolder};
  const string beside = string(BaseDir) + "/" + kLevelsFolder;
  if (beside != folders[0]) folders.push_back(beside);
  return folders;
}

void MyGame::FindLevelFiles() {
  FileChoices.clear();
  if (!CommandLineFile.empty()) FileChoices.push_back(CommandLineFile);
  for (const string& folder : LevelFolders()) {
    std::error_code ec;
    std::vector<string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.is_regular_file(ec) && IsLevelFileName(entry.path())) found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    FileChoices.insert(FileChoices.end(), found.begin(), found.end());
  }
}

// ===== Playing a file stage =====

void MyGame::PlayFileStage(int level) {
  const LevelProver::Result proof = Prover.ResultOf(level);
  if (level < 0 || level >= int(FileLevels.size()) || !FileLevels[size_t(level)].Playable ||
      proof.State != LevelProver::Verdict::Solvable)
    return;
  StartFileStage(level, level, proof.LeastPushes);
}

void MyGame::StartFileStage(int level, int stageIndex, int leastPushes) {
  FlushGame();
  FileStageActive = 1;
  FileStageLevel = level;
  FileAllowance = leastPushes + kFileSparePushes;
  // No level record: skip is never offered and the grid's progress is left alone.
  CurrentLevel = -1;
  StageInLevel = kStagesPerLevel - 1;
  GetLev(stageIndex, 1);
  SubScreen = kNoScreen;
  GameMode = kModePlaying;
  LockKeys();
  Debuglog(fstr("Playing file level %i, least %i pushes", level + 1, leastPushes));
}

void MyGame::LoadFileStage() {
  ShowPosition(Rules::StartPosition(FileLevels[size_t(FileStageLevel)].Board, FileAllowance));
}

void MyGame::FileStageStep() {
  // A stage tried from the editor is in no file yet: it keeps no record.
  if (FileStageActive == 0 || EditorTrying != 0 || SolvedTimer != 1) return;
  if (Records.Solved(LevelFileHash, int(FileLevels.size()), FileStageLevel, PushBudget - PushesLeft))
    RecordsSavePending = 1;
}

string MyGame::FileStageLabel() {
  const Rules::TextLevel& level = FileLevels[size_t(FileStageLevel)];
  const string name = level.Title.empty() ? fstr("Level %i", FileStageLevel + 1) : level.Title;
  return fstr("%s - %s", std::filesystem::path(LevelFilePath).filename().string().c_str(), name.c_str());
}

// ===== Export =====

int MyGame::ExportStages(const string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    fprintf(stderr, "Cannot write %s\n", path.c_str());
    return 1;
  }
  out << "; Plintor 2: the built-in stages. Every push moves every block with room; '^' is a hole.\n\n";
  for (int stage = 0; stage < kStageCount; ++stage) {
    const string cells = Rules::ExpandLayout(kStageTable[stage].Layout);
    out << "; Stage " << stage << ", allowance " << kStageTable[stage].Allowance << "\n"
        << Rules::EncodeTextLevel(cells, Rules::kStartX, Rules::kStartY) << "\n";
  }
  out.close();
  if (!out) {
    fprintf(stderr, "Cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
