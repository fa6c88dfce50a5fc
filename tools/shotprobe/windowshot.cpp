// windowshot: saves what an X window shows on the screen now as a PNG, without asking the
// program that owns it for anything (a game's own screenshot key makes it draw a frame).
//
//   windowshot <window-id> <out.png>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <lodepng.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// The share of a channel's mask that a pixel's value holds, as 0..255.
static unsigned char Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) shift += 1;
  const unsigned long top = mask >> shift;
  return (unsigned char)(((pixel & mask) >> shift) * 255 / top);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: windowshot <window-id> <out.png>\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "windowshot: no display\n");
    return 1;
  }
  const Window window = Window(std::strtoul(argv[1], nullptr, 0));
  XWindowAttributes a = {};
  if (!XGetWindowAttributes(display, window, &a)) return 1;
  XImage* image = XGetImage(display, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (!image) {
    std::fprintf(stderr, "windowshot: cannot read window %s\n", argv[1]);
    return 1;
  }
  std::vector<unsigned char> rgba(size_t(a.width) * size_t(a.height) * 4);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      unsigned char* out = &rgba[(size_t(y) * size_t(a.width) + size_t(x)) * 4];
      out[0] = Channel(p, image->red_mask);
      out[1] = Channel(p, image->green_mask);
      out[2] = Channel(p, image->blue_mask);
      out[3] = 255;
    }
  XDestroyImage(image);
  XCloseDisplay(display);
  return lodepng::encode(argv[2], rgba, unsigned(a.width), unsigned(a.height)) == 0 ? 0 : 1;
}
