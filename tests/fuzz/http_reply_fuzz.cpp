// Fuzzes the handling of a score server's reply: the input is what the server sends. The
// client's marker framing takes it whole and again in packets (their size follows the input's
// length), both must frame the same data, and that data goes through the game's own reading of
// the online tables, for every table the game could ask for.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "MyGame.h"
#include "WebReply.h"
#include "fuzz_support.h"

// Packet sizes run from one byte up to this, so markers land split at every offset.
static constexpr size_t kLongestPacket = 61;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  WebReply whole;
  whole.Feed(bytes, size);

  const size_t packet = 1 + size % kLongestPacket;
  WebReply split;
  for (size_t at = 0; at < size && !split.Complete(); at += packet) {
    split.Feed(bytes + at, std::min(packet, size - at));
  }
  // Where the packets break must never change what the game reads.
  FUZZ_CHECK(whole.Data() == split.Data());

  ThisGame.ScoreTables = MyGame::kMaxScoreTables;
  ThisGame.ReadScoreReply(whole.Data());
  return 0;
}
