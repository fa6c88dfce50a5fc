// Ogg Vorbis music tracks: the decoder on the whole file (open, decode to the end, rewind, decode
// again), then the same file streamed as a level's music on OpenAL Soft's null device. A refused
// file must be refused quickly and leave nothing allocated.
#include <vector>

#include "TOLVSys_ogg.h"
#include "audio_fuzz_support.h"

static constexpr int kBlockSamples = 16384;
// Enough blocks to reach the end of every seed; a longer track stops here.
static constexpr int kMaxBlocks = 64;

static void DecodeWhole(const std::string& bytes) {
  FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (!file) return;
  OggStream stream;
  if (stream.Open(file)) {
    FUZZ_CHECK(stream.Channels > 0);
    std::vector<short> block(kBlockSamples);
    for (int i = 0; i < kMaxBlocks; ++i) {
      const int samples = stream.Read(block.data(), kBlockSamples);
      FUZZ_CHECK(samples >= 0 && samples <= kBlockSamples && samples % stream.Channels == 0);
      if (samples == 0) break;
    }
    if (stream.Rewind()) stream.Read(block.data(), kBlockSamples);
    stream.Close();
  }
  fclose(file);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) { return OpenNullAudio(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string track(reinterpret_cast<const char*>(data), size);
  DecodeWhole(track);
  StreamMusic("fuzz.ogg", track);
  return 0;
}
