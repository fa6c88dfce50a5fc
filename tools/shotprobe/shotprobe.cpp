// shotprobe: what a screenshot shows, in numbers a shell script can test. Prints the picture's
// size, then for a region (the whole picture by default) the number of distinct colours, the
// mean colour, with --near the number of pixels within a tolerance of a given colour, and with
// --differs the number of pixels that differ from another screenshot (all, if the sizes differ),
// and with --map the region row by row, '#' for a pixel near the --near colour and '.' for others.
//
//   shotprobe <file.png> [--region X Y W H] [--near R G B TOLERANCE [--map]] [--differs OTHER.png]
#include <lodepng.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

void PrintUsage() {
  std::fprintf(stderr,
               "usage: shotprobe <file.png> [--region X Y W H] [--near R G B TOLERANCE [--map]] "
               "[--differs OTHER.png]\n");
}

struct Options {
  std::string File;
  long X = 0, Y = 0, W = -1, H = -1;
  int Near[3] = {0, 0, 0};
  int Tolerance = -1;  // -1: no --near count
  std::string Other;   // empty: no --differs count
  bool Map = false;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  o.File = argv[1];
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--region") == 0 && i + 4 < argc) {
      o.X = std::atol(argv[i + 1]), o.Y = std::atol(argv[i + 2]);
      o.W = std::atol(argv[i + 3]), o.H = std::atol(argv[i + 4]);
      i += 4;
    } else if (std::strcmp(argv[i], "--near") == 0 && i + 4 < argc) {
      for (int c = 0; c < 3; ++c) o.Near[c] = std::atoi(argv[i + 1 + c]);
      o.Tolerance = std::atoi(argv[i + 4]);
      i += 4;
    } else if (std::strcmp(argv[i], "--map") == 0) {
      o.Map = true;
    } else if (std::strcmp(argv[i], "--differs") == 0 && i + 1 < argc) {
      o.Other = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    PrintUsage();
    return 2;
  }
  std::vector<unsigned char> rgba;
  unsigned w = 0, h = 0;
  if (lodepng::decode(rgba, w, h, o.File) != 0) {
    std::fprintf(stderr, "shotprobe: cannot read %s\n", o.File.c_str());
    return 1;
  }
  // The region is cut to the picture.
  const long x0 = o.X < 0 ? 0 : o.X, y0 = o.Y < 0 ? 0 : o.Y;
  const long x1 = o.W < 0 ? long(w) : std::min(long(w), o.X + o.W);
  const long y1 = o.H < 0 ? long(h) : std::min(long(h), o.Y + o.H);
  std::vector<unsigned char> other;
  unsigned ow = 0, oh = 0;
  if (!o.Other.empty() && lodepng::decode(other, ow, oh, o.Other) != 0) {
    std::fprintf(stderr, "shotprobe: cannot read %s\n", o.Other.c_str());
    return 1;
  }
  const bool sameSize = ow == w && oh == h;
  long differs = 0;
  std::set<unsigned> colours;
  double sum[3] = {0, 0, 0};
  long pixels = 0, near = 0;
  std::string map;
  for (long y = y0; y < y1; ++y) {
    map += "row ";
    for (long x = x0; x < x1; ++x) {
      const unsigned char* p = &rgba[(size_t(y) * w + size_t(x)) * 4];
      colours.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
      bool close = o.Tolerance >= 0;
      for (int c = 0; c < 3; ++c) {
        sum[c] += p[c];
        close = close && std::abs(int(p[c]) - o.Near[c]) <= o.Tolerance;
      }
      pixels += 1;
      near += close ? 1 : 0;
      map += close ? '#' : '.';
      if (!o.Other.empty()) differs += !sameSize || std::memcmp(p, &other[size_t(p - rgba.data())], 4) != 0;
    }
    map += '\n';
  }
  std::printf("size %u %u\n", w, h);
  std::printf("colours %zu\n", colours.size());
  const double n = pixels > 0 ? double(pixels) : 1;
  std::printf("mean %d %d %d\n", int(sum[0] / n), int(sum[1] / n), int(sum[2] / n));
  if (o.Tolerance >= 0) std::printf("near %ld\n", near);
  if (o.Map && o.Tolerance >= 0) std::fputs(map.c_str(), stdout);
  if (!o.Other.empty()) std::printf("differs %ld\n", differs);
  return 0;
}
