// A slot's pixels packed as runs of equal texels, for pictures the screen has left behind (the
// engine logo of the loading screen, the title's logo during play): their texture is given back
// and they wait in a few hundred kilobytes instead of megabytes. The game's art is drawn big and
// flat, mostly in long runs; the packing is exact, so a picture comes back texel for texel.
#include <cstring>

#include "TOLVSys.h"

// Each run is two words: how many texels, and the texel.
static constexpr size_t kWordsPerRun = 2;
// Packing that does not at least halve the pixels' memory is not worth unpacking later.
static constexpr size_t kLeastShrink = 2;

void TOLVSys::GiveBackPixels(int slot) {
  std::vector<unsigned char>().swap(Image[slot]);
  PixelsGivenBack = 1;
}

bool TOLVSys::PackPixels(int slot) {
  const std::vector<unsigned char>& pixels = Image[slot];
  const size_t mostWords = pixels.size() / 4 / kLeastShrink;
  std::vector<uint32_t> runs;
  for (size_t at = 0; at + 4 <= pixels.size(); at += 4) {
    uint32_t texel = 0;
    memcpy(&texel, &pixels[at], 4);
    if (!runs.empty() && runs[runs.size() - 1] == texel) {
      runs[runs.size() - 2] += 1;
    } else {
      if (runs.size() + kWordsPerRun > mostWords) return false;
      runs.insert(runs.end(), {1, texel});
    }
  }
  runs.shrink_to_fit();
  PackedPixels[slot].swap(runs);
  GiveBackPixels(slot);
  return true;
}

void TOLVSys::UnpackPixels(int slot) {
  const std::vector<uint32_t>& runs = PackedPixels[slot];
  size_t texels = 0;
  for (size_t r = 0; r < runs.size(); r += kWordsPerRun) texels += runs[r];
  std::vector<unsigned char>& pixels = Image[slot];
  pixels.resize(texels * 4);
  unsigned char* out = pixels.data();
  for (size_t r = 0; r < runs.size(); r += kWordsPerRun)
    for (uint32_t n = 0; n < runs[r]; ++n, out += 4) memcpy(out, &runs[r + 1], 4);
  std::vector<uint32_t>().swap(PackedPixels[slot]);
}
