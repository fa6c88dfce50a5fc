// The play records file as the game reads it back: any ints either decode into a store that
// encodes to exactly those ints, or are refused without changing the store.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "play_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<int> ints(size / 4);
  if (!ints.empty()) std::memcpy(ints.data(), data, ints.size() * 4);
  PlayRecords::Store store;
  store.MoveSpeed = 7;
  if (PlayRecords::Decode(ints, store)) {
    FUZZ_CHECK(PlayRecords::Encode(store) == ints);
  } else {
    FUZZ_CHECK(store.MoveSpeed == 7 && store.Files.empty());
  }
  return 0;
}
