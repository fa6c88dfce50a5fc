// The game-facing file layer: one binary file at a time, named relative to the save folder,
// with every call forwarding to the platform layer. The calls do nothing while no file is open,
// and reads then give 0 or an empty text.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "TOLVCore.h"
#include "TOLVSys.h"

static constexpr int kLineCapacity = 1024;

// Counts every reported failure: failed opens, closes and appends, plus commits the platform layer
// says failed.
int TOLVCore::WriteFailures = 0;

static void ReportWriteFailure() {
  printf("Error Writing File\n");
  TOLVCore::WriteFailures += 1;
}

static void ReportFailedCommits() {
  // TakeFailedCommits_Sys gives the commits that failed since it was last asked, and each is
  // reported and counted once.
  for (int failed = ASys.TakeFailedCommits_Sys(); failed > 0; failed--) ReportWriteFailure();
}

string TOLVCore::WriteFailureReason() {
  const int error = ASys.FileErrno;
  // An errno of 0 has no message of its own, so it reads as "unknown reason".
  return error == 0 ? string("unknown reason") : string(strerror(error));
}

string TOLVCore::SaveFolder() {
  // A nonzero result means BaseDir is not where saves go: 2 for an installed copy, any other
  // nonzero for a folder that cannot be written. The note is logged on every call that falls back.
  const int fallback = ASys.SaveFolder_Sys(BaseDir);
  if (fallback) {
    const char* why = fallback == 2 ? "is an installed copy" : "cannot be written to";
    Debuglog(fstr("'%s' %s: saves and screenshots go to '%s'", BaseDir, why,
                  ASys.SaveFolderPath.c_str()));
  }
  return ASys.SaveFolderPath;
}

static string SavePath(TOLVCore& core, const string& name) { return core.SaveFolder() + "/" + name; }

int TOLVCore::WriteFile(const string& name) { return WriteFile(name, TOLVSys::kKeepWholeFile); }

// Both opens may first wait for a commit of the same file, so they report failures after.
int TOLVCore::WriteFile(const string& name, long keepBytes) {
  const string path = SavePath(*this, name);
  const int opened = ASys.WriteFile_Sys(path.c_str(), keepBytes);
  ReportFailedCommits();
  if (!opened) ReportWriteFailure();
  return opened;
}

int TOLVCore::ReadFile(const string& name) {
  // Settles the save folder first: where a file is read from depends on it.
  const string saved = SavePath(*this, name);
  // ReadPath_Sys may give a path under BaseDir while the file has not yet been saved to the save
  // folder.
  const string path = ASys.ReadPath_Sys(BaseDir, name);
  if (path != saved) {
    Debuglog(fstr("Reading '%s' from '%s' until it is saved", name.c_str(), BaseDir));
  }
  const int opened = ASys.ReadFile_Sys(path.c_str());
  ReportFailedCommits();
  // A failed read is printed but not added to WriteFailures.
  if (!opened) printf("Error Reading File\n");
  return opened;
}

int TOLVCore::FileBusy(const string& name, int wait) {
  const string path = SavePath(*this, name);
  const int busy = ASys.FileBusy_Sys(path.c_str(), wait);
  ReportFailedCommits();
  return busy;
}

// Two copies in the same second get a number after the time.
static constexpr int kCopyNamesPerSecond = 100;

string TOLVCore::KeepDatedCopy(const string& name) {
  const string from = ASys.ReadPath_Sys(BaseDir, name);
  // Waits for a pending commit of the source, so the copy holds what was last written.
  ASys.FileBusy_Sys(from.c_str(), 1);
  const string stamp = name + "." + DateTime_fileb();
  // Tries name.stamp, then name.stamp-2 up to -100. It stops at the first copy that succeeds, or
  // at a failure where the target name is not already taken. It returns "" if no copy is made.
  for (int n = 1; n <= kCopyNamesPerSecond; n++) {
    const string copy = n == 1 ? stamp : stamp + "-" + std::to_string(n);
    const string to = SavePath(*this, copy);
    if (ASys.CopyFile_Sys(from.c_str(), to.c_str())) return copy;
    // Only a name already taken is worth another try.
    if (access(to.c_str(), F_OK) != 0) break;
  }
  return "";
}

