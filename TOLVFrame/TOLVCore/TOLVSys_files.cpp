// The platform side of the file layer: one binary file open at a time, little-endian ints,
// and the choice of the folder that keeps saves and screenshots. Only regular files are read or
// written: a directory, a named pipe or a device in a file's place (or at the end of its links)
// is refused with one log line, never opened in a way that could block, read or write it.
// Writes never touch the real file: they go to a temporary file beside it, which replaces the
// real one (flushed to the disk, then renamed, by the commit worker) only after the writer has
// closed it. A crash, a kill or a power cut in the middle of a save therefore leaves the
// previous file whole, and a failed write removes its temporary. Each process names its
// temporaries after its own id, so two copies of the game never write into one. A journal is
// the one file written in place: a record is appended and flushed to the disk at once.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TOLVCore.h"
#include "TOLVSys.h"

namespace {

constexpr const char kTempSuffix[] = ".tmp";
// A journal's folder entry reaches the disk once, when the journal is made.
constexpr mode_t kJournalMode = 0644;
constexpr const char kFallbackFolder[] = "plintor2";
constexpr size_t kCopyChunk = 65536;
// As many links as the kernel itself follows before it calls it a loop.
constexpr int kMaxLinkHops = 40;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kModeBits = 07777;
constexpr mode_t kNewFileMode = 0666;

// The write buffer of the bulk calls; a fixed block so the layer works before start-up too.
unsigned char OutBuf[TOLVSys::kOutBufSize];

// Why a file that exists is no file to read or write, or nullptr for a regular file.
const char* NotRegular(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return nullptr;
  if (S_ISDIR(info.st_mode)) return "a folder, not a file";
  if (S_ISFIFO(info.st_mode)) return "a named pipe, not a file";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device, not a file";
  if (S_ISSOCK(info.st_mode)) return "a socket, not a file";
  return "not a regular file";
}

constexpr const char kLinkLoop[] = "a loop of symbolic links";

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A save nobody may write to was made read-only on purpose, so it is kept as it is. Root passes
// every access check, so the mode bits decide for it.
bool ReadOnly(const std::string& path, const struct stat& info) {
  return (info.st_mode & kWriteBits) == 0 || access(path.c_str(), W_OK) != 0;
}

// Copies at most `limit` bytes (all when negative) from the start of `from` into `to`.
bool CopyHead(const std::string& from, int to, long limit) {
  const int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  char chunk[kCopyChunk];
  bool ok = true;
  unsigned long left = limit < 0 ? ULONG_MAX : static_cast<unsigned long>(limit);
  while (ok && left > 0) {
    const ssize_t got = read(in, chunk, std::min<unsigned long>(sizeof chunk, left));
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    ok = write(to, chunk, static_cast<size_t>(got)) == got;
    left -= static_cast<unsigned long>(got);
  }
  close(in);
  return ok;
}

bool MakeFolders(const std::string& path) {
  for (size_t i = 1; i <= path.size(); i++) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string part = path.substr(0, i);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return access(path.c_str(), W_OK) == 0;
}

// Remembers why the last write failed, for the player to be told.
int Failed(int error) {
  ASys.FileErrno = error;
  return 0;
}

// A write past a file-size limit (ulimit -f) would kill the game with SIGXFSZ; ignored, the
// write fails with EFBIG instead, like a full disk.
void TreatFileSizeLimitAsWriteError() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace

std::string TOLVSys::FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string TOLVSys::FinalTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; hop++) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char link[PATH_MAX];
    const ssize_t length = readlink(current.c_str(), link, sizeof link - 1);
    if (length < 0) return current;
    link[length] = '\0';
    current = link[0] == '/' ? std::string(link) : FolderOf(current) + "/" + link;
  }
  return std::string();
}

// ---------------------------------------------------------------------------------------------
// Opening and closing
// ---------------------------------------------------------------------------------------------

