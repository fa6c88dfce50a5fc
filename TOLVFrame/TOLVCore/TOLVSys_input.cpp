// The device poll: reads the one GLFW window's keys and focus into the hard-wired Button table.
// No callbacks and no queue: the event pump at the end of each render leaves the state we read.
#include <cstring>

#include "TOLVSys_platform.h"

static constexpr int kFocusButton = 63;
static constexpr int kF4 = 293;
static constexpr int kQuitButton = 100;

void TOLVSys::FlushKeys() { memset(Button, 0, sizeof Button); }

void TOLVSys::PollInputB(int) {
  FlushKeys();
  if (!window) {
    Button[kFocusButton] = -1;
    return;
  }
  if (glfwGetKey(window, kF4) == GLFW_PRESS || glfwWindowShouldClose(window))
    Button[kQuitButton] = 1;
  Button[kFocusButton] = glfwGetWindowAttrib(window, GLFW_FOCUSED) ? 1 : -1;
}
