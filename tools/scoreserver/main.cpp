// plintor2-scoreserver: the online score table of Plintor 2 as a small HTTP/1.1 server.
// The command line, the listening socket and the stop signals; the event loop serves the
// clients (score_server.cpp) and the store keeps the scores (score_store.cpp).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "score_server.h"
#include "score_store.h"

namespace {

constexpr int kDefaultPort = 80;
constexpr const char kDefaultAddress[] = "0.0.0.0";
constexpr const char kDefaultDatabase[] = "plintor2_scores.sqlite";
constexpr long kMostDeadlineSeconds = 3600;
constexpr long long kMillisecondsPerSecond = 1000;
constexpr long kMostClients = 1000000;
// Descriptors kept for the listener, the event poll, the database and its journal files.
constexpr rlim_t kReservedDescriptors = 16;

volatile std::sig_atomic_t StopRequested = 0;

void OnStopSignal(int) { StopRequested = 1; }

void PrintUsage(FILE* to) {
  const ServerLimits defaults;
  std::fprintf(
      to,
      "Usage: plintor2-scoreserver [-p PORT] [-b ADDRESS] [-d DATABASE] [-t SECONDS] [-c COUNT]\n"
      "                            [-n COUNT]\n"
      "Serves the Plintor 2 online score table over HTTP/1.1:\n"
      "  GET /Scores.php?Game=0576&Score=<escaped, scrambled score record>\n"
      "stores each player's best progress and name, and answers with the framed table of\n"
      "the five best players. Malformed, foreign or implausible requests get an error reply\n"
      "and change nothing. Many clients are served at once.\n"
      "  -p PORT      TCP port to listen on (default %d; ports below 1024 need root or\n"
      "               CAP_NET_BIND_SERVICE; 0 picks a free port)\n"
      "  -b ADDRESS   IPv4 address to listen on (default %s, every interface)\n"
      "  -d DATABASE  SQLite file of the scores, created when missing (default %s)\n"
      "  -t SECONDS   time a client has from connecting to the end of the exchange, its\n"
      "               reply included (default %lld)\n"
      "  -c COUNT     clients open at once; past it the one idle longest is closed\n"
      "               (default %zu, fewer if the descriptor limit is lower)\n"
      "  -n COUNT     stop after answering COUNT requests (default: until SIGINT or SIGTERM)\n"
      "  -h           show this text\n"
      "Once listening it prints \"listening on ADDRESS:PORT\" on standard output.\n",
      kDefaultPort, kDefaultAddress, kDefaultDatabase, defaults.DeadlineMs / kMillisecondsPerSecond,
      defaults.MaxConnections);
}

struct Options {
  int Port = kDefaultPort;
  std::string Address = kDefaultAddress;
  std::string Database = kDefaultDatabase;
  long Count = 0;
  ServerLimits Limits;
};

bool ReadWholeNumber(const char* text, long low, long high, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

// The numeric flags: their range and what they set.
bool SetNumber(const std::string& flag, const char* value, Options& options) {
  long number = 0;
  if (flag == "-p" && ReadWholeNumber(value, 0, 65535, number)) {
    options.Port = static_cast<int>(number);
  } else if (flag == "-n" && ReadWholeNumber(value, 1, 1000000000L, number)) {
    options.Count = number;
  } else if (flag == "-t" && ReadWholeNumber(value, 1, kMostDeadlineSeconds, number)) {
    options.Limits.DeadlineMs = number * kMillisecondsPerSecond;
  } else if (flag == "-c" && ReadWholeNumber(value, 1, kMostClients, number)) {
    options.Limits.MaxConnections = static_cast<size_t>(number);
  } else {
    std::fprintf(stderr, "plintor2-scoreserver: bad value '%s' for %s\n", value, flag.c_str());
    return false;
  }
  return true;
}

// Returns 0 to go on, or the exit status to stop with.
int ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; i++) {
    const std::string flag = argv[i];
    if (flag == "-h" || flag == "--help") {
      PrintUsage(stdout);
      return -1;
    }
    const bool known = flag == "-p" || flag == "-b" || flag == "-d" || flag == "-t" ||
                       flag == "-c" || flag == "-n";
    if (i + 1 >= argc || !known) {
      PrintUsage(stderr);
      return 2;
    }
    const char* value = argv[++i];
    if (flag == "-b") {
      options.Address = value;
    } else if (flag == "-d") {
      options.Database = value;
    } else if (!SetNumber(flag, value, options)) {
      return 2;
    }
  }
  return 0;
}

// Every open client holds a descriptor: take what the hard limit allows, and never promise
// more clients than there are descriptors for.
void FitClientsToDescriptors(ServerLimits& limits) {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return;
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  getrlimit(RLIMIT_NOFILE, &files);
  if (files.rlim_cur == RLIM_INFINITY || files.rlim_cur <= kReservedDescriptors) return;
  const rlim_t room = files.rlim_cur - kReservedDescriptors;
  if (limits.MaxConnections > room) {
    limits.MaxConnections = static_cast<size_t>(room);
    std::fprintf(stderr, "plintor2-scoreserver: serving at most %zu clients at once\n",
                 limits.MaxConnections);
  }
}

int OpenListener(const Options& options) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(options.Port));
  if (inet_pton(AF_INET, options.Address.c_str(), &address.sin_addr) != 1) {
    std::fprintf(stderr, "plintor2-scoreserver: bad address '%s'\n", options.Address.c_str());
    return -1;
  }
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener < 0) return -1;
  const int yes = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, SOMAXCONN) != 0) {
    std::fprintf(stderr, "plintor2-scoreserver: cannot listen on %s:%d: %s\n",
                 options.Address.c_str(), options.Port, std::strerror(errno));
    close(listener);
    return -1;
  }
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::printf("listening on %s:%d\n", options.Address.c_str(), ntohs(address.sin_port));
  std::fflush(stdout);
  return listener;
}

// The stop signals stay blocked except while the loop waits; the returned mask lets them in.
sigset_t CatchStopSignals() {
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigaction(SIGINT, &stop, nullptr);
  sigaction(SIGTERM, &stop, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigset_t waitMask;
  sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
  sigdelset(&waitMask, SIGINT);
  sigdelset(&waitMask, SIGTERM);
  return waitMask;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const int status = ParseOptions(argc, argv, options);
  if (status != 0) return status < 0 ? 0 : status;

  ScoreStore store;
  std::string error;
  if (!store.Open(options.Database, error)) {
    std::fprintf(stderr, "plintor2-scoreserver: cannot open '%s': %s\n", options.Database.c_str(),
                 error.c_str());
    return 1;
  }
  FitClientsToDescriptors(options.Limits);
  const sigset_t waitMask = CatchStopSignals();
  const int listener = OpenListener(options);
  if (listener < 0) return 1;
  bool served = false;
  {
    ScoreServer server(listener, store, options.Limits);
    served = server.Run(StopRequested, options.Count, waitMask);
  }
  close(listener);
  if (!served) std::fprintf(stderr, "plintor2-scoreserver: the event loop failed\n");
  return served ? 0 : 1;
}