int TOLVSys::WriteFile_Sys(const char* path, long keepBytes) {
  DropFile_Sys();
  TreatFileSizeLimitAsWriteError();
  // Through a link, the file is replaced where it lives and the link stays a link.
  const std::string target = FinalTarget(path);
  if (target.empty()) {
    RefuseFile(path, kLinkLoop);
    return 0;
  }
  // The last close's temporary may still be on its way over the target: the old file, its mode
  // and its bytes are those it brings.
  FileBusy_Sys(target.c_str(), 1);
  // A link is followed only to a regular file or to where none exists yet: a temporary renamed
  // over a device or a pipe would replace it, which a game run as root could do to /dev.
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && NotRegular(old)) {
    RefuseFile(path, NotRegular(old));
    return 0;
  }
  if (exists && ReadOnly(target, old)) return Failed(EACCES);
  const std::string temp = TempNameFor(target);
  // A temporary left by a crash goes; whatever else sits under its name (a link to a device,
  // say) makes the open fail rather than be written through.
  std::remove(temp.c_str());
  const int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return Failed(errno);
  // Starting from the old file's head keeps the update-in-place meaning (bytes not written stay
  // as they were) without copying more than the file should hold.
  const bool ready = !exists || (fchmod(fd, old.st_mode & kModeBits) == 0 &&
                                 CopyHead(target, fd, keepBytes) && lseek(fd, 0, SEEK_SET) == 0);
  FILE* file = ready ? fdopen(fd, "r+b") : nullptr;
  if (!file) {
    const int error = errno;
    close(fd);
    std::remove(temp.c_str());
    return Failed(error);
  }
  OpenFile = file;
  FileWriting = 1;
  FileWriteFailed = 0;
  FileTarget = target;
  FileTemp = temp;
  return 1;
}

int TOLVSys::ReadFile_Sys(const char* path) {
  DropFile_Sys();
  // A file read back right after it was written is read as written.
  FileBusy_Sys(path, 1);
  std::string refusal;
  FILE* file = OpenRegular(path, &refusal);
  if (!file) {
    if (!refusal.empty()) RefuseFile(path, refusal);
    return 0;
  }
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

// Handing the bytes to the kernel is quick; waiting for the disk is not, so the flush to the
// disk and the rename happen on the commit worker.
int TOLVSys::CloseFile_Sys() {
  if (!OpenFile) return 1;
  FILE* file = OpenFile;
  OpenFile = nullptr;
  if (!FileWriting) {
    std::fclose(file);
    return 1;
  }
  FileWriting = 0;
  if (FileWriteFailed || std::fflush(file) != 0) {
    if (!FileWriteFailed) FileErrno = errno;
    std::fclose(file);
    std::remove(FileTemp.c_str());
    return 0;
  }
  CommitFile_Sys(file, FileTemp, FileTarget);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

void TOLVSys::WriteBytes_Sys(const char* p, int n) {
  if (!OpenFile || !FileWriting || n <= 0) return;
  if (std::fwrite(p, 1, static_cast<size_t>(n), OpenFile) != static_cast<size_t>(n)) {
    FileWriteFailed = 1;
    FileErrno = errno;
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

long TOLVSys::FileSize_Sys() {
  struct stat info {};
  if (!OpenFile || fstat(fileno(OpenFile), &info) != 0) return 0;
  return static_cast<long>(info.st_size);
}

int TOLVSys::FilePos_Sys() { return OpenFile ? static_cast<int>(std::ftell(OpenFile)) : 0; }

void TOLVSys::FileSeek_Sys(int pos) {
  if (OpenFile) std::fseek(OpenFile, pos, SEEK_SET);
}

// ---------------------------------------------------------------------------------------------
// Opening for reading, copies and refusals
// ---------------------------------------------------------------------------------------------

FILE* TOLVSys::OpenRegular(const char* path, std::string* refusal) {
  // Without O_NONBLOCK, opening a named pipe waits for a writer that never comes; a regular
  // file reads the same either way.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) *refusal = kLinkLoop;
    return nullptr;
  }
  struct stat info {};
  const char* why = fstat(fd, &info) == 0 ? NotRegular(info) : "cannot be examined";
  FILE* file = why ? nullptr : fdopen(fd, "rb");
  if (!file) {
    if (why) *refusal = why;
    close(fd);
  }
  return file;
}

int TOLVSys::CopyFile_Sys(const char* from, const char* to) {
  struct stat info {};
  if (stat(from, &info) != 0 || NotRegular(info)) return 0;
  // Never over an existing file: a copy kept aside must not replace another one.
  const int fd = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & kModeBits);
  if (fd < 0) return 0;
  const bool ok = CopyHead(from, fd, TOLVSys::kKeepWholeFile) && fsync(fd) == 0;
  if (close(fd) != 0 || !ok) {
    std::remove(to);
    return 0;
  }
  return 1;
}

std::string TOLVSys::TempNameFor(const std::string& target) {
  return target + "." + std::to_string(getpid()) + kTempSuffix;
}

// ---------------------------------------------------------------------------------------------
// Journals
// ---------------------------------------------------------------------------------------------

int TOLVSys::AppendSynced_Sys(const char* path, const char* bytes, int n) {
  const std::string target = FinalTarget(path);
  if (target.empty()) {
    RefuseFile(path, kLinkLoop);
    return 0;
  }
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && NotRegular(old)) {
    RefuseFile(path, NotRegular(old));
    return 0;
  }
  TreatFileSizeLimitAsWriteError();
  const int fd = open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kJournalMode);
  if (fd < 0) return Failed(errno);
  const bool written = write(fd, bytes, static_cast<size_t>(n)) == n && fdatasync(fd) == 0;
  const int error = errno;
  close(fd);
  if (!written) return Failed(error);
  if (!exists) SyncFolder(FolderOf(target));
  return 1;
}

