// One client of the score server, read and written without ever blocking: a slow client only
// costs its own buffers, and the server loop decides when its time is up.
#include "connection.h"

#include <sys/socket.h>

#include <cerrno>

namespace {

constexpr size_t kChunk = 4096;
constexpr const char kHeadEnd[] = "\r\n\r\n";
constexpr size_t kHeadEndLength = 4;

bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

}  // namespace

HeadState ReadHead(Connection& connection, size_t maxHead, long long nowMs) {
  char chunk[kChunk];
  for (;;) {
    const size_t room = maxHead + 1 - connection.Head.size();
    const ssize_t got = recv(connection.Fd, chunk, room < kChunk ? room : kChunk, 0);
    if (got < 0 && WouldBlock()) return HeadState::Waiting;
    if (got <= 0) return HeadState::Ended;
    connection.LastActiveMs = nowMs;
    // The blank line may straddle two reads.
    const size_t from = connection.Head.size() < kHeadEndLength
                            ? 0
                            : connection.Head.size() - (kHeadEndLength - 1);
    connection.Head.append(chunk, static_cast<size_t>(got));
    const size_t end = connection.Head.find(kHeadEnd, from);
    if (end != std::string::npos && end + kHeadEndLength <= maxHead) return HeadState::Complete;
    if (connection.Head.size() > maxHead) return HeadState::TooLong;
  }
}

bool SendReply(Connection& connection, long long nowMs) {
  while (connection.Sent < connection.Reply.size()) {
    const ssize_t sent = send(connection.Fd, connection.Reply.data() + connection.Sent,
                              connection.Reply.size() - connection.Sent, MSG_NOSIGNAL);
    if (sent < 0 && WouldBlock()) return false;
    // A client that went away cannot be answered; treat the reply as done.
    if (sent <= 0) break;
    connection.Sent += static_cast<size_t>(sent);
    connection.LastActiveMs = nowMs;
  }
  shutdown(connection.Fd, SHUT_WR);
  return true;
}

bool DropInput(Connection& connection, long long nowMs) {
  char chunk[kChunk];
  for (;;) {
    const ssize_t got = recv(connection.Fd, chunk, sizeof chunk, 0);
    if (got < 0 && WouldBlock()) return true;
    if (got <= 0) return false;
    connection.LastActiveMs = nowMs;
  }
}
