// Engine start-up and shutdown, the clocks and the title. Begin prints the banner and brings
// the platform layer up; Terminate releases it and reports the run time. The wall clock counts
// milliseconds from Begin in 32-bit arithmetic, so it wraps after 24 days; the pacing clock is
// monotonic and counts from process start.
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "TOLVCore.h"
#include "TOLVSys.h"

static timeval starttick = {};
static timeval curtick = {};
static clock_t GameStartTime = 0;

static constexpr int64_t kNsPerMs = 1000000;
static constexpr int64_t kNsPerSecond = 1000000000;

static timespec MonotonicNow() {
  timespec t = {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t;
}
static const timespec PaceStart = MonotonicNow();

static void CopyText(char* dst, size_t size, const char* src) {
  snprintf(dst, size, "%s", src);
}

int TOLVCore::Begin(int gameNum, const string& title) {
  // The log is read live by whoever watches the game, so every line goes out as it is written.
  setvbuf(stdout, nullptr, _IOLBF, 0);
  printf("\n-=-=-=-=-=-=-=-=-\n");
  printf("TOLVFrame - v0.95\n");
  GameStartTime = clock();
  gettimeofday(&starttick, nullptr);
  Active = 1;
  GameNum = gameNum;
  DebugMode = 1;
  PadNavigation = 1;
  F1Latch = F2Latch = F2Toggle = 0;
  CopyText(GameTitle, sizeof GameTitle, title.c_str());
  ASys.SysInit(title.c_str());
  SeedRnd();
  if (!ASys.HasWindow()) {
    fprintf(stderr, "%s cannot start: no window could be opened (is a display available?)\n",
            GameTitle);
    ASys.Close();
    return 0;
  }
  return 1;
}

int TOLVCore::Terminate() {
  ASys.Close();
  const int s = Mills() / 1000;
  printf("Runtime : %d:%02d\n", s / 60, s % 60);
  printf("Frames  : %ld drawn, %ld unchanged and left on screen\n", ASys.FramesDrawn, ASys.FramesKept);
  printf("Farewell happy gamer\n");
  printf("-=-=-=-=-=-=-=-=-\n\n");
  fflush(stdout);
  return 0;
}

int TOLVCore::Mills() {
  gettimeofday(&curtick, nullptr);
  const int64_t now = int64_t(curtick.tv_sec) * 1000 + curtick.tv_usec / 1000;
  const int64_t start = int64_t(starttick.tv_sec) * 1000 + starttick.tv_usec / 1000;
  return int32_t(uint32_t(now - start));
}

static int64_t PaceMs64() {
  const timespec now = MonotonicNow();
  const int64_t ns = (int64_t(now.tv_sec) - PaceStart.tv_sec) * kNsPerSecond +
                     (int64_t(now.tv_nsec) - PaceStart.tv_nsec);
  return ns / kNsPerMs;
}

int TOLVCore::PaceMills() { return int32_t(uint32_t(PaceMs64())); }

// Deadlines are compared by their distance, which stays right when the 32-bit count wraps (after
// 24.8 days).
void TOLVCore::RestUntil(int paceMs) {
  const int64_t nowMs = PaceMs64();
  const int32_t left = int32_t(uint32_t(paceMs) - uint32_t(nowMs));
  if (left <= 0) return;
  const int64_t ns = (nowMs + left) * kNsPerMs + PaceStart.tv_nsec;
  timespec wake = {};
  wake.tv_sec = PaceStart.tv_sec + time_t(ns / kNsPerSecond);
  wake.tv_nsec = long(ns % kNsPerSecond);
  // A signal wakes the sleep early; the loop then simply finds nothing due and sleeps again.
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
}

int TOLVCore::StartTick() { return int(GameStartTime); }

void TOLVCore::RestartTick() { GameStartTime = clock(); }

void TOLVCore::Rest(int ms) {
  if (ms > 0) usleep(useconds_t(ms) * 1000);
}

void TOLVCore::SetTitle(const string& title) {
  CopyText(GameTitle, sizeof GameTitle, title.c_str());
  Rescramble();
}

string TOLVCore::GetTitle() const { return GameTitle; }

void TOLVCore::FlipFullscreen() { ASys.FlipFull(); }

string TOLVCore::RunningProgramPath(const char* programPath, const char* selfLink) {
  // Only a whole target is used: a cut one would name some other folder.
  char realPath[kBaseDirSize];
  const ssize_t length = readlink(selfLink, realPath, sizeof realPath);
  if (length > 0 && size_t(length) < sizeof realPath) return string(realPath, size_t(length));
  return programPath;
}

void TOLVCore::SetBaseDir(const char* programPath) {
  const char* slash = strrchr(programPath, '/');
  const char* backslash = strrchr(programPath, '\\');
  const char* cut = slash > backslash ? slash : backslash;
  if (!cut) {
    CopyText(BaseDir, sizeof BaseDir, ".");
    return;
  }
  // A directory part longer than the buffer is cut short rather than written past its end.
  const size_t length = size_t(cut - programPath);
  const size_t kept = length < sizeof BaseDir - 1 ? length : sizeof BaseDir - 1;
  memcpy(BaseDir, programPath, kept);
  BaseDir[kept] = 0;
}
