// The stage editor's files: a level of a file opened to edit, a built-in stage copied, and the
// stage saved in the common text format. A save goes to a temporary beside the file that takes
// its place only once written and on the disk, so a failed save leaves the old file whole; each
// failure is said on screen in words, and the board stays as it was.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "MyGame.h"
#include "layout.h"

namespace {

constexpr const char* kTempSuffix = ".saving";

string FileNameOf(const string& path) { return std::filesystem::path(path).filename().string(); }

// Writes `text` to `path` through a temporary; "" when it is on the disk, else what went wrong.
string WriteWhole(const string& path, const string& text) {
  const string temp = path + kTempSuffix;
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return std::strerror(errno);
  int failure = 0;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0 ||
      fsync(fileno(file)) != 0)
    failure = errno != 0 ? errno : EIO;
  if (std::fclose(file) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(temp.c_str(), path.c_str()) != 0) failure = errno;
  if (failure == 0) return "";
  std::remove(temp.c_str());
  return std::strerror(failure);
}

}  // namespace

void MyGame::EditFileLevel(int level) {
  const Rules::TextLevel& chosen = FileLevels[size_t(level)];
  StageDraft opened;
  string why;
  const bool fits = opened.StartFromLevel(chosen, &why);
  Draft = opened;
  DraftName = chosen.Title.empty() ? std::filesystem::path(LevelFilePath).stem().string() : chosen.Title;
  // Saving over a file of many levels would lose the others: that stage gets a file of its own.
  const bool alone = FileLevels.size() == 1;
  DraftPath = fits && alone ? LevelFilePath : "";
  OpenEditor(kFileScreen);
  if (!fits)
    EditorSay(fstr("Level %i cannot be drawn here: it %s", level + 1, why.c_str()), 1);
  else if (!alone)
    EditorSay(fstr("Level %i of %s: saving makes a file of its own", level + 1, FileNameOf(LevelFilePath).c_str()), 0);
  else
    EditorSay("Opened " + LevelFilePath, 0);
}

void MyGame::EditFile(const string& path) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (exists && OpenLevelFile(path) && !FileLevels.empty()) {
    EditFileLevel(0);
    EditorReturn = kNoScreen;
    return;
  }
  Draft = StageDraft();
  DraftName = std::filesystem::path(path).stem().string();
  // A file that is there but holds no level is never written over.
  DraftPath = exists ? "" : path;
  OpenEditor(kNoScreen);
  if (exists)
    EditorSay(FileNameOf(path) + " holds no level to draw; saving goes to the Levels folder", 1);
  else
    EditorSay("A new stage; saving writes " + path, 0);
}

void MyGame::CopyBuiltInStage(int stage) {
  if (stage < 0 || stage >= kStageCount) {
    EditorSay(fstr("There is no stage %i", stage), 1);
    return;
  }
  StageDraft copy;
  copy.StartFromCells(Rules::ExpandLayout(kStageTable[stage].Layout), Rules::kStartX, Rules::kStartY);
  Draft.Replace(copy);
  EditorSay(fstr("A copy of stage %i", stage), 0);
}

bool MyGame::SaveDraft(const string& name) {
  if (!StageDraft::NameAllowed(name)) {
    EditorSay(fstr("A name is 1 to %i letters, digits, spaces or '-'", int(StageDraft::kMaxNameLength)), 1);
    return false;
  }
  string path = DraftPath;
  if (path.empty()) {
    const string folder = LevelFolders()[0];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      EditorSay("Cannot make the folder " + folder + ": " + ec.message(), 1);
      return false;
    }
    path = folder + "/" + StageDraft::FileNameFor(name);
    // Another stage's file is never written over by a name that happens to match.
    if (std::filesystem::exists(path, ec)) {
      EditorSay(FileNameOf(path) + " is already there: choose another name", 1);
      return false;
    }
  }
  const string failure = WriteWhole(path, Draft.ToText(name));
  if (!failure.empty()) {
    EditorSay("Not saved: " + path + ": " + failure, 1);
    return false;
  }
  Draft.MarkSaved();
  DraftName = name;
  DraftPath = path;
  EditorSay("Saved " + path, 0);
  return true;
}
