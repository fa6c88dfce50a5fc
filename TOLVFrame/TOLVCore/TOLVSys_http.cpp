// The platform side of the HTTP client: one blocking GET over a plain TCP socket, with a
// bounded connect, a bounded reply and a scan for the markers that frame the reply's data.
// Nothing a server sends can make it read without end or store more than a fixed amount.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "TOLVSys.h"
#include "WebWire.h"

#ifndef PLINTOR_SCORE_PORT
#define PLINTOR_SCORE_PORT 80
#endif

int NETWORK_TIMEOUT = 7;
int NETWORK_PORT = PLINTOR_SCORE_PORT;
int CanConnect = 1;
int ConnectRetry = 0;

static char webBuffer[TOLVSys::kWebBufferSize];

// The reply data kept is capped; a reply that outgrows it is cut off there, unframed.
static constexpr size_t kMaxReplyData = 65536;
// Whatever the server sends, reading stops after this many bytes.
static constexpr size_t kMaxReplyBytes = 4 << 20;
static constexpr int kMillisPerSecond = 1000;

enum ReplyState { kBeforeData, kInData, kAfterData };

static int CloseAndReturn(int fd, int result) {
  close(fd);
  return result;
}

static int GiveUp(int fd) {
  printf("\n-=Unable to Connect=-\n");
  return CloseAndReturn(fd, 0);
}

static bool EndsWith(const std::string& text, const char* tail) {
  const size_t n = strlen(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

static bool IsReplyByte(unsigned char b) { return (b >= 32 && b <= 127) || b == '\r' || b == '\n'; }

// Waits until the socket is ready for `events`, at most `ms` milliseconds.
static bool WaitFor(int fd, short events, int ms) {
  pollfd p = {fd, events, 0};
  int got = 0;
  do {
    got = poll(&p, 1, ms);
  } while (got < 0 && errno == EINTR);
  return got > 0;
}

static bool SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // MSG_NOSIGNAL: a server that hangs up must not kill the game with SIGPIPE.
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += size_t(n);
  }
  return true;
}

// Connects without blocking longer than the time-out; false when the server was not reached.
static bool ConnectWithin(int fd, const sockaddr_in& address, int seconds) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINPROGRESS) return false;
    if (!WaitFor(fd, POLLOUT, seconds * kMillisPerSecond)) return false;
    // A refused connection shows as writable too: only the socket error tells them apart.
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
  }
  return fcntl(fd, F_SETFL, flags) == 0;
}

int TOLVSys::URLData(const std::string& host, const std::string& target) {
  const std::string request =
      "GET /" + target + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  const timeval timeout = {NETWORK_TIMEOUT, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);

  // A host that does not resolve costs nothing: no message, and the last reply stands.
  addrinfo hints = {};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
    return CloseAndReturn(fd, 1);
  }
  sockaddr_in address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  freeaddrinfo(found);
  address.sin_port = htons(uint16_t(NETWORK_PORT));

  if (!ConnectWithin(fd, address, NETWORK_TIMEOUT)) return GiveUp(fd);
  if (!SendAll(fd, request)) return CloseAndReturn(fd, 0);

  URLResult.clear();
  // The scan looks only at the last few bytes seen, so a marker split between two packets is
  // still found.
  std::string window;
  const size_t windowSize = sizeof WebWire::kDataMarker;
  ReplyState state = kBeforeData;
  size_t received = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(NETWORK_TIMEOUT);
  while (state != kAfterData && received < kMaxReplyBytes && URLResult.size() < kMaxReplyData) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !WaitFor(fd, POLLIN, int(left.count()))) break;
    const ssize_t got = recv(fd, webBuffer, sizeof webBuffer, 0);
    if (got <= 0) break;
    received += size_t(got);
    for (ssize_t i = 0; i < got && state != kAfterData; i++) {
      const unsigned char b = static_cast<unsigned char>(webBuffer[i]);
      if (!IsReplyByte(b)) continue;
      window += char(b);
      if (window.size() > windowSize) window.erase(0, window.size() - windowSize);
      if (state == kInData) {
        if (URLResult.size() >= kMaxReplyData) break;
        URLResult += char(b);
      }
      if (state == kBeforeData && EndsWith(window, WebWire::kDataMarker)) {
        state = kInData;
      } else if (state == kInData && EndsWith(window, WebWire::kEndMarker)) {
        state = kAfterData;
        URLResult.erase(URLResult.size() - strlen(WebWire::kEndMarker));
      }
    }
  }
  return CloseAndReturn(fd, 1);
}
