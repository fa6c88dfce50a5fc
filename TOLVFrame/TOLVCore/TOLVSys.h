// TOLVSys: the platform layer. One instance, ASys, owns the window, the audio device, the draw
// lists, the image tables, the input tables, the file layer and the HTTP client. This header is
// plain data and declarations: the GLFW, GL and AL handles live in TOLVSys_platform.h, which only
// the TOLVSys_*.cpp files include.
#pragma once

#include <string>

class TOLVSys {
public:
  // ===== Draw list and draw state (TOLVSys_render.cpp; filled by TOLVCore_draw_*.cpp) =====
  static constexpr int kRecordSlots = 30;
  static constexpr int kDrawRecords = 16666;
  static constexpr int kDrawSetSlots = 51;  // slots are numbered 1..50
  double Draw[kDrawRecords][kRecordSlots] = {};
  int DrawTo = 0;
  float DrawSet[kDrawSetSlots] = {};
  int CurBlend = 0;
  int FontSlot = 0;
  float HalfCanvasW = 0, HalfCanvasH = 0;

  // ===== Short texts of the platform layer (TOLVSys_window.cpp) =====
  static constexpr int kTempSysSize = 1024;
  // Formats into the layer's one 1 KiB buffer, valid until the next call.
  static char* fstrSys(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

  // ===== Window and frame (TOLVSys_window.cpp) =====
  int FramebufferW = 0, FramebufferH = 0;
  int PolyCounter = 0, ObjCounter = 0;
  float ViewWidth = 800, ImageScale = 1, Aspect = 800.0f / 600.0f;

  // Opens GLFW, the provisional window, the audio device and the real window.
  void SysInit(const char* title);
  // Replaces the window with a new one of w x h pixels (or the monitor's size when fullscreen).
  void SetScreen(int w, int h);
  void FlipFull();
  void HiResRender();
  void Force1920() {}
  void Close();
  // 1 once a window exists; every call that needs one checks this and carries on without it.
  int HasWindow() const;

  // ===== Renderer (TOLVSys_render.cpp) =====
  void RenderSys(float overscan);
  void RenderBuffer();

  // ===== Images and sprite sheets (TOLVSys_images.cpp) =====

  // ===== Pixel buffers and screenshots (TOLVSys_buffers.cpp) =====
  static constexpr int kScreenshotNameSize = 128;
  char ScreenshotName[kScreenshotNameSize] = {};

  // ===== Audio device, sound effects and music (TOLVSys_audio.cpp, TOLVSys_sound.cpp, TOLVSys_music.cpp) =====
  void OpenAudio_Sys();
  void CloseAudio_Sys();

  // ===== Input tables (TOLVSys_input.cpp) =====
  static constexpr int kButtons = 128;
  static constexpr int kPointerSlots = 10;
  static constexpr int kPads = 4;
  static constexpr int kBindingSlots = 64;
  static constexpr int kVirtualKeys = 16;
  int Button[kButtons] = {};
  float Touch[kPointerSlots][10] = {};
  float Joy[kPads][100] = {};
  int redef[kBindingSlots][kVirtualKeys] = {};
  float Keyv[128] = {};
  void PollInputB(int invertY);
  void FlushKeys();
  int IsBut(int b) const { return Button[b]; }

  // ===== File layer (TOLVSys_files.cpp) =====

  // ===== HTTP client (TOLVSys_http.cpp) =====
};

extern TOLVSys ASys;

// Engine-wide values the renderer refreshes every frame and the drawing calls read.
extern int rw2, rh2;
extern float ViewScale;
extern int iBump;
extern float OverscanScaleX, OverscanScaleY;
extern int AudioEnabled;