void TOLVCore::CloseFile() {
  if (!ASys.CloseFile_Sys()) ReportWriteFailure();
}

int TOLVCore::AppendInts(const string& name, const int* v, int n) {
  string bytes;
  for (int i = 0; i < n; i++) {
    const uint32_t u = static_cast<uint32_t>(v[i]);
    // Little-endian: 258 gives bytes 2, 1, 0, 0, and -1 becomes 255 four times through the
    // unsigned cast.
    for (int b = 0; b < 4; b++) bytes += static_cast<char>((u >> (8 * b)) & 255);
  }
  const string path = SavePath(*this, name);
  const int done = ASys.AppendSynced_Sys(path.c_str(), bytes.data(), int(bytes.size()));
  if (!done) ReportWriteFailure();
  return done;
}

static constexpr long kMebibyte = 1L << 20;

int TOLVCore::ReadWholeFile(const string& path, string& text, long maxBytes, string& why) {
  text.clear();
  FILE* file = TOLVSys::OpenRegular(path.c_str(), &why);
  if (!file) {
    // OpenRegular may give its own reason; only when it leaves none does the errno text stand.
    if (why.empty()) why = strerror(errno);
    return 0;
  }
  // Measured by seeking to the end; a failed seek counts as -1.
  const long size = (std::fseek(file, 0, SEEK_END) == 0) ? std::ftell(file) : -1;
  if (size < 0 || size > maxBytes) {
    std::fclose(file);
    why = size < 0 ? string("cannot be measured")
                   : fstr("%.1f MiB, more than the %li MiB a file may hold", double(size) / kMebibyte,
                          maxBytes / kMebibyte);
    return 0;
  }
  std::rewind(file);
  text.resize(size_t(size));
  const size_t got = std::fread(&text[0], 1, text.size(), file);
  std::fclose(file);
  // A short read still returns 1, with the text cut to the bytes actually read.
  text.resize(got);
  return 1;
}

int TOLVCore::RemoveFile(const string& name) {
  return TOLVSys::RemoveFile_Sys(SavePath(*this, name).c_str());
}

int TOLVCore::TakeWriterLock(const string& name) {
  return ASys.TakeWriterLock_Sys(SavePath(*this, name).c_str());
}

void TOLVCore::WriteInt(int v) { ASys.WriteInt_Sys(v); }

void TOLVCore::WriteByte(char c) { ASys.WriteBytes_Sys(&c, 1); }

void TOLVCore::WriteBytes(const char* p, int n) { ASys.WriteBytes_Sys(p, n); }

// The same as WriteLine, so a newline is added.
void TOLVCore::WriteString(const string& s) { WriteLine(s); }

void TOLVCore::WriteLine(const string& s) {
  const string line = s + "\n";
  ASys.WriteBytes_Sys(line.data(), static_cast<int>(line.size()));
}

void TOLVCore::BulkClear() { ASys.BulkClear_Sys(); }

void TOLVCore::BulkInt(int v) { ASys.BulkInt_Sys(v); }

void TOLVCore::BulkWrite() { ASys.BulkWrite_Sys(); }

int TOLVCore::ReadInt() { return ASys.ReadInt_Sys(); }

int TOLVCore::ReadByte() { return ASys.ReadByte_Sys(); }

char* TOLVCore::ReadString() {
  char line[kLineCapacity];
  ASys.ReadLine_Sys(line, kLineCapacity);
  // The copy lives in a rotating fstr slot, so the pointer holds only until later formatting calls
  // reuse that slot.
  return fstr("%s", line);
}

string TOLVCore::ReadLine() {
  char line[kLineCapacity];
  ASys.ReadLine_Sys(line, kLineCapacity);
  // Returns its own copy, unlike ReadString.
  return line;
}

int TOLVCore::FilePos() { return ASys.FilePos_Sys(); }

long TOLVCore::FileSize() { return ASys.FileSize_Sys(); }

void TOLVCore::FileSeek(int pos) { ASys.FileSeek_Sys(pos); }
