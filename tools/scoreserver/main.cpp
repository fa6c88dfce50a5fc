// plintor2-scoreserver: the online score table of Plintor 2 as a small HTTP/1.1 server.
// The command line, the operator's commands, the listening socket and the stop signals; the
// event loop serves the clients (score_server.cpp) and the store keeps the scores.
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
#include <ctime>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "identity.h"
#include "play_bound.h"
#include "score_server.h"
#include "score_store.h"
#include "stage_certificates.h"

namespace {

constexpr int kDefaultPort = 80;
constexpr const char kDefaultAddress[] = "0.0.0.0";
constexpr const char kDefaultDatabase[] = "plintor2_scores.sqlite";
// Upper bound for -t: 3600 seconds, which becomes 3,600,000 ms in ServerLimits::DeadlineMs.
constexpr long kMostDeadlineSeconds = 3600;
constexpr long long kMillisecondsPerSecond = 1000;
// Upper bound for -c. FitClientsToDescriptors may still lower the value given.
constexpr long kMostClients = 1000000;
// Shared upper bound for -r and -i. Both accept 0, which the usage text calls no limit.
constexpr long kMostPerAddress = 1000000;
constexpr int kRisersShown = 20;
constexpr double kSecondsPerHour = 3600;
// Descriptors kept for the listener, the event poll, the database and its journal files.
constexpr rlim_t kReservedDescriptors = 16;

// Written only by OnStopSignal and handed to ScoreServer::Run, which reads it. It is volatile
// sig_atomic_t so that a write made inside the handler is seen outside it.
volatile std::sig_atomic_t StopRequested = 0;

void OnStopSignal(int) { StopRequested = 1; }

void PrintUsage(FILE* to) {
  // The defaults printed come from a default-built ServerLimits, so the help text follows whatever
  // the server really starts with.
  const ServerLimits defaults;
  std::fprintf(
      to,
      "Usage: plintor2-scoreserver [-p PORT] [-b ADDRESS] [-d DATABASE | -P CONNECTION]\n"
      "                            [-t SECONDS] [-c COUNT] [-n COUNT] [-r COUNT] [-i COUNT]\n"
      "                            [-f ADDRESSES]\n"
      "       plintor2-scoreserver [-d DATABASE | -P CONNECTION] --risers | --actions\n"
      "       plintor2-scoreserver -d DATABASE --backup FILE\n"
      "       plintor2-scoreserver [-d DATABASE | -P CONNECTION] --remove|--restore USER_ID\n"
      "Serves the Plintor 2 online score table over HTTP/1.1:\n"
      "  GET /Scores.php?Game=0576&Score=<escaped, scrambled score record>\n"
      "stores each player's best progress and name, and answers with the framed table of\n"
      "the five best players. Malformed, foreign or implausible requests (progress faster\n"
      "than play, identities no game makes) get an error reply and change nothing. Also\n"
      "serves the table as a web page (GET / or /scores?name=PREFIX) and GET /health.\n"
      "  -p PORT      TCP port to listen on (default %d; ports below 1024 need root or\n"
      "               CAP_NET_BIND_SERVICE; 0 picks a free port)\n"
      "  -b ADDRESS   IPv4 address to listen on (default %s, every interface)\n"
      "  -d DATABASE  SQLite file of the scores, created when missing (default %s)\n"
      "  -P CONNECTION  keep the scores in PostgreSQL instead, e.g. \"postgresql://scores@db/\n"
      "               scores\" or \"host=db dbname=scores\"; any number of servers may share it\n"
      "  -t SECONDS   time a client has from connecting to the end of the exchange, its\n"
      "               reply included (default %lld)\n"
      "  -c COUNT     clients open at once; past it the one idle longest is closed\n"
      "               (default %zu, fewer if the descriptor limit is lower)\n"
      "  -n COUNT     stop after answering COUNT requests (default: until SIGINT or SIGTERM)\n"
      "  -r COUNT     requests per client address a minute (default %d; 0: no limit)\n"
      "  -i COUNT     new identities per client address a day (default %d; 0: no limit)\n"
      "  -f ADDRESSES behind load balancers at these IPv4 addresses (comma-separated): for a\n"
      "               request from one of them the client is the last X-Forwarded-For entry\n"
      "               that is not one of them\n"
      "  --risers     list the players who rose fastest (progress per hour since their first\n"
      "               contact), to find cheats\n"
      "  --remove USER_ID, --restore USER_ID  take a player off the table (their records are\n"
      "               refused from then on) or put them back; each action is logged\n"
      "  --actions    list the operator's actions so far\n"
      "  --backup FILE  write a consistent copy of the SQLite store to the new FILE while\n"
      "               the server runs\n"
      "  -h           show this text\n"
      "Once listening it prints \"listening on ADDRESS:PORT\" on standard output.\n",
      kDefaultPort, kDefaultAddress, kDefaultDatabase, defaults.DeadlineMs / kMillisecondsPerSecond,
      defaults.MaxConnections, defaults.PerAddress.RequestsPerWindow,
      defaults.PerAddress.NewIdentitiesPerWindow);
}

struct Options {
  int Port = kDefaultPort;
  std::string Address = kDefaultAddress;
  std::string Database = kDefaultDatabase;
  std::string Postgres;
  std::string Command;  // an operator's command, run instead of serving
  std::string CommandUser;  // the user ID, or the backup's file
  // Stays 0 when -n is not given, because SetNumber takes only 1 and above for -n.
  long Count = 0;
  ServerLimits Limits;
};

// errno is cleared first so that an ERANGE from strtol is caught. The whole text must be used and
// must not be empty: "12x" fails on *end, "" fails on end == text. `value` is written even when
// the answer is false.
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
  } else if (flag == "-r" && ReadWholeNumber(value, 0, kMostPerAddress, number)) {
    options.Limits.PerAddress.RequestsPerWindow = static_cast<int>(number);
  } else if (flag == "-i" && ReadWholeNumber(value, 0, kMostPerAddress, number)) {
    options.Limits.PerAddress.NewIdentitiesPerWindow = static_cast<int>(number);
  } else {
    std::fprintf(stderr, "plintor2-scoreserver: bad value '%s' for %s\n", value, flag.c_str());
    return false;
  }
  return true;
}

