// WAV files as the data folder holds them, loaded as a sound effect and streamed as music on
// OpenAL Soft's null device. Chunk sizes come from the file and must never be trusted past its
// end.
#include "audio_fuzz_support.h"

static constexpr int kSlot = 1;

extern "C" int LLVMFuzzerInitialize(int*, char***) { return OpenNullAudio(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  StreamMusic("fuzz.wav", file);
  AudioCore().LoadSFX(kSlot, "fuzz.wav");
  AudioCore().PlaySFX(kSlot);
  return 0;
}
