// The platform side of the file layer: one binary file open at a time, little-endian ints,
// and the choice of the folder that keeps saves and screenshots.
// Writes never touch the real file: they go to a temporary file beside it, which replaces the
// real one (flushed to the disk, then renamed) only when the writer closes it. A crash, a kill
// or a power cut in the middle of a save therefore leaves the previous file whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TOLVCore.h"
#include "TOLVSys.h"

namespace {

constexpr const char kTempSuffix[] = ".tmp";
constexpr const char kFallbackFolder[] = "plintor2";
constexpr size_t kCopyChunk = 65536;

// The write buffer of the bulk calls; a fixed block so the layer works before start-up too.
unsigned char OutBuf[TOLVSys::kOutBufSize];

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CopyFile(const std::string& from, const std::string& to) {
  FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) return false;
  FILE* out = std::fopen(to.c_str(), "wb");
  if (!out) {
    std::fclose(in);
    return false;
  }
  char chunk[kCopyChunk];
  bool ok = true;
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
    if (std::fwrite(chunk, 1, got, out) != got) ok = false;
  }
  if (std::ferror(in)) ok = false;
  std::fclose(in);
  if (std::fclose(out) != 0) ok = false;
  return ok;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A renamed file survives a power cut only once its folder entry is on the disk too.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool MakeFolders(const std::string& path) {
  for (size_t i = 1; i <= path.size(); i++) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string part = path.substr(0, i);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return access(path.c_str(), W_OK) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening and closing
// ---------------------------------------------------------------------------------------------

int TOLVSys::WriteFile_Sys(const char* path) {
  DropFile_Sys();
  const std::string target = path;
  const std::string temp = target + kTempSuffix;
  // Starting from a copy keeps the update-in-place meaning: bytes not written stay as they were.
  const bool exists = FileExists(target);
  if (exists && !CopyFile(target, temp)) return 0;
  FILE* file = std::fopen(temp.c_str(), exists ? "r+b" : "w+b");
  if (!file) return 0;
  OpenFile = file;
  FileWriting = 1;
  FileWriteFailed = 0;
  FileTarget = target;
  FileTemp = temp;
  return 1;
}

int TOLVSys::ReadFile_Sys(const char* path) {
  DropFile_Sys();
  FILE* file = std::fopen(path, "rb");
  if (!file) return 0;
  OpenFile = file;
  FileWriting = 0;
  return 1;
}

// Opening another file abandons an unfinished write: like a crash, it leaves the old file.
void TOLVSys::DropFile_Sys() {
  if (!OpenFile) return;
  std::fclose(OpenFile);
  OpenFile = nullptr;
  if (FileWriting) std::remove(FileTemp.c_str());
  FileWriting = 0;
}

int TOLVSys::CloseFile_Sys() {
  if (!OpenFile) return 1;
  FILE* file = OpenFile;
  OpenFile = nullptr;
  if (!FileWriting) {
    std::fclose(file);
    return 1;
  }
  FileWriting = 0;
  bool ok = FileWriteFailed == 0;
  if (std::fflush(file) != 0 || fdatasync(fileno(file)) != 0) ok = false;
  if (std::fclose(file) != 0) ok = false;
  if (ok && std::rename(FileTemp.c_str(), FileTarget.c_str()) != 0) ok = false;
  if (!ok) {
    std::remove(FileTemp.c_str());
    return 0;
  }
  SyncFolder(FolderOf(FileTarget));
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

void TOLVSys::WriteBytes_Sys(const char* p, int n) {
  if (!OpenFile || !FileWriting || n <= 0) return;
  if (std::fwrite(p, 1, static_cast<size_t>(n), OpenFile) != static_cast<size_t>(n)) {
    FileWriteFailed = 1;
  }
}

void TOLVSys::WriteInt_Sys(int v) {
  const uint32_t u = static_cast<uint32_t>(v);
  const char bytes[4] = {static_cast<char>(u & 255), static_cast<char>((u >> 8) & 255),
                         static_cast<char>((u >> 16) & 255), static_cast<char>((u >> 24) & 255)};
  WriteBytes_Sys(bytes, 4);
}

void TOLVSys::BulkClear_Sys() { OutFill = 0; }

// Values that no longer fit are dropped rather than written past the buffer.
void TOLVSys::BulkInt_Sys(int v) {
  if (OutFill >= kOutBufLimit) return;
  const uint32_t u = static_cast<uint32_t>(v);
  for (int b = 0; b < 4; b++) OutBuf[OutFill++] = static_cast<unsigned char>((u >> (8 * b)) & 255);
}

void TOLVSys::BulkWrite_Sys() {
  WriteBytes_Sys(reinterpret_cast<const char*>(OutBuf), OutFill);
  OutFill = 0;
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

int TOLVSys::ReadInt_Sys() {
  if (!OpenFile) return 0;
  unsigned char bytes[4] = {};
  if (std::fread(bytes, 1, 4, OpenFile) != 4) return TOLVCore::kNoValue;
  const uint32_t u =
      bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  return static_cast<int>(u);
}

int TOLVSys::ReadByte_Sys() {
  if (!OpenFile) return 0;
  return std::fgetc(OpenFile);
}

// One line of at most `capacity - 1` bytes, without its line feed; empty at the end.
void TOLVSys::ReadLine_Sys(char* line, int capacity) {
  line[0] = '\0';
  if (!OpenFile || !std::fgets(line, capacity, OpenFile)) {
    line[0] = '\0';
    return;
  }
  const size_t length = std::strlen(line);
  if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
}

int TOLVSys::FilePos_Sys() { return OpenFile ? static_cast<int>(std::ftell(OpenFile)) : 0; }

void TOLVSys::FileSeek_Sys(int pos) {
  if (OpenFile) std::fseek(OpenFile, pos, SEEK_SET);
}

// ---------------------------------------------------------------------------------------------
// Where saves and screenshots go
// ---------------------------------------------------------------------------------------------

// The executable's folder when it can be written to; otherwise the user's data folder.
// Returns 1 when it had to fall back, so the caller can say so once.
int TOLVSys::SaveFolder_Sys(const char* baseDir) {
  if (SaveFolderBase == baseDir && !SaveFolderPath.empty()) return 0;
  SaveFolderBase = baseDir;
  if (access(baseDir, W_OK) == 0) {
    SaveFolderPath = baseDir;
    return 0;
  }
  std::string folder;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (dataHome && dataHome[0] == '/') {
    folder = std::string(dataHome) + "/" + kFallbackFolder;
  } else if (home && home[0] == '/') {
    folder = std::string(home) + "/.local/share/" + kFallbackFolder;
  }
  if (folder.empty() || !MakeFolders(folder)) {
    // Nowhere better to go: the writes will fail and say so.
    SaveFolderPath = baseDir;
    return 0;
  }
  SaveFolderPath = folder;
  return 1;
}
