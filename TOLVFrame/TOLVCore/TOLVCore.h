// TOLVCore: the game-facing half of the engine. The game class derives from it and calls it for
// drawing, text, sound, input, strings, random numbers and files. Nothing here touches GLFW, GL or
// AL: every call reads or writes the platform object ASys (TOLVSys.h), so all of it is safe to run
// without a window or an audio device.
#pragma once

#include <string>

using std::string;

class TOLVCore {
public:
  // ===== Start-up, window and clock (TOLVCore_startup.cpp) =====
  static constexpr int kTitleSize = 1024;
  static constexpr int kBaseDirSize = 4096;

  char GameTitle[kTitleSize] = {};
  int GameNum = 0;
  // Directory of the executable; prefix of every data and save path.
  char BaseDir[kBaseDirSize] = ".";
  int Active = 0;  // 1 while the window has focus, -1 otherwise
  int NextUpdate = 0, NextRender = 0;
  int GameBreak = 0;
  int DebugMode = 0;
  int LoadTo = 0;
  int GameVersion = 0;
  float SFXVol = 0, MusicVol = 0, Overscan = 0;

  // Returns 1 when the engine is up, 0 when no window could be opened (the failure is logged).
  int Begin(int gameNum, const string& title);
  int Terminate();
  static int Mills();
  static int StartTick();
  static void Rest(int ms);
  void SetTitle(const string& title);
  string GetTitle() const;
  void FlipFullscreen();
  void Set3DS(int) {}
  // Derives BaseDir from the program path: everything before the last '/' or '\\', else ".".
  void SetBaseDir(const char* programPath);

  // ===== Random numbers (TOLVCore_random.cpp) =====
  int SeedRnd(int s);
  int SeedRnd();
  float Rnd(float lo, float hi);
  float Rnd(float x);
  int Rand(float a, float b);
  int Rand(float x);
  float tRnd(float lo, float hi);
  float tRnd(float x);
  int tRand(float a, float b);
  int tRand(float x);

  // ===== Formatting pool and engine log (TOLVCore_log.cpp) =====
  static constexpr int kTempSlots = 30;
  static constexpr int kTempSize = 16384;
  static char* fstr(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
  static void tstr(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
  static int Debuglog(const string& s);
  static int DebugLog(const string& s) { return Debuglog(s); }
  static int Debug(const string& s) { return Debuglog(s); }
  static int Print(const string& s) { return Debuglog(s); }

  // ===== Text helpers (TOLVCore_strings.cpp) =====
  static string Left(const string& s, int n);
  static string Right(const string& s, int n);
  static string Mid(const string& s, int start, int n);
  static string Trim(const string& s);
  static string Strip(const string& s);
  static string LeftPad(const string& s, int n, char c);
  static string RightPad(const string& s, int n, char c);
  static string iniLeft(const string& s);
  static string iniRight(const string& s);
  static string nth(int n);
  static string Hex(int v);
  static int HexToInt(const string& s);
  static string Bin(int v);
  static int BinToInt(const string& s);
  static int StrToInt(const string& s);
  static int ToInt(const string& s) { return StrToInt(s); }

  // ===== Maths in degrees and the spiral walk (TOLVCore_maths.cpp) =====
  static float Sin(float a);
  static float Cos(float a);
  static float Mod(float a, float b);
  static float Abs(float v);
  static int Abs(int v);
  static float Atan2(float y, float x);
  static float aTan2(float y, float x) { return Atan2(y, x); }
  static float Atan2(float x1, float y1, float x2, float y2);
  static float aTan2(float x1, float y1, float x2, float y2) { return Atan2(x1, y1, x2, y2); }
  static float Dist(float x1, float y1, float x2, float y2);
  static float Pyth(float a, float b);
  static float WhichWayDoIGo(float a, float b);
  static float WhichWayDoIGo(float a, float b, float lo, float hi);
  static int SpiralAt(int x, int y, int w, int h);

  // ===== Collision tests (TOLVCore_collision.cpp) =====
  static float CollideX, CollideY;
  static int Collide_Point_Circle(float px, float py, float cx, float cy, float r);
  static int Collide_Circle_Circle(float x1, float y1, float r1, float x2, float y2, float r2);
  static int Collide_Line_Line(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                               float y4);
  static int Collide_Rect_Rect(float x1, float y1, float w1, float h1, float x2, float y2, float w2,
                               float h2);
  static int Collide_Rect_Rect_Complex(float x1, float y1, float w1, float h1, float x2, float y2,
                                       float w2, float h2);

  // ===== Date and time (TOLVCore_datetime.cpp) =====
  static int Date_Day();
  static int Date_Month();
  static int Date_Year();
  static int Time_Hour();
  static int Time_Minute();
  static int Time_Second();
  static string Date_str();
  static string Time_str();
  static string DateTime_str();
  static string DateTime_file();
  static string DateTime_fileb();

  // ===== Draw state and draw list (TOLVCore_draw_state.cpp, TOLVCore_draw_list.cpp) =====
  void ResetDraw();
  void SetSize(float s);
  void SetSize(float sx, float sy);
  void SetRot(float deg);
  void SetCol(float r, float g, float b);
  void SetCol(float r, float g, float b, float a);
  void Rect(float x, float y, float w, float h);
  void Rect(float x, float y, float size);

  // ===== Frame hand-over and renderer (TOLVCore_render.cpp) =====
  int UpdateFPS = 0, RenderFPS = 0, PolyStat = 0;
  int PixelW = 0, PixelH = 0, CanvasW = 0, CanvasH = 0;
  int RenderCountLive = 0;
  int RenderSampleMark = 0;
  void BufferGame();
  void RenderGame(float& w, float& h);

  // ===== Images, sprite sheets, font and text (TOLVCore_images.cpp, TOLVCore_text.cpp) =====
  void Text(const string& s, float x, float y, int align);

  // ===== Pixel buffers and screenshots (TOLVCore_buffers.cpp) =====

  // ===== Input polling and virtual keys (TOLVCore_input.cpp) =====
  int F1Latch = 0, F2Latch = 0, F2Toggle = 0;
  int PadNavigation = 0;  // read by PlayKey; set once at start-up
  int PollCountLive = 0, PollSampleMark = 0;
  void PollInput(int invertY);
  float Joy(int k);
  int mdall();
  int Button(int img, float x, float y, int frame);
  int PlayKey(int b);
  int SetKey(int k, int code);
  int KeyValue(int k, int slot);
  void FlushKeys();

  // ===== Key capture and key names (TOLVCore_keynames.cpp) =====

  // ===== Sound effects (TOLVCore_sound.cpp) =====
  void PlaySFX(int slot);
  void PlaySFX(int slot, float pitch);

  // ===== Music streaming (TOLVCore_music.cpp) =====
  void MusicHandler();
  void StopMusic();
  void PlayMusic(const string& name);
  void PlayMusic(const string& name, int loop);

  // ===== Scrambling, checksums and compact encodings (TOLVCore_codecs.cpp) =====
  void SetKeyword(const string& k);
  void Rescramble();

  // ===== Files (TOLVCore_files.cpp) =====

  // ===== Online requests (TOLVCore_http.cpp) =====
};
