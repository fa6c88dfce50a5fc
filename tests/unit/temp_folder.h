// A fresh folder under the system's temporary folder for one test, removed with everything in
// it when the test ends, so no test writes into the source tree or depends on where it runs;
// and environment variables set for one test only.
#pragma once

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

class TempFolder {
public:
  TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/plintor2-test-XXXXXX";
    Path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    if (!Path.empty()) {
      nftw(
          Path.c_str(), [](const char* p, const struct stat*, int, FTW*) { return remove(p); }, 16,
          FTW_DEPTH | FTW_PHYS);
    }
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string operator/(const std::string& name) const { return Path + "/" + name; }

  std::string Path;
};

// Sets (or, with nullptr, removes) an environment variable for one test and puts it back after.
class ScopedVariable {
public:
  ScopedVariable(const char* name, const char* value) : Name(name) {
    const char* old = std::getenv(name);
    WasSet = old != nullptr;
    if (old) Old = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (WasSet) {
      setenv(Name.c_str(), Old.c_str(), 1);
    } else {
      unsetenv(Name.c_str());
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
  std::string Name, Old;
  bool WasSet = false;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
