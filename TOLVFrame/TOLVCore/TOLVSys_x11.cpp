// X errors about the game's own window. A window destroyed from outside (a tool, a crashed window
// manager) makes every later request on it fail, and Xlib's default answer to an error is to end
// the process at once, losing a save that was due. Errors about the game's window instead mark it
// lost, which the input poll reports as a close request, so the game ends the normal way. The
// same holds when the connection itself dies (the X server ends, as at logout): Xlib's default
// is to exit on the spot, with a save half written, so the game takes that over too.
// Xlib's names (None, Status, Window ...) stay inside this file.
// After the engine's headers: Xlib's macros (AnyKey, None ...) would rename their members.
#include "TOLVSys_platform.h"

#include <X11/Xlib.h>

// GLFW's two X11 accessors, as glfw3native.h declares them; that header would also pull in the
// XRandR headers, which nothing here needs.
extern "C" {
Display* glfwGetX11Display(void);
Window glfwGetX11Window(GLFWwindow* window);
}

namespace {

XErrorHandler OtherErrors = nullptr;
XID WatchedWindow = 0;
int Lost = 0;

// Runs inside Xlib: it may make no X request of its own. Once the window is gone, the errors
// that follow (its GL drawable's, as GLFW tears it down) are about what hung on it.
int OnXError(Display* display, XErrorEvent* error) {
  const bool aboutWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (aboutWindow && WatchedWindow != 0 && error->resourceid == WatchedWindow) Lost = 1;
  if (Lost) return 0;
  return OtherErrors ? OtherErrors(display, error) : 0;
}

// Xlib calls these two once the connection is gone (the first would print and exit); returning
// from both lets the call that found it return too, and every later call on the display does
// nothing, so the loop can finish its save.
int OnConnectionError(Display*) {
  Lost = 1;
  return 0;
}
void OnConnectionLost(Display*, void*) { Lost = 1; }

}  // namespace

// GLFW puts Xlib's default handler back after each of its own guarded requests (as it does when
// a window is made), so the handler is installed again for every new window.
void WatchWindowX11(GLFWwindow* watched) {
  Lost = 0;
  WatchedWindow = watched ? glfwGetX11Window(watched) : 0;
  Display* display = glfwGetX11Display();
  if (!watched || !display) return;
  XSetIOErrorHandler(OnConnectionError);
  XSetIOErrorExitHandler(display, OnConnectionLost, nullptr);
  const XErrorHandler previous = XSetErrorHandler(OnXError);
  if (previous != OnXError) OtherErrors = previous;
}

int WindowLostX11() { return Lost; }
