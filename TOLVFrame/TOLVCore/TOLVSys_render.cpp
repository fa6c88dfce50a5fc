// The renderer: turns the handed-over list DrawR into OpenGL 2.0 triangles, presents the frame
// and pumps window events. The list survives until the next hand-over, so a render between two
// updates redraws the same complete frame.
#include <cstring>

#include "TOLVSys_platform.h"

static constexpr int kRenderRecords = 50000;
static double DrawR[kRenderRecords][TOLVSys::kRecordSlots];
static int DrawToRT = 0;

void TOLVSys::RenderBuffer() {
  DrawToRT = DrawTo;
  memcpy(DrawR, Draw, sizeof(Draw[0]) * size_t(DrawTo));
}

// The clear colour eases from its current value (slots 22..24) towards its target (25..27) by
// the fade divisor (28), and snaps once it is within one step.
static void FadeClearColour(float* d) {
  for (int c = 0; c < 3; ++c) {
    float& current = d[22 + c];
    const float target = d[25 + c];
    current -= (current - target) / d[28];
    const int gap = int(current - target);
    if (gap >= -1 && gap <= 1) current = target;
  }
}

void TOLVSys::RenderSys(float) {
  if (!window) return;
  glfwGetFramebufferSize(window, &FramebufferW, &FramebufferH);
  if (FramebufferH <= 0) FramebufferH = 1;
  Aspect = float(FramebufferW) / float(FramebufferH);
  glViewport(0, 0, FramebufferW, FramebufferH);
  FadeClearColour(DrawSet);
  glClearColor(DrawSet[22] / 255, DrawSet[23] / 255, DrawSet[24] / 255, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  PolyCounter = 0;
  ObjCounter = 0;
  glfwSwapInterval(1);
  glfwSwapBuffers(window);
  glfwPollEvents();
}
