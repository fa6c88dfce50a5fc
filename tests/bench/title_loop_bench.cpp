// The floor for the game's CPU on a still screen and an animated one: a bare loop that draws the
// screen's frames with the engine's renderer every 16 ms and does nothing else (no update, no
// input, no music), sleeping on the monotonic clock in between, beside the game's own loop on the
// same screen. The still screen is the title; the animated one the credits roll, whose frames the
// bare loop replays as the game drew them. Each reports CPU seconds per second of the whole
// process and of its main thread (the figures tests/bench/title_cpu.sh and idle_cost.sh set beside
// the real game's), and the share of frame intervals over 1.25 times their median.
// Needs a display and the built data folder: PLINTOR_BUILD=<build dir> xvfb-run -a ./title_loop_bench
// (PLINTOR_SECONDS sets how long the loop runs; 10 by default).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
#include <sys/syscall.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "MyGame.h"
#include "TOLVSys.h"

namespace {

constexpr long kFrameNs = 16 * 1000000L;

// utime + stime of a /proc stat file, in seconds.
double CpuSeconds(const std::string& statPath) {
  std::ifstream in(statPath);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  unsigned long utime = 0, stime = 0;
  // Fields after the name: state is field 3; utime and stime are fields 14 and 15.
  sscanf(text.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Runs the loader and a few title frames, leaving the title's frame in the renderer's list.
bool StartAtTitle() {
  static bool started = false;
  if (started) return true;
  const char* build = getenv("PLINTOR_BUILD");
  if (!getenv("DISPLAY") || !build) return false;
  setenv("ALSOFT_DRIVERS", "null", 1);
  MyGame& game = ThisGame;
  snprintf(game.BaseDir, sizeof game.BaseDir, "%s", build);
  if (!game.Begin(MyGame::kGameNumber, "Title loop bench")) return false;
  // A bare loop draws every frame, as a game that keeps no track of what is on screen does.
  ASys.DrawUnchangedFrames = 1;
  game.DebugMode = 0;
  game.ScoreSyncPending = -1;  // no score exchange
  game.LoadTo = 1;
  for (int i = 0; i < 1000 && game.LoadTo >= 1; ++i) game.Update();
  for (int i = 0; i < 60; ++i) {
    game.Update();
    game.Render();
  }
  started = game.LoadTo == 0;
  return started;
}

// The share of intervals longer than 1.25 times their median: frames that came late.
double LateShare(std::vector<double> intervals) {
  if (intervals.empty()) return 0;
  std::vector<double> sorted = intervals;
  std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const long late = std::count_if(intervals.begin(), intervals.end(), [&](double i) { return i > 1.25 * median; });
  return double(late) / double(intervals.size());
}

double NowSeconds() {
  timespec t = {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Frames of the credits roll as the game handed them to the renderer, replayed by the bare loop.
constexpr int kRecordedFrames = 240;
std::vector<std::vector<double>> CreditsFrames;

// Opens the credits roll from the title and records its frames.
bool StartCredits() {
  if (!StartAtTitle()) return false;
  if (!CreditsFrames.empty()) return true;
  ThisGame.SubScreen = MyGame::kCreditsScreen;
  ThisGame.LockKeys();
  for (int f = 0; f < kRecordedFrames; ++f) {
    ThisGame.Update();
    const double* first = &DrawR[0][0];
    CreditsFrames.emplace_back(first, first + size_t(DrawToRT) * TOLVSys::kRecordSlots);
  }
  return true;
}

// Puts recorded frame f in the renderer's list, as a hand-over would.
void ReplayFrame(int f) {
  const std::vector<double>& frame = CreditsFrames[size_t(f) % CreditsFrames.size()];
  std::copy(frame.begin(), frame.end(), &DrawR[0][0]);
  DrawToRT = int(frame.size() / TOLVSys::kRecordSlots);
  ASys.ListChanged = 1;
}

void BareLoop(benchmark::State& state, bool animated) {
  if (!(animated ? StartCredits() : StartAtTitle())) {
    state.SkipWithError("needs DISPLAY and PLINTOR_BUILD (the build folder with Data/576)");
    return;
  }
  ASys.DrawUnchangedFrames = 1;
  const char* secondsText = getenv("PLINTOR_SECONDS");
  const int seconds = secondsText ? atoi(secondsText) : 10;
  const int frames = seconds * 1000 / 16;
  const std::string process = "/proc/self/stat";
  const std::string mainThread = "/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/stat";
  for (auto _ : state) {
    const double p0 = CpuSeconds(process), t0 = CpuSeconds(mainThread);
    timespec start = {}, deadline = {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    deadline = start;
    std::vector<double> intervals;
    double last = NowSeconds();
    for (int f = 0; f < frames; ++f) {
      if (animated) ReplayFrame(f);
      ThisGame.Render();
      const double now = NowSeconds();
      intervals.push_back(now - last);
      last = now;
      deadline.tv_nsec += kFrameNs;
      if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        deadline.tv_sec += 1;
      }
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    }
    timespec end = {};
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double elapsed = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    state.SetIterationTime(elapsed);
    state.counters["fps"] = frames / elapsed;
    state.counters["process_cpu_per_s"] = (CpuSeconds(process) - p0) / elapsed;
    state.counters["main_cpu_per_s"] = (CpuSeconds(mainThread) - t0) / elapsed;
    state.counters["drawn_per_s"] = frames / elapsed;
    state.counters["late_share"] = LateShare(intervals);
  }
}

// The game's own loop on the same screen, in the same process after the bare loop: the intervals
// between its updates, and whether it draws.
void GameLoop(benchmark::State& state, bool animated) {
  if (!(animated ? StartCredits() : StartAtTitle())) {
    state.SkipWithError("needs DISPLAY and PLINTOR_BUILD (the build folder with Data/576)");
    return;
  }
  ASys.DrawUnchangedFrames = 0;
  ThisGame.Active = 1;
  const char* secondsText = getenv("PLINTOR_SECONDS");
  const double seconds = secondsText ? atof(secondsText) : 10;
  const std::string process = "/proc/self/stat";
  const std::string mainThread = "/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/stat";
  for (auto _ : state) {
    const double p0 = CpuSeconds(process), t0 = CpuSeconds(mainThread), start = NowSeconds();
    const long drawn = ASys.FramesDrawn;
    std::vector<double> intervals;
    double last = start;
    int tick = ThisGame.ThisTick;
    while (NowSeconds() - start < seconds) {
      ThisGame.KeepAlive();
      if (ThisGame.ThisTick == tick) continue;
      tick = ThisGame.ThisTick;
      const double now = NowSeconds();
      intervals.push_back(now - last);
      last = now;
    }
    const double elapsed = NowSeconds() - start;
    state.SetIterationTime(elapsed);
    state.counters["fps"] = double(intervals.size()) / elapsed;
    state.counters["drawn_per_s"] = double(ASys.FramesDrawn - drawn) / elapsed;
    state.counters["process_cpu_per_s"] = (CpuSeconds(process) - p0) / elapsed;
    state.counters["main_cpu_per_s"] = (CpuSeconds(mainThread) - t0) / elapsed;
    state.counters["late_share"] = LateShare(intervals);
  }
}

void BM_BareTitleLoop(benchmark::State& state) { BareLoop(state, false); }
void BM_GameTitleLoop(benchmark::State& state) { GameLoop(state, false); }
void BM_BareCreditsLoop(benchmark::State& state) { BareLoop(state, true); }
void BM_GameCreditsLoop(benchmark::State& state) { GameLoop(state, true); }
// In this order: the credits roll is opened from the title.
BENCHMARK(BM_BareTitleLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_GameTitleLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_BareCreditsLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_GameCreditsLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
