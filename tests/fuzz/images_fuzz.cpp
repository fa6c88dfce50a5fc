// Picture and sprite-sheet loading: the input's first two bytes are the frame size the game asks
// for (little-endian, 0 to 65,535), the rest a PNG file in the data folder. Whatever the file,
// the slot ends up either empty or with pixel arrays as large as its texture side says.
#include "TOLVCore.h"
#include "TOLVSys.h"
#include "fuzz_support.h"

static constexpr int kSlot = 5;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return system(("mkdir -p " + Scratch() / "Data/576").c_str());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const int frameSize = in.Byte() | in.Byte() << 8;
  WriteWholeFile(Scratch() / "Data/576/fuzz.png", in.Rest());
  TOLVCore core;
  snprintf(core.BaseDir, sizeof core.BaseDir, "%s", Scratch().Path.c_str());
  core.GameNum = 576;
  core.LoadImg(kSlot, "fuzz", frameSize);
  if (ASys.ImgFrames[kSlot] >= 0) {
    FUZZ_CHECK(ASys.ImageReady(kSlot));
    FUZZ_CHECK(ASys.iSize[kSlot] <= TOLVSys::kMaxTextureSide);
    FUZZ_CHECK(ASys.ImgFrames[kSlot] >= 1);
  }
  return 0;
}
