// The platform side of the HTTP client: one GET over a plain TCP socket, advanced a step at a
// time so the frames keep coming while it runs. Nothing here ever waits: the name lookup runs in
// glibc's asynchronous resolver, the socket is non-blocking, and one deadline bounds the whole
// request from its start. Running out of time, whatever the step, is a failure.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "TOLVCore.h"
#include "TOLVSys.h"
#include "WebReply.h"

int NETWORK_TIMEOUT = 7;
// HTTP's own port, until the game names its server's.
int NETWORK_PORT = 80;
int CanConnect = 1;
int ConnectRetry = 0;

static char webBuffer[TOLVSys::kWebBufferSize];

// One step reads at most this much, so a flood cannot hold a frame either.
static constexpr size_t kStepReadBytes = 64 * 1024;

namespace {

// A name lookup handed to glibc's resolver thread. glibc writes into the block until the
// lookup ends, so a lookup given up while that thread still works on it is kept until it ends.
struct Lookup {
  std::string Host;
  addrinfo Hints = {};
  gaicb Block = {};
};

enum Phase { kIdle, kResolving, kConnecting, kSending, kReceiving };

// What a phase's step reports: it moved on to the next phase; it waits for the socket or the
// resolver; or the request has ended: with its reply (kEnded), failed quietly (kGaveUp), or
// failed without reaching the server, which is logged (kUnreachable).
enum StepResult { kNextPhase, kWaiting, kEnded, kGaveUp, kUnreachable };

struct Request {
  Phase At = kIdle;
  int DeadlineMs = 0;  // on the engine's pacing clock
  std::unique_ptr<Lookup> Resolving;
  int Socket = -1;
  std::string Outgoing;
  size_t Sent = 0;
  WebReply Reply;
};

// Never destroyed: a game that quits during a lookup must not free the block glibc's resolver
// thread still writes into.
Request& request = *new Request;
std::vector<std::unique_ptr<Lookup>>& abandonedLookups = *new std::vector<std::unique_ptr<Lookup>>;

// ===== The name lookup =====

std::unique_ptr<Lookup> StartLookup(const std::string& host) {
  auto lookup = std::make_unique<Lookup>();
  lookup->Host = host;
  lookup->Hints.ai_family = AF_INET;
  lookup->Hints.ai_socktype = SOCK_STREAM;
  lookup->Block.ar_name = lookup->Host.c_str();
  lookup->Block.ar_request = &lookup->Hints;
  gaicb* list[] = {&lookup->Block};
  if (getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) != 0) return nullptr;
  return lookup;
}

void FreeResult(Lookup& lookup) {
  if (lookup.Block.ar_result) freeaddrinfo(lookup.Block.ar_result);
  lookup.Block.ar_result = nullptr;
}

void ReleaseLookup(std::unique_ptr<Lookup> lookup) {
  if (!lookup) return;
  if (gai_error(&lookup->Block) == EAI_INPROGRESS &&
      gai_cancel(&lookup->Block) == EAI_NOTCANCELED) {
    abandonedLookups.push_back(std::move(lookup));
    return;
  }
  FreeResult(*lookup);
}

void ForgetEndedLookups() {
  for (size_t i = 0; i < abandonedLookups.size();) {
    if (gai_error(&abandonedLookups[i]->Block) == EAI_INPROGRESS) {
      i++;
      continue;
    }
    FreeResult(*abandonedLookups[i]);
    abandonedLookups.erase(abandonedLookups.begin() + long(i));
  }
}

// ===== The phases =====

