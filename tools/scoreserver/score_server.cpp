// The score server's event loop. One thread serves every client: reads and writes never block,
// each client has a deadline from its accept that no trickle of bytes extends, and past the
// bound on open clients the one idle the longest is closed first. Requests that are ready in
// the same turn are stored in one transaction, so one disk sync covers them all.
#include "score_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "monotonic_clock.h"
#include "score_service.h"

namespace {

constexpr int kEventsPerWait = 256;
// Accepting in slices keeps a flood of new clients from starving the ones already open.
constexpr int kAcceptsPerTurn = 64;
// Out of descriptors with no client to drop, the listener rests this long before trying again.
constexpr long long kListenerPauseMs = 250;
// Header names are matched in lower case: HTTP leaves their case open.
constexpr const char kForwardedHeader[] = "\r\nx-forwarded-for:";
// A write that failed this recently, with none stored since, makes the health check fail.
constexpr long long kFailingWritesSeconds = 60;
// Failed writes are told in the log at most this often, with how many came between.
constexpr long long kFailureLogSeconds = 10;

// Best effort: a client that is dropped gets the reason if its socket takes it at once. Input
// still unread would turn the close into a reset that can lose the reason, so it is read first.
void SendParting(Connection& connection, const char* status, const char* reason) {
  DropInput(connection, 0);
  const std::string reply = ErrorResponse(status, reason);
  send(connection.Fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

ScoreServer::ScoreServer(int listener, ScoreStore& store, const ServerLimits& limits,
                         const ClaimRules& rules)
    : Listener(listener),
      Store(store),
      Limits(limits),
      Rules(rules),
      PerAddress(limits.PerAddress),
      Poll(epoll_create1(EPOLL_CLOEXEC)) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.ptr = nullptr;  // the listener; clients carry their connection
  epoll_ctl(Poll, EPOLL_CTL_ADD, Listener, &event);
}

ScoreServer::~ScoreServer() {
  for (const Connection& connection : Open) {
    if (!connection.Closed) close(connection.Fd);
  }
  if (Poll >= 0) close(Poll);
}

bool ScoreServer::Run(volatile std::sig_atomic_t& stop, long count, const sigset_t& waitMask) {
  if (Poll < 0) return false;
  epoll_event events[kEventsPerWait];
  std::vector<Connection*> ready;
  while (!stop && (count == 0 || Answered < count)) {
    const int n = epoll_pwait(Poll, events, kEventsPerWait, WaitMs(MonotonicMs()), &waitMask);
    if (n < 0 && errno != EINTR) return false;
    const long long now = MonotonicMs();
    ResumeListener(now);
    ready.clear();
    for (int i = 0; i < n; i++) {
      if (events[i].data.ptr == nullptr) {
        AcceptClients(now);
      } else {
        OnEvent(*static_cast<Connection*>(events[i].data.ptr), now, ready);
      }
    }
    AnswerReady(ready, now);
    CloseExpired(MonotonicMs());
    SweepClosed();
  }
  return true;
}

void ScoreServer::AcceptClients(long long now) {
  for (int i = 0; i < kAcceptsPerTurn; i++) {
    sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    const int fd = accept4(Listener, reinterpret_cast<sockaddr*>(&peer), &peerLength,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // Out of descriptors: make room rather than leave the listener ready for ever; with
      // nobody to drop, rest the listener so the loop still waits (and hears a stop signal).
      if (errno == EMFILE || errno == ENFILE) {
        if (OpenCount > 0) {
          EvictIdlest();
          continue;
        }
        PauseListener(now);
      }
      return;
    }
    if (OpenCount >= Limits.MaxConnections) EvictIdlest();
    Open.emplace_back();
    Connection& connection = Open.back();
    connection.Fd = fd;
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    connection.Peer = text;
    connection.AcceptedMs = now;
    connection.LastActiveMs = now;
    OpenCount++;
    Watch(connection, EPOLL_CTL_ADD, EPOLLIN);
  }
}

// Of equally idle clients the one accepted first goes.
void ScoreServer::EvictIdlest() {
  Connection* idlest = nullptr;
  for (Connection& connection : Open) {
    if (!connection.Closed && (!idlest || connection.LastActiveMs < idlest->LastActiveMs)) {
      idlest = &connection;
    }
  }
  if (!idlest) return;
  if (idlest->Now == Connection::Stage::Reading) {
    SendParting(*idlest, "503 Service Unavailable", "too many clients");
  }
  Close(*idlest);
}

// Level-triggered: the socket calls themselves tell whether data, an end or an error came.
void ScoreServer::OnEvent(Connection& connection, long long now, std::vector<Connection*>& ready) {
  if (connection.Closed) return;
  switch (connection.Now) {
    case Connection::Stage::Reading:
      switch (ReadHead(connection, Limits.MaxHead, now)) {
        case HeadState::Complete:
          ready.push_back(&connection);
          break;
        case HeadState::TooLong:
          StartReply(connection, BadRequestResponse("request head too long"), now);
          break;
        case HeadState::Ended:
          StartReply(connection, BadRequestResponse("request incomplete"), now);
          break;
        case HeadState::Waiting:
          break;
      }
      break;
    case Connection::Stage::Writing:
      ContinueReply(connection, now);
      break;
    case Connection::Stage::Lingering:
      if (!DropInput(connection, now)) Close(connection);
      break;
  }
}

void ScoreServer::PauseListener(long long now) {
  if (ListenerPausedUntil != 0) return;
  epoll_ctl(Poll, EPOLL_CTL_DEL, Listener, nullptr);
  ListenerPausedUntil = now + kListenerPauseMs;
}

void ScoreServer::ResumeListener(long long now) {
  if (ListenerPausedUntil == 0 || now < ListenerPausedUntil) return;
  ListenerPausedUntil = 0;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.ptr = nullptr;
  epoll_ctl(Poll, EPOLL_CTL_ADD, Listener, &event);
}

namespace {

// Every entry of every X-Forwarded-For line, in order: a proxy that appends a line rather than
// extending the last one still puts its entry last.
std::vector<std::string> ForwardedEntries(const std::string& head) {
  std::string lower = head;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::vector<std::string> entries;
  for (size_t header = lower.find(kForwardedHeader); header != std::string::npos;
       header = lower.find(kForwardedHeader, header + 1)) {
    const size_t from = header + sizeof kForwardedHeader - 1;
    const size_t end = head.find("\r\n", from);
    size_t start = from;
    while (start <= end) {
      const size_t comma = std::min(head.find(',', start), end);
      const size_t first = head.find_first_not_of(" \t", start);
      const size_t last = head.find_last_not_of(" \t", comma - 1);
      entries.push_back(first < comma && last >= first ? head.substr(first, last - first + 1) : "");
      start = comma + 1;
    }
  }
  return entries;
}

}  // namespace

// The peer; or, when the peer is a trusted proxy, the last forwarded entry that is not one.
std::string ScoreServer::ClientAddress(const Connection& connection) const {
  const std::vector<std::string>& trusted = Limits.TrustedProxies;
  const auto isTrusted = [&trusted](const std::string& address) {
    return std::find(trusted.begin(), trusted.end(), address) != trusted.end();
  };
  if (!isTrusted(connection.Peer)) return connection.Peer;
  const std::vector<std::string> entries = ForwardedEntries(connection.Head);
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (!isTrusted(*entry)) return entry->empty() ? connection.Peer : *entry;
  }
  return connection.Peer;
}

void ScoreServer::AnswerReady(const std::vector<Connection*>& ready, long long now) {
  const long long seconds = std::time(nullptr);
  std::vector<Connection*> storing;
  std::vector<Submission> submissions;
  for (Connection* connection : ready) {
    if (connection->Closed) continue;
    ScoreRequest request = ReadScoreRequest(connection->Head);
    const std::string address = ClientAddress(*connection);
    const bool counted = request.What == ScoreRequest::Kind::Health ||
                         PerAddress.TakeRequest(address, seconds);
    const long long failures = Store.Failures();
    if (!counted) {
      StartReply(*connection, TooManyRequestsResponse(), now);
    } else if (request.What == ScoreRequest::Kind::Score) {
      storing.push_back(connection);
      submissions.push_back({std::move(request.Record), address});
    } else if (request.What == ScoreRequest::Kind::Page) {
      StartReply(*connection,
                 StoreReply(ScorePageResponse(Store, request.Search, seconds), failures), now);
    } else if (request.What == ScoreRequest::Kind::Health) {
      const bool failing = LatestFailedWrite > seconds - kFailingWritesSeconds;
      StartReply(*connection, HealthResponse(Store, failing), now);
    } else {
      StartReply(*connection, request.Refusal, now);
    }
  }
  if (storing.empty()) return;
  const Judge judge = [this, seconds](const Submission& submission, const KnownPlayer& known) {
    return JudgeClaim(submission, known, seconds, Rules, PerAddress);
  };
  // Nobody hears of success before the records are on disk.
  const long long failures = Store.Failures();
  const bool stored = Store.SubmitAll(submissions, seconds, judge);
  NoteWrite(stored, seconds);
  const std::string table = stored ? StoreReply(ScoreTableResponse(Store), failures) : "";
  for (size_t i = 0; i < storing.size(); i++) {
    const Submission& submission = submissions[i];
    const std::string& secret = submission.Secret;
    const std::string reply =
        !stored               ? UnavailableResponse()
        : submission.Limited  ? TooManyRequestsResponse()
        : !submission.Accepted ? BadRequestResponse("claim refused")
        : secret.empty()      ? table
                              : StoreReply(ScoreTableResponse(Store, secret), failures);
    StartReply(*storing[i], reply, now);
  }
}

// A reply read from the store, or the refusal to come back later when a read of it failed.
std::string ScoreServer::StoreReply(const std::string& reply, long long failuresBefore) {
  return Store.Failures() == failuresBefore ? reply : UnavailableResponse();
}

// Keeps the health check's view of writes, and tells the log why writes fail: the first at
// once, then one line now and then with the count of those between.
void ScoreServer::NoteWrite(bool stored, long long seconds) {
  if (stored) {
    LatestFailedWrite = 0;
    return;
  }
  LatestFailedWrite = seconds;
  if (seconds < LoggedFailureAt + kFailureLogSeconds) {
    UnloggedFailures++;
    return;
  }
  std::fprintf(stderr, "plintor2-scoreserver: a write failed: %s", Store.LastFailure().c_str());
  if (UnloggedFailures > 0) std::fprintf(stderr, " (and %lld more since)", UnloggedFailures);
  std::fprintf(stderr, "\n");
  LoggedFailureAt = seconds;
  UnloggedFailures = 0;
}

void ScoreServer::StartReply(Connection& connection, const std::string& reply, long long now) {
  connection.Head = std::string();
  connection.Reply = reply;
  connection.Sent = 0;
  Answered++;
  ContinueReply(connection, now);
}

void ScoreServer::ContinueReply(Connection& connection, long long now) {
  const bool waitingToWrite = connection.Now == Connection::Stage::Writing;
  if (!SendReply(connection, now)) {
    if (!waitingToWrite) Watch(connection, EPOLL_CTL_MOD, EPOLLOUT);
    connection.Now = Connection::Stage::Writing;
    return;
  }
  // Closing at once could reset the connection over unread input and lose the reply.
  connection.Now = Connection::Stage::Lingering;
  connection.Reply = std::string();
  if (waitingToWrite) Watch(connection, EPOLL_CTL_MOD, EPOLLIN);
}

void ScoreServer::CloseExpired(long long now) {
  for (Connection& connection : Open) {
    if (connection.AcceptedMs + Limits.DeadlineMs > now) break;
    if (connection.Closed) continue;
    if (connection.Now == Connection::Stage::Reading) {
      SendParting(connection, "408 Request Timeout", "request took too long");
    }
    Close(connection);
  }
}

void ScoreServer::Close(Connection& connection) {
  close(connection.Fd);
  connection.Closed = true;
  OpenCount--;
  AnyClosed = true;
}

// Closed connections stay in the list until the turn is over, since events of the same turn
// may still point at them.
void ScoreServer::SweepClosed() {
  if (!AnyClosed) return;
  Open.remove_if([](const Connection& connection) { return connection.Closed; });
  AnyClosed = false;
}

void ScoreServer::Watch(Connection& connection, int operation, unsigned events) {
  epoll_event event{};
  event.events = events;
  event.data.ptr = &connection;
  epoll_ctl(Poll, operation, connection.Fd, &event);
}

// Until the next deadline or the listener's return; the list is in deadline order.
int ScoreServer::WaitMs(long long now) const {
  long long next = ListenerPausedUntil != 0 ? ListenerPausedUntil : -1;
  for (const Connection& connection : Open) {
    if (connection.Closed) continue;
    const long long deadline = connection.AcceptedMs + Limits.DeadlineMs;
    if (next < 0 || deadline < next) next = deadline;
    break;
  }
  if (next < 0) return -1;
  return next > now ? static_cast<int>(next - now) : 0;
}
