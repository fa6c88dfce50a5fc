// Platform start-up, the window and shutdown. The window is the only GLFW object; it is replaced
// whole on every size or fullscreen change, which costs nothing since the renderer re-creates
// whatever GL state it needs. Without a display every step logs and carries on.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "TOLVCore.h"
#include "TOLVSys_platform.h"

TOLVSys ASys;
GLFWwindow* window = nullptr;
int isFullscreen = 0;
char GameTitleSys[1024] = {};
unsigned char WhiteBlock[256] = {};
static int GlfwUp = 0;
static char TempstrSys[TOLVSys::kTempSysSize];

char* TOLVSys::fstrSys(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vsnprintf(TempstrSys, sizeof TempstrSys, fmt, args);
  va_end(args);
  return TempstrSys;
}

static void error_callback(int, const char* text) { fprintf(stderr, "Error: %s\n", text); }

void TOLVSys::SysInit(const char* title) {
  snprintf(GameTitleSys, sizeof GameTitleSys, "%s", title);
  FlushKeys();
  ViewWidth = 800.0f;
  ImageScale = 1.0f;
  glfwSetErrorCallback(error_callback);
  GlfwUp = glfwInit();
  if (!GlfwUp) TOLVCore::Debuglog("Initialisation Failed");
  memset(WhiteBlock, 255, sizeof WhiteBlock);
  memset(DrawSet, 0, sizeof DrawSet);
  DrawSet[28] = 1.0f;
  memset(Button, 0, sizeof Button);
  memset(Touch, 0, sizeof Touch);
  memset(Joy, 0, sizeof Joy);
  isFullscreen = 0;
  OpenAudio_Sys();
  SetScreen(800, 600);
  // The first update lays out before any render has measured the canvas.
  ViewScale = 2.0f / ViewWidth;
  rw2 = int(ViewWidth / 2);
  rh2 = int(ViewWidth / Aspect / 2);
  FillKeyNames();
}

int TOLVSys::HasWindow() const { return window != nullptr; }

// Centred on the part of the monitor that panels leave free, or on the whole monitor when GLFW
// cannot tell that part.
static void CentreInWorkArea(GLFWmonitor* monitor, const GLFWvidmode& mode, int w, int h) {
  int x = 0, y = 0, workW = 0, workH = 0;
  glfwGetMonitorWorkarea(monitor, &x, &y, &workW, &workH);
  if (workW <= 0 || workH <= 0) {
    x = y = 0;
    workW = mode.width;
    workH = mode.height;
  }
  glfwSetWindowPos(window, x + workW / 2 - w / 2, y + workH / 2 - h / 2);
}

void TOLVSys::SetScreen(int w, int h) {
  if (!GlfwUp) {
    TOLVCore::Debuglog("ERRORRZ");
    return;
  }
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  // A fullscreen window is never iconified on losing focus: without a window manager nothing
  // could restore it, and GLFW reports errors for trying.
  glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);
  if (window) {
    AllPixelsBack();
    glfwDestroyWindow(window);
  }
  window = nullptr;
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  if (isFullscreen == 0 || !mode) {
    window = glfwCreateWindow(w, h, GameTitleSys, nullptr, nullptr);
    if (window && mode) CentreInWorkArea(monitor, *mode, w, h);
    if (window) TOLVCore::Debuglog("Opened Window");
  } else {
    window = glfwCreateWindow(mode->width, mode->height, GameTitleSys, monitor, nullptr);
    if (window) TOLVCore::Debuglog("Opened Fullscreen");
  }
  FramebufferW = w;
  FramebufferH = h;
  if (!window) {
    TOLVCore::Debuglog("ERRORRZ");
    return;
  }
  WatchWindowX11(window);
  glfwMakeContextCurrent(window);
  glViewport(0, 0, w, h);
  // A new window shows nothing yet, and an exposed one may have lost what it showed.
  WindowStale = 1;
  glfwSetWindowRefreshCallback(window, [](GLFWwindow*) { ASys.WindowStale = 1; });
  glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
  glfwSetInputMode(window, GLFW_STICKY_KEYS, GLFW_FALSE);
  glfwSetInputMode(window, GLFW_STICKY_MOUSE_BUTTONS, GLFW_FALSE);
}

void TOLVSys::FlipFull() {
  isFullscreen = 1 - isFullscreen;
  SetScreen(800, 600);
}

void TOLVSys::HiResRender() {
  if (window) glfwMakeContextCurrent(window);
}

void TOLVSys::Close() {
  CloseAudio_Sys();
  TOLVCore::Debuglog("Closing OpenGL Window");
  if (window) glfwDestroyWindow(window);
  window = nullptr;
  if (GlfwUp) glfwTerminate();
  GlfwUp = 0;
}