StepResult Connect(const sockaddr_in& address) {
  request.Socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (request.Socket < 0) return kGaveUp;
  if (connect(request.Socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    request.At = kSending;
    return kNextPhase;
  }
  if (errno != EINPROGRESS) return kUnreachable;
  request.At = kConnecting;
  return kNextPhase;
}

StepResult StepResolving() {
  if (!request.Resolving) return kGaveUp;
  const int state = gai_error(&request.Resolving->Block);
  if (state == EAI_INPROGRESS) return kWaiting;
  const addrinfo* found = request.Resolving->Block.ar_result;
  if (state != 0 || !found) return kGaveUp;
  sockaddr_in address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  address.sin_port = htons(uint16_t(NETWORK_PORT));
  ReleaseLookup(std::move(request.Resolving));
  return Connect(address);
}

StepResult StepConnecting() {
  pollfd p = {request.Socket, POLLOUT, 0};
  if (poll(&p, 1, 0) <= 0) return kWaiting;
  // A refused connection shows as writable too: only the socket error tells them apart.
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(request.Socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
    return kUnreachable;
  }
  request.At = kSending;
  return kNextPhase;
}

StepResult StepSending() {
  const std::string& out = request.Outgoing;
  // MSG_NOSIGNAL: a server that hangs up must not kill the game with SIGPIPE.
  const ssize_t n =
      send(request.Socket, out.data() + request.Sent, out.size() - request.Sent, MSG_NOSIGNAL);
  if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? kWaiting : kGaveUp;
  request.Sent += size_t(n);
  if (request.Sent < out.size()) return kWaiting;
  request.At = kReceiving;
  return kNextPhase;
}

// Reads what has arrived; the reply has ended when the server closes or the end marker comes.
StepResult StepReceiving() {
  for (size_t read = 0; read < kStepReadBytes;) {
    const ssize_t got = recv(request.Socket, webBuffer, sizeof webBuffer, 0);
    if (got == 0) return kEnded;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK ? kWaiting : kGaveUp;
    }
    request.Reply.Feed(webBuffer, size_t(got));
    if (request.Reply.Complete()) return kEnded;
    read += size_t(got);
  }
  return kWaiting;
}

StepResult StepPhase() {
  switch (request.At) {
    case kResolving: return StepResolving();
    case kConnecting: return StepConnecting();
    case kSending: return StepSending();
    case kReceiving: return StepReceiving();
    default: return kGaveUp;
  }
}

// Closes whatever the request holds; a request that ended well leaves its data in `result`.
int Finish(StepResult how, std::string& result) {
  if (how == kUnreachable) printf("\n-=Unable to Connect=-\n");
  if (request.Socket >= 0) close(request.Socket);
  request.Socket = -1;
  ReleaseLookup(std::move(request.Resolving));
  request.At = kIdle;
  if (how != kEnded) return TOLVSys::kWebFailed;
  result = request.Reply.Data();
  return TOLVSys::kWebDone;
}

// Compared by distance, which stays right when the 32-bit count wraps.
bool DeadlinePassed() {
  return int32_t(uint32_t(TOLVCore::PaceMills()) - uint32_t(request.DeadlineMs)) >= 0;
}

}  // namespace

void TOLVSys::URLData(const std::string& host, const std::string& target) {
  if (request.At != kIdle) Finish(kGaveUp, URLResult);
  ForgetEndedLookups();
  // In 32-bit wrap-around, like the clock.
  request.DeadlineMs = int32_t(uint32_t(TOLVCore::PaceMills()) + uint32_t(NETWORK_TIMEOUT) * 1000u);
  request.Outgoing =
      "GET /" + target + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
  request.Sent = 0;
  request.Reply = WebReply();
  request.Resolving = StartLookup(host);
  request.At = kResolving;
}

int TOLVSys::URLDataStep() {
  if (request.At == kIdle) return kWebIdle;
  StepResult result = kNextPhase;
  while (result == kNextPhase) result = StepPhase();
  // What arrived in time is still taken (steps stop while the window is unfocused); only a
  // request still waiting at its deadline has run out of time.
  if (result == kWaiting && DeadlinePassed()) {
    const bool reachedServer = request.At == kSending || request.At == kReceiving;
    result = reachedServer ? kGaveUp : kUnreachable;
  }
  return result == kWaiting ? kWebRunning : Finish(result, URLResult);
}
