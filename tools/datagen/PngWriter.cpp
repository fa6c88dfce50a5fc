// Writes a canvas as an 8-bit RGBA PNG with lodepng; the encoder is deterministic,
// so the same canvas always gives the same file.
#include <lodepng.h>

#include <cstdio>

#include "FileWriters.h"

bool WritePng(const std::string& path, const Canvas& picture) {
  const unsigned error = lodepng_encode32_file(path.c_str(), picture.Pixels().data(),
                                               static_cast<unsigned>(picture.Width()),
                                               static_cast<unsigned>(picture.Height()));
  if (error != 0) {
    std::fprintf(stderr, "datagen: cannot write %s: %s\n", path.c_str(), lodepng_error_text(error));
    return false;
  }
  return true;
}