int TOLVSys::RemoveFile_Sys(const char* path) {
  struct stat info {};
  if (lstat(path, &info) != 0) return errno == ENOENT ? 1 : 0;
  if (!S_ISREG(info.st_mode)) return 0;
  return std::remove(path) == 0 ? 1 : 0;
}

// Each file is named once per run, however often the game tries it again.
void TOLVSys::RefuseFile(const std::string& path, const std::string& reason) {
  if (!RefusedFiles.insert(path + "\n" + reason).second) return;
  TOLVCore::Debuglog(TOLVCore::fstr("Refused '%s': %s", path.c_str(), reason.c_str()));
}

// ---------------------------------------------------------------------------------------------
// Where saves and screenshots go
// ---------------------------------------------------------------------------------------------

std::string TOLVSys::ReadPath_Sys(const char* baseDir, const std::string& name) {
  const std::string saved = SaveFolderPath + "/" + name;
  const std::string beside = std::string(baseDir) + "/" + name;
  if (SaveFolderPath == baseDir || FileExists(saved) || !FileExists(beside)) return saved;
  return beside;
}

// Where an install puts the executable, relative to the install prefix: given by the build.
#ifdef PLINTOR_INSTALLED_FOLDER
constexpr const char kInstalledFolder[] = PLINTOR_INSTALLED_FOLDER;
#else
constexpr const char kInstalledFolder[] = "";
#endif

bool TOLVSys::InstalledFolder(const std::string& baseDir, const std::string& installedFolder) {
  if (installedFolder.empty()) return false;
  const std::string ending = "/" + installedFolder;
  std::string folder = baseDir;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder.size() >= ending.size() &&
         folder.compare(folder.size() - ending.size(), ending.size(), ending) == 0;
}

int TOLVSys::SaveFolder_Sys(const char* baseDir) {
  if (SaveFolderBase == baseDir && !SaveFolderPath.empty()) return 0;
  SaveFolderBase = baseDir;
  const bool installed = InstalledFolder(baseDir, kInstalledFolder);
  if (!installed && access(baseDir, W_OK) == 0) {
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
  return installed ? 2 : 1;
}
