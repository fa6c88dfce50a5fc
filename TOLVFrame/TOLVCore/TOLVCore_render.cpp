// The frame hand-over and the render call. BufferGame queues the statistics overlay and hands the
// update's list to the renderer; RenderGame draws the last handed-over list and then works out
// the canvas size the next update lays out on (800 units wide landscape, 512 portrait).
#include "TOLVCore.h"
#include "TOLVSys.h"

int rw2 = 0, rh2 = 0;
float ViewScale = 2.0f / 800.0f;
int iBump = 0;

// A wide or tall canvas loses this margin on its long axis.
static constexpr float kBumpMargin = 32;
static constexpr int kSampleMs = 1000;

void TOLVCore::BufferGame() {
  if (DebugMode == 1) {
    ResetDraw();
    SetSize(0.5f);
    const int updates = UpdateFPS == 59 ? 60 : UpdateFPS;
    const int renders = RenderFPS == 59 ? 60 : RenderFPS;
    const float height = ASys.ViewWidth / ASys.Aspect;
    const float y = iBump == 1 ? height - 40 : height - 8;
    Text(8, y, fstr("Update %ifps - Render %ifps - Polys %i", updates, renders, PolyStat), 0);
  }
  ASys.RenderBuffer();
  PolyStat = ASys.PolyCounter;
  ASys.DrawTo = 0;
  ASys.CurBlend = 1;
}

void TOLVCore::RenderGame(float& w, float& h) {
  RenderCountLive += 1;
  const int now = Mills();
  if (now - RenderSampleMark >= kSampleMs || RenderSampleMark - now >= kSampleMs) {
    RenderSampleMark = now;
    RenderFPS = RenderCountLive;
    RenderCountLive = 0;
  }
  ASys.RenderSys(Overscan);
  w = ASys.ViewWidth;
  rw2 = int(w / 2);
  h = ASys.ViewWidth / ASys.Aspect;
  rh2 = int(h / 2);
  ASys.ViewWidth = 800;
  ASys.ImageScale = 1.0f;
  if (h > w) {
    ASys.ViewWidth = 512;
    ASys.ImageScale = 800.0f / 512.0f;
  }
  iBump = 0;
  if (h > 2 * w) {
    iBump = 1;
    h -= kBumpMargin;
    rh2 -= int(kBumpMargin);
  }
  if (w > 2 * h) {
    iBump = 2;
    w -= kBumpMargin;
    rw2 -= int(kBumpMargin);
  }
  ASys.HalfCanvasW = float(rw2);
  ASys.HalfCanvasH = float(rh2);
  CanvasW = int(w);
  CanvasH = int(h);
  PixelW = ASys.FramebufferW;
  PixelH = ASys.FramebufferH;
  ViewScale = 2 / ASys.ViewWidth;
}
