// One client of the score server: its request head coming in, its reply going out, and the
// times that decide when it is closed. Every socket call here is non-blocking.
#pragma once

#include <cstddef>
#include <string>

struct Connection {
  enum class Stage {
    Reading,    // waiting for the blank line that ends the request head
    Writing,    // the reply is partly sent
    Lingering,  // the reply is sent; what the client still sends is read and dropped
  };
  int Fd = -1;
  std::string Peer;  // the address the connection came from
  long long AcceptedMs = 0;
  long long LastActiveMs = 0;
  Stage Now = Stage::Reading;
  std::string Head;
  std::string Reply;
  size_t Sent = 0;
  bool Closed = false;
};

enum class HeadState { Waiting, Complete, TooLong, Ended };

// Reads what has arrived of the request head. The head never holds more than `maxHead` + 1
// bytes: one more than a head may have says it is too long.
HeadState ReadHead(Connection& connection, size_t maxHead, long long nowMs);

// Sends what the socket takes of the reply; true once all of it is sent, and then the write
// side is shut so the client sees the end of the reply.
bool SendReply(Connection& connection, long long nowMs);

// Reads and drops what the client sends after its reply; false once it has hung up.
bool DropInput(Connection& connection, long long nowMs);
