// The framing of a score server's reply: the data between the data marker and the end marker,
// fed packet by packet as it arrives. Plain code with no sockets, so tests and the fuzzer can
// feed it any bytes; whatever arrives, it reads and keeps only a bounded amount.
#pragma once

#include <cstddef>
#include <string>

class WebReply {
public:
  // The data kept is capped; a reply that outgrows it is cut off there, unframed.
  static constexpr size_t kMaxData = 65536;
  // Whatever the server sends, no more than this many bytes are looked at.
  static constexpr size_t kMaxBytes = 4 << 20;

  void Feed(const char* bytes, size_t count);
  // True once nothing more is wanted: the end marker has come, or a cap was reached.
  bool Complete() const;
  // The framed data so far; without its end marker, everything after the data marker.
  const std::string& Data() const { return Collected; }

private:
  enum State { kBeforeData, kInData, kAfterData };
  void FeedByte(char b);

  State At = kBeforeData;
  // The last few printable bytes, so a marker split between two packets is still found.
  std::string Window;
  std::string Collected;
  size_t Received = 0;
};
