// What the harnesses share: a check that stops the run (libFuzzer then keeps the input that broke
// it), a scratch folder for the files a harness hands to the game, and a reader that splits the
// fuzzer's bytes into the choices a harness makes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "temp_folder.h"

// Stops the run when an invariant of the code under test fails.
#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      fprintf(stderr, "%s:%d: harness check failed: %s\n", __FILE__, __LINE__, #condition); \
      abort();                                                                              \
    }                                                                                       \
  } while (0)

// One scratch folder for the whole run, removed when the program ends.
inline const TempFolder& Scratch() {
  static const TempFolder folder;
  return folder;
}

// Takes the fuzzer's bytes from the front: small numbers for the choices, the rest as a file.
class FuzzBytes {
public:
  FuzzBytes(const uint8_t* data, size_t size) : Data(data), Size(size) {}
  // The next byte, or 0 when none is left.
  uint8_t Byte() { return At < Size ? Data[At++] : 0; }
  // The next four bytes as a little-endian int.
  int Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
    return int32_t(v);
  }
  // Up to `count` bytes as text.
  std::string Text(size_t count) {
    const size_t n = count < Size - At ? count : Size - At;
    const std::string text(reinterpret_cast<const char*>(Data + At), n);
    At += n;
    return text;
  }
  std::string Rest() { return Text(Size - At); }
  size_t Left() const { return Size - At; }

private:
  const uint8_t* Data;
  size_t Size;
  size_t At = 0;
};
