// plintor2-scoreload: the load client of tools/scoreserver/load_test.py, compiled so that the
// client is never the bottleneck. Keeps a number of requests in flight on loopback for a while,
// one connection each, and prints how many were answered with success and how fast. Given
// several ports (several servers), it spreads the requests over them in turn.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// At most this many ready sockets are handled per wait; any others stay ready and come back on the
// next call.
constexpr int kEventsPerWait = 256;
// A reply counts as good only when it begins with this status prefix. Any other status, a short
// reply or no reply counts as failed.
constexpr const char kSuccess[] = "HTTP/1.1 200 ";

// One in-flight request slot. main keeps the slots in a vector that is never resized, so the
// address that epoll holds stays valid while the slot is reused.
struct Exchange {
  int Fd = -1;
  Clock::time_point Start;
  std::string Request;
  size_t Sent = 0;
  std::string Reply;
};

struct Totals {
  // One time for each exchange that finished, good or failed; slots whose connect could not start
  // add none.
  std::vector<double> Milliseconds;
  long Good = 0;
  long Failed = 0;
};

int StartConnect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
      errno != EINPROGRESS) {
    close(fd);
    return -1;
  }
  return fd;
}

void Watch(Exchange& exchange, int poll, int operation, unsigned events) {
  epoll_event event{};
  event.events = events;
  event.data.ptr = &exchange;
  epoll_ctl(poll, operation, exchange.Fd, &event);
}

// A slot whose connection cannot even start counts as failed and stays empty.
void Begin(Exchange& exchange, int poll, int port, const std::string& target, Totals& totals) {
  exchange.Fd = StartConnect(port);
  // The clock starts before the connect completes, so each measured time includes connecting.
  exchange.Start = Clock::now();
  exchange.Request =
      "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  exchange.Sent = 0;
  exchange.Reply.clear();
  if (exchange.Fd < 0) {
    totals.Failed++;
    return;
  }
  Watch(exchange, poll, EPOLL_CTL_ADD, EPOLLOUT);
}

// Moves the exchange on; true once it is over (answered, refused or failed).
bool Step(Exchange& exchange, int poll, Totals& totals) {
  while (exchange.Sent < exchange.Request.size()) {
    const ssize_t n = send(exchange.Fd, exchange.Request.data() + exchange.Sent,
                           exchange.Request.size() - exchange.Sent, MSG_NOSIGNAL);
    // ENOTCONN is treated like EAGAIN, since the connect may still be pending; the slot waits for
    // its next event.
    if (n < 0 && (errno == EAGAIN || errno == ENOTCONN)) return false;
    if (n <= 0) break;
    exchange.Sent += static_cast<size_t>(n);
    // Once the whole request is out, only the reply matters, so the watch switches to readable.
    if (exchange.Sent == exchange.Request.size()) Watch(exchange, poll, EPOLL_CTL_MOD, EPOLLIN);
  }
  char chunk[4096];
  ssize_t got = 0;
  // Reads until the socket would block or the server closes it. With Connection: close, a return
  // of 0 marks the end of the reply.
  while ((got = recv(exchange.Fd, chunk, sizeof chunk, 0)) > 0) {
    exchange.Reply.append(chunk, static_cast<size_t>(got));
  }
  // Only EAGAIN keeps the exchange open. An end of stream or any other error finishes it, and it
  // is timed and judged below.
  if (got < 0 && errno == EAGAIN) return false;
  const std::chrono::duration<double, std::milli> took = Clock::now() - exchange.Start;
  totals.Milliseconds.push_back(took.count());
  (exchange.Reply.rfind(kSuccess, 0) == 0 ? totals.Good : totals.Failed)++;
  close(exchange.Fd);
  return true;
}

// Takes the value at index fraction*size, capped at the last index, by partly reordering values in
// place. With 10 times, 0.5 gives index 5 and 0.99 gives index 9.
double Percentile(std::vector<double>& values, double fraction) {
  if (values.empty()) return 0;
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
  return values[at];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "Usage: plintor2-scoreload PORT[,PORT...] IN_FLIGHT SECONDS < request targets,\n"
                 "       one a line\n"
                 "Prints: answered good failed seconds median_ms p99_ms slowest_ms\n");
    return 2;
  }
  std::vector<int> ports;
  // Each comma-separated port is read with atoi, so "8080,8081" gives 8080 and then 8081.
  for (const char* p = argv[1]; *p != '\0';) {
    ports.push_back(std::atoi(p));
    while (*p != '\0' && *p != ',') p++;
    if (*p == ',') p++;
  }
  const int inFlight = std::max(1, std::atoi(argv[2]));
  const double seconds = std::atof(argv[3]);
  std::vector<std::string> targets;
  for (std::string line; std::getline(std::cin, line);) targets.push_back(line);
  if (targets.empty()) return 2;

  const int poll = epoll_create1(EPOLL_CLOEXEC);
  std::vector<Exchange> exchanges(static_cast<size_t>(inFlight));
  Totals totals;
  // Request k uses port k % ports and target k % targets. With two ports and three targets,
  // request 6 is the first to repeat request 0's pair.
  size_t next = 0;
  for (Exchange& exchange : exchanges) {
    Begin(exchange, poll, ports[next % ports.size()], targets[next % targets.size()], totals);
    next++;
  }
  const Clock::time_point start = Clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  epoll_event events[kEventsPerWait];
  while (Clock::now() < end) {
    // The 100 ms timeout lets the loop notice the end time even when no socket is ready.
    const int n = epoll_wait(poll, events, kEventsPerWait, 100);
    for (int i = 0; i < n; i++) {
      Exchange& exchange = *static_cast<Exchange*>(events[i].data.ptr);
      if (Step(exchange, poll, totals)) {
        // A finished slot is refilled at once, which keeps the number in flight steady until the
        // end time; requests still open then are never counted.
        Begin(exchange, poll, ports[next % ports.size()], targets[next % targets.size()], totals);
        next++;
      }
    }
  }
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  const double slowest =
      totals.Milliseconds.empty()
          ? 0
          : *std::max_element(totals.Milliseconds.begin(), totals.Milliseconds.end());
  const double median = Percentile(totals.Milliseconds, 0.5);
  const double p99 = Percentile(totals.Milliseconds, 0.99);
  // The first figure counts timed exchanges only, so good plus failed can exceed it by the
  // connects that never started.
  std::printf("%zu %ld %ld %.3f %.2f %.2f %.2f\n", totals.Milliseconds.size(), totals.Good,
              totals.Failed, elapsed.count(), median, p99, slowest);
  return 0;
}
