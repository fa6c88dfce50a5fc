// shotpixels: prints the colour of each pixel named on the command line, one "r g b" line per
// point in the order given, so that a shell script can check what a screenshot shows.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <lodepng.h>

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: shotpixels <file.png> <x> <y> [<x> <y> ...]\n");
    return 2;
  }
  std::vector<unsigned char> pixels;
  unsigned w = 0, h = 0;
  if (const unsigned error = lodepng::decode(pixels, w, h, argv[1])) {
    std::fprintf(stderr, "shotpixels: %s: %s\n", argv[1], lodepng_error_text(error));
    return 1;
  }
  for (int i = 2; i + 1 < argc; i += 2) {
    const long x = std::strtol(argv[i], nullptr, 10), y = std::strtol(argv[i + 1], nullptr, 10);
    if (x < 0 || y < 0 || x >= long(w) || y >= long(h)) {
      std::fprintf(stderr, "shotpixels: (%ld, %ld) lies outside the %ux%u picture\n", x, y, w, h);
      return 1;
    }
    const unsigned char* p = &pixels[4 * (size_t(y) * w + size_t(x))];
    std::printf("%d %d %d\n", p[0], p[1], p[2]);
  }
  return 0;
}
