// One writer per save folder: the first copy of the game to start on a folder holds a lock file
// there for as long as it runs, and a second copy plays without writing, so it can never put
// older progress over what the first saved. The lock is the kernel's (flock), so it goes with
// the process however that ends, killed included.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "TOLVSys.h"

namespace {

constexpr const char kTempEnd[] = ".tmp";
// Every file the game keeps in its save folder ends so; nothing else there is ours to remove.
constexpr const char kSaveEnd[] = ".sav";

bool EndsWith(const std::string& text, const char* end) {
  const size_t length = std::strlen(end);
  return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

// "<name>.sav.<process id>.tmp": the temporaries the file layer makes for the game's saves.
bool IsTemporary(const std::string& name) {
  if (!EndsWith(name, kTempEnd)) return false;
  size_t digits = name.size() - (sizeof kTempEnd - 1);
  const size_t digitsEnd = digits;
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) digits--;
  if (digits == digitsEnd || digits < 2 || name[digits - 1] != '.') return false;
  return EndsWith(name.substr(0, digits - 1), kSaveEnd);
}

// Only the lock's holder writes in the folder, so any temporary there belongs to a copy that was
// killed or lost its power mid-write: the file it was to replace is whole without it.
void RemoveLeftTemporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    if (IsTemporary(entry->d_name)) std::remove((folder + "/" + entry->d_name).c_str());
  }
  closedir(dir);
}

}  // namespace

int TOLVSys::TakeWriterLock_Sys(const char* path) {
  if (WriterLockFd >= 0 && WriterLockPath == path) return 1;
  if (WriterLockFd >= 0) close(WriterLockFd);
  WriterLockFd = -1;
  const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return 1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return 0;
  }
  WriterLockFd = fd;
  WriterLockPath = path;
  RemoveLeftTemporaries(FolderOf(path));
  return 1;
}
