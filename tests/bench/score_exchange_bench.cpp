// The longest update while a silent score server holds the exchange: the title's first frame
// starts it against a server that accepts and never answers, and updates run on a frame apart
// until the exchange ends at its deadline (7 seconds, as in the game).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "../unit/headless_devices.h"
#include "../unit/temp_folder.h"
#include "MyGame.h"
#include "TOLVSys.h"

namespace {

constexpr useconds_t kFrameUs = 16000;

// A loopback port whose connections are taken by the kernel and never answered.
int SilentServer(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

void BM_UpdatesDuringASilentExchange(benchmark::State& state) {
  int port = 0;
  const int server = SilentServer(port);
  if (server < 0) {
    state.SkipWithError("no loopback port");
    return;
  }
  TempFolder dir;
  MyGame& game = ThisGame;
  UseHeadlessDevices();
  snprintf(game.BaseDir, sizeof game.BaseDir, "%s", dir.Path.c_str());
  MyGame::ScoreHost = "127.0.0.1";
  NETWORK_PORT = port;
  game.ScreenW = 800;
  game.ScreenH = 600;
  game.LoadTo = 0;
  game.ScoreTables = 1;
  double longest = 0;
  int updates = 0;
  for (auto _ : state) {
    CanConnect = 1;
    game.ScoreSyncPending = 0;
    do {
      const auto start = std::chrono::steady_clock::now();
      game.Update();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count());
      updates++;
      usleep(kFrameUs);
    } while (game.ScoreExchangeRunning == 1);
  }
  state.counters["longest_update_ms"] = longest;
  state.counters["updates"] = updates;
  close(server);
}
BENCHMARK(BM_UpdatesDuringASilentExchange)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