// A comma-separated list of IPv4 addresses, each checked.
bool ReadAddresses(const std::string& list, std::vector<std::string>& addresses) {
  size_t start = 0;
  // The loop runs while start <= size, so the piece after a last comma is still read. An empty
  // list, or "a,", therefore yields an empty address, which inet_pton rejects.
  while (start <= list.size()) {
    const size_t comma = std::min(list.find(',', start), list.size());
    const std::string address = list.substr(start, comma - start);
    in_addr parsed{};
    if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) {
      std::fprintf(stderr, "plintor2-scoreserver: bad proxy address '%s'\n", address.c_str());
      return false;
    }
    // Addresses are appended, so several -f flags add to one list.
    addresses.push_back(address);
    start = comma + 1;
  }
  return true;
}

// Returns 0 to go on, or the exit status to stop with.
int ParseOptions(int argc, char** argv, Options& options) {
  // Flags are applied in order, so a later one overrides an earlier one, including the command:
  // "--risers --remove X" runs --remove.
  for (int i = 1; i < argc; i++) {
    const std::string flag = argv[i];
    if (flag == "-h" || flag == "--help") {
      PrintUsage(stdout);
      // -1 means stop with success. main turns it into exit status 0.
      return -1;
    }
    if (flag == "--risers" || flag == "--actions") {
      options.Command = flag;
      continue;
    }
    const bool known = flag == "-p" || flag == "-b" || flag == "-d" || flag == "-t" ||
                       flag == "-c" || flag == "-n" || flag == "-r" || flag == "-i" ||
                       flag == "-P" || flag == "-f" || flag == "--remove" ||
                       flag == "--restore" || flag == "--backup";
    // Covers a value flag given last with nothing after it, as well as any unknown flag. Both
    // print the usage and exit with 2.
    if (i + 1 >= argc || !known) {
      PrintUsage(stderr);
      return 2;
    }
    // The value is consumed here, so the loop's i++ moves on to the next flag.
    const char* value = argv[++i];
    if (flag == "-b") {
      options.Address = value;
    } else if (flag == "-d") {
      options.Database = value;
    } else if (flag == "-P") {
      options.Postgres = value;
    } else if (flag == "-f") {
      if (!ReadAddresses(value, options.Limits.TrustedProxies)) return 2;
    } else if (flag == "--remove" || flag == "--restore" || flag == "--backup") {
      options.Command = flag;
      options.CommandUser = value;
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
  // The soft limit is raised to the hard one. If setrlimit fails, the getrlimit after it reports
  // the soft limit still in force, so the cap below matches what the process really has.
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  getrlimit(RLIMIT_NOFILE, &files);
  // An unlimited soft limit, or one of 16 descriptors or fewer, leaves MaxConnections unchanged.
  if (files.rlim_cur == RLIM_INFINITY || files.rlim_cur <= kReservedDescriptors) return;
  // For example, a soft limit of 1024 leaves room for 1008 clients. A larger -c or default is cut
  // to 1008, and a message says so.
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
  // Non-blocking so the event loop never stalls on accept. Close-on-exec so the socket is not
  // inherited by any program the process starts.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener < 0) return -1;
  const int yes = 1;
  // Allows binding the port again on restart while connections from the previous run are still
  // closing.
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, SOMAXCONN) != 0) {
    std::fprintf(stderr, "plintor2-scoreserver: cannot listen on %s:%d: %s\n",
                 options.Address.c_str(), options.Port, std::strerror(errno));
    close(listener);
    return -1;
  }
  socklen_t length = sizeof address;
  // Reads back the port actually bound, so "-p 0" prints the free port the kernel picked rather
  // than 0.
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::printf("listening on %s:%d\n", options.Address.c_str(), ntohs(address.sin_port));
  // The line is printed and flushed only after listen succeeds. A process reading standard output
  // through a pipe may connect as soon as it sees the line.
  std::fflush(stdout);
  return listener;
}

