// plintor2-scoreserver: the online score table of Plintor 2 as a small HTTP/1.1 server.
// One connection at a time, each bounded in size and time, so a slow or hostile client can
// hold the server for a few seconds at most and never make it read without limit.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "score_service.h"
#include "score_store.h"

namespace {

constexpr int kDefaultPort = 80;
constexpr const char kDefaultAddress[] = "0.0.0.0";
constexpr const char kDefaultDatabase[] = "plintor2_scores.sqlite";
constexpr size_t kMaxRequestHead = 8192;
constexpr int kClientTimeoutSeconds = 5;
constexpr int kListenBacklog = 16;
constexpr useconds_t kAcceptRetryMicroseconds = 100000;

volatile std::sig_atomic_t StopRequested = 0;

void OnStopSignal(int) { StopRequested = 1; }

void PrintUsage(FILE* to) {
  std::fprintf(
      to,
      "Usage: plintor2-scoreserver [-p PORT] [-b ADDRESS] [-d DATABASE] [-n COUNT]\n"
      "Serves the Plintor 2 online score table over HTTP/1.1:\n"
      "  GET /Scores.php?Game=0576&Score=<escaped, scrambled score record>\n"
      "stores each player's best progress and name, and answers with the framed table of\n"
      "the five best players. Malformed or foreign requests get an error reply and change\n"
      "nothing.\n"
      "  -p PORT      TCP port to listen on (default %d; ports below 1024 need root or\n"
      "               CAP_NET_BIND_SERVICE; 0 picks a free port)\n"
      "  -b ADDRESS   IPv4 address to listen on (default %s, every interface)\n"
      "  -d DATABASE  SQLite file of the scores, created when missing (default %s)\n"
      "  -n COUNT     stop after answering COUNT connections (default: until SIGINT or SIGTERM)\n"
      "  -h           show this text\n"
      "Once listening it prints \"listening on ADDRESS:PORT\" on standard output.\n",
      kDefaultPort, kDefaultAddress, kDefaultDatabase);
}

struct Options {
  int Port = kDefaultPort;
  std::string Address = kDefaultAddress;
  std::string Database = kDefaultDatabase;
  long Count = 0;
};

bool ReadWholeNumber(const char* text, long low, long high, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

// Returns 0 to go on, or the exit status to stop with.
int ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; i++) {
    const std::string flag = argv[i];
    if (flag == "-h" || flag == "--help") {
      PrintUsage(stdout);
      return -1;
    }
    if (i + 1 >= argc || (flag != "-p" && flag != "-b" && flag != "-d" && flag != "-n")) {
      PrintUsage(stderr);
      return 2;
    }
    const char* value = argv[++i];
    long number = 0;
    if (flag == "-p") {
      if (!ReadWholeNumber(value, 0, 65535, number)) {
        std::fprintf(stderr, "plintor2-scoreserver: bad port '%s'\n", value);
        return 2;
      }
      options.Port = static_cast<int>(number);
    } else if (flag == "-n") {
      if (!ReadWholeNumber(value, 1, 1000000000L, number)) {
        std::fprintf(stderr, "plintor2-scoreserver: bad count '%s'\n", value);
        return 2;
      }
      options.Count = number;
    } else if (flag == "-b") {
      options.Address = value;
    } else {
      options.Database = value;
    }
  }
  return 0;
}

int OpenListener(const Options& options) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(options.Port));
  if (inet_pton(AF_INET, options.Address.c_str(), &address.sin_addr) != 1) {
    std::fprintf(stderr, "plintor2-scoreserver: bad address '%s'\n", options.Address.c_str());
    return -1;
  }
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) return -1;
  const int yes = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, kListenBacklog) != 0) {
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

// Reads up to the blank line that ends the request head, within the size and time bounds.
bool ReadRequestHead(int client, std::string& head, std::string& reason) {
  char chunk[1024];
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (head.size() > kMaxRequestHead) {
      reason = "request head too long";
      return false;
    }
    const ssize_t got = recv(client, chunk, sizeof chunk, 0);
    if (got <= 0) {
      reason = "request incomplete";
      return false;
    }
    head.append(chunk, static_cast<size_t>(got));
  }
  return true;
}

void SendAll(int client, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

void Serve(int client, ScoreStore& store) {
  const timeval timeout{kClientTimeoutSeconds, 0};
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  std::string head;
  std::string reason;
  const std::string response = ReadRequestHead(client, head, reason)
                                   ? AnswerScoreRequest(head, store, std::time(nullptr))
                                   : BadRequestResponse(reason);
  SendAll(client, response);
  shutdown(client, SHUT_WR);
  close(client);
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
  // No SA_RESTART, so a stop signal wakes a waiting accept().
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigaction(SIGINT, &stop, nullptr);
  sigaction(SIGTERM, &stop, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  const int listener = OpenListener(options);
  if (listener < 0) return 1;
  long answered = 0;
  while (!StopRequested && (options.Count == 0 || answered < options.Count)) {
    const int client = accept(listener, nullptr, nullptr);
    if (client < 0) {
      // Out of descriptors or a dropped connection: pause rather than spin.
      if (errno != EINTR) usleep(kAcceptRetryMicroseconds);
      continue;
    }
    Serve(client, store);
    answered++;
  }
  close(listener);
  return 0;
}
