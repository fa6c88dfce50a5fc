// Puts the input poll on a device snapshot that the test fills in: the GLFW reader is replaced by
// a no-op, and the window is focused, 800 x 600 pixels with one pixel per canvas unit, with
// nothing pressed or connected. Screen tests start from here and then press what they need.
#pragma once

#include <cstring>

#include "TOLVSys.h"

inline void UseHeadlessDevices() {
  ASys.ReadDevices = [](TOLVSys::DeviceState&) {};
  ASys.Devices = {};
  ASys.Devices.Focused = 1;
  ASys.Devices.WindowW = 800;
  ASys.Devices.WindowH = 600;
  memset(ASys.Touch, 0, sizeof ASys.Touch);
  memset(ASys.Joy, 0, sizeof ASys.Joy);
  ASys.ViewWidth = 800;
  ASys.HalfCanvasW = 400;
  ASys.HalfCanvasH = 300;
  OverscanScaleX = OverscanScaleY = 1;
}