// The stop signals stay blocked except while the loop waits; the returned mask lets them in.
sigset_t CatchStopSignals() {
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigaction(SIGINT, &stop, nullptr);
  sigaction(SIGTERM, &stop, nullptr);
  // A client that hangs up mid-reply makes a write fail with EPIPE instead of ending the server.
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigset_t waitMask;
  // The old mask is saved into waitMask while the stop signals are blocked. A signal that arrives
  // between the loop checking StopRequested and starting its wait stays pending until the wait,
  // instead of being lost.
  sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
  // Removing the two signals from the saved mask gives the mask that lets them in during the wait.
  sigdelset(&waitMask, SIGINT);
  sigdelset(&waitMask, SIGTERM);
  return waitMask;
}

std::string Stamp(long long seconds) {
  const time_t at = static_cast<time_t>(seconds);
  tm parts{};
  // Times are shown in UTC; the text fits easily in 32 bytes.
  gmtime_r(&at, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

// The operator's commands: each prints what it found or did; removing and restoring are also
// logged with the data and on standard error, which the service's journal keeps.
int RunCommand(const Options& options, ScoreStore& store) {
  const long long now = std::time(nullptr);
  if (options.Command == "--risers") {
    std::printf("%-18s %-12s %8s %10s  %s\n", "USER_ID", "NAME", "PROGRESS", "PER_HOUR",
                "FIRST_SEEN");
    for (const RankedPlayer& p : store.FastestRisers(kRisersShown)) {
      // A player whose reached time is not after their first contact is counted as taking 1
      // second, which avoids dividing by zero. For example, progress 10 reached 7200 s after first
      // contact gives 10 × 3600 / 7200 = 5.0 per hour.
      const long long took = p.Reached > p.FirstSeen ? p.Reached - p.FirstSeen : 1;
      std::printf("%-18s %-12s %8d %10.1f  %s%s\n", p.UserId.c_str(), p.Name.c_str(), p.Progress,
                  p.Progress * kSecondsPerHour / static_cast<double>(took), Stamp(p.FirstSeen).c_str(),
                  p.Removed ? "  (removed)" : "");
    }
    return 0;
  }
  if (options.Command == "--backup") {
    std::string error;
    if (store.Backup(options.CommandUser, error)) return 0;
    std::fprintf(stderr, "plintor2-scoreserver: no backup written: %s\n", error.c_str());
    return 1;
  }
  if (options.Command == "--actions") {
    for (const OperatorAction& a : store.Actions()) {
      std::printf("%s %s %s\n", Stamp(a.When).c_str(), a.What.c_str(), a.UserId.c_str());
    }
    return 0;
  }
  // Every other command has returned above, so only --remove or --restore reaches this point.
  const bool remove = options.Command == "--remove";
  // For the PostgreSQL store this fails both when the user ID is not in the table and when the
  // player is already in the requested state. A failure prints an error and exits with 1.
  if (!store.SetRemoved(options.CommandUser, remove, now)) {
    std::fprintf(stderr, "plintor2-scoreserver: no listed player '%s' to %s\n",
                 options.CommandUser.c_str(), remove ? "remove" : "restore");
    return 1;
  }
  std::fprintf(stderr, "plintor2-scoreserver: %s %s at %s\n", remove ? "removed" : "restored",
               options.CommandUser.c_str(), Stamp(now).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const int status = ParseOptions(argc, argv, options);
  // A negative status, which only help produces, exits with 0. Any other nonzero status is the
  // exit code.
  if (status != 0) return status < 0 ? 0 : status;

  ClaimRules rules;
  // At least one certificate must replay and solve its stage, or the pace bound has nothing to
  // measure with and the server refuses to start.
  if (!rules.Bound.Read(kStageCertificates)) {
    std::fprintf(stderr, "plintor2-scoreserver: built without stage certificates\n");
    return 1;
  }
  std::string error;
  const bool postgres = !options.Postgres.empty();
  // A command that only reads never takes the write lock the server needs.
  const bool changes = options.Command == "--remove" || options.Command == "--restore";
  // The SQLite store is opened for serving, changing or only reading. Only --remove and --restore
  // among the commands need to write.
  const StoreAccess access = options.Command.empty() ? StoreAccess::Serve
                             : changes               ? StoreAccess::Change
                                                     : StoreAccess::Read;
  std::unique_ptr<ScoreStore> store = postgres ? OpenPostgresStore(options.Postgres, error)
                                               : OpenSqliteStore(options.Database, error, access);
  if (!store) {
    std::fprintf(stderr, "plintor2-scoreserver: cannot open %s: %s\n",
                 postgres ? "the PostgreSQL database" : ("'" + options.Database + "'").c_str(),
                 error.c_str());
    return 1;
  }
  // Commands return before signal handlers, descriptor limits and the listener are set up, so they
  // never bind the port.
  if (!options.Command.empty()) return RunCommand(options, *store);
  // Done before listening, so the first client's request does not pay the cost of preparing
  // identity reading.
  PrepareIdentityReading();
  FitClientsToDescriptors(options.Limits);
  // Signals are caught before the socket opens, so a stop from then on is recorded instead of
  // killing the process.
  const sigset_t waitMask = CatchStopSignals();
  const int listener = OpenListener(options);
  if (listener < 0) return 1;
  bool served = false;
  {
    ScoreServer server(listener, *store, options.Limits, rules);
    // Returns after StopRequested is set or options.Count requests have been answered. False means
    // the event loop itself failed.
    served = server.Run(StopRequested, options.Count, waitMask);
  }
  close(listener);
  if (!served) std::fprintf(stderr, "plintor2-scoreserver: the event loop failed\n");
  return served ? 0 : 1;
}
