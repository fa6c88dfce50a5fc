// TOLVCore: the game-facing half of the engine. The game class derives from it and calls it for
// drawing, text, sound, input, strings, random numbers and files. Nothing here touches GLFW, GL or
// AL: every call reads or writes the platform object ASys (TOLVSys.h), so all of it is safe to run
// without a window or an audio device.
#pragma once

#include <cstdint>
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
  // Wall-clock milliseconds since Begin: for dates, the run-time report and anything shown.
  static int Mills();
  // Monotonic milliseconds, near 0 at start-up: the loop paces on this, so setting the system
  // clock never stalls or hurries it.
  static int PaceMills();
  // Sleeps until PaceMills reaches `paceMs` (at once when it already has).
  static void RestUntil(int paceMs);
  // Where PaceMills reads the time and RestUntil waits for it: the monotonic clock. Tests put a
  // clock of their own here and move it on by hand, so that nothing they check waits in real time.
  struct PaceClockSource {
    int64_t (*NowMs)();
    void (*SleepUntilMs)(int64_t ms);
  };
  static PaceClockSource PaceClock;
  static int StartTick();
  // Takes the processor clock anew as the mark StartTick returns.
  static void RestartTick();
  static void Rest(int ms);
  void SetTitle(const string& title);
  string GetTitle() const;
  void FlipFullscreen();
  void Set3DS(int) {}
  // Derives BaseDir from the program path: everything before the last '/' or '\\', else ".".
  void SetBaseDir(const char* programPath);
  // The real path of the running executable, read from selfLink (the kernel's link to it), so a
  // command on the PATH that is a symbolic link still leads to the folder of the real file;
  // programPath when that link can't be read.
  static string RunningProgramPath(const char* programPath,
                                   const char* selfLink = "/proc/self/exe");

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
  // Colours are 0..255 and alphas 0..1 at the calls; sizes are factors, angles degrees.
  void ResetDraw();
  void SetSize(float s);
  void SetSize(float sx, float sy);
  void SetRot(float deg);
  void SetLineThickness(float t);
  void Thick(float t) { SetLineThickness(t); }
  void Width(float t) { SetLineThickness(t); }
  void SetLineWidth(float t) { SetLineThickness(t); }
  void SetLineThick(float t) { SetLineThickness(t); }
  void SetCol(float r, float g, float b);
  void SetCol(float r, float g, float b, float a);
  // The first colour is the top one (colour B), the second the bottom one (colour A).
  void SetGradient(float r1, float g1, float b1, float a1, float r2, float g2, float b2, float a2);
  void SetAlpha(float a);
  void Alpha(float a) { SetAlpha(a); }
  void Ink(int n);
  void InkRot(float h) { HSV2RGB(h, 1, 1); }
  void InkRot(float h, float s) { HSV2RGB(h, s, 1); }
  void InkRot(float h, float s, float v) { HSV2RGB(h, s, v); }
  void HSV2RGB(double h, double s, double v);
  float GetCol(int i) const;
  void SetDepth(float d) { SetDepth(d, d); }
  void Depth(float d) { SetDepth(d, d); }
  void SetDepth(float dx, float dy);
  void SetBlend(int mode);
  void Smooth(int n);
  void SetSmooth(int n) { Smooth(n); }
  void SetFont(int slot);
  void CLS(float r, float g, float b);
  void SetCLS(float r, float g, float b) { CLS(r, g, b); }
  void FadeCLS(float r, float g, float b, float speed);
  void SetCLSRot(float deg, float lo, float hi);
  void CLSGradient(float r1, float g1, float b1, float a1, float r2, float g2, float b2, float a2);

  void Rect(float x, float y, float w, float h);
  void Rect(float x, float y, float size);
  void Plot(float x, float y) { Rect(x, y, 1, 1); }
  void Rect_UL(float x, float y, float size) { Rect_UL(x, y, size, size); }
  void Rect_UL(float x, float y, float w, float h) { Rect(x + w / 2, y + h / 2, w, h); }
  void Quad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  void Oval(float x, float y, float w, float h);
  void Oval(float x, float y, float r) { Oval(x, y, 2 * r, 2 * r); }
  void Circle(float x, float y, float r) { Oval(x, y, 2 * r, 2 * r); }
  void Circle(float x, float y, float w, float h) { Oval(x, y, w, h); }
  void Oval_UL(float x, float y, float w, float h) { Oval(x + w / 2, y + h / 2, w, h); }
  void Oval_UL(float x, float y, float r) { Oval(x + r, y + r, 2 * r, 2 * r); }
  void Circle_UL(float x, float y, float r) { Oval(x + r, y + r, 2 * r, 2 * r); }
  void FullTri(float x1, float y1, float x2, float y2, float x3, float y3);
  void Tri(float x, float y, float w, float h);
  void Tri_Fix(float x, float y, float w, float h, float k);
  void Fan(float x, float y, float r);
  void Line(float x1, float y1, float x2, float y2);
  void DrawImg(int slot, float x, float y) { DrawImg(slot, x, y, 0); }
  void DrawImg(int slot, float x, float y, int frame);
  void DrawImg(int slot, float x, float y, int frame, int) { DrawImg(slot, x, y, frame); }
  void DrawBlur(int slot, float x, float y) { DrawBlur(slot, x, y, 0); }
  void DrawBlur(int slot, float x, float y, int frame);
  void QuadImg(int slot, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
               float y4, int frame);
  void DrawBuffer();

  // ===== Frame hand-over and renderer (TOLVCore_render.cpp) =====
  int UpdateFPS = 0, RenderFPS = 0, PolyStat = 0;
  int PixelW = 0, PixelH = 0, CanvasW = 0, CanvasH = 0;
  int RenderCountLive = 0;
  int RenderSampleMark = 0;
  void BufferGame();
  void RenderGame(float& w, float& h);

  // ===== Images, sprite sheets, font and text (TOLVCore_images.cpp, TOLVCore_text.cpp) =====
  void LoadImg(int slot, const string& name, int frameSize);
  void LoadImgFull(int slot, const string& name, int frameSize) { LoadImg(slot, name, frameSize); }
  void LoadFont(int slot, const string& name);
  // align: 0 starts the text at x, 1 centres it on x, 2 ends it at x. The last argument of the
  // long forms is accepted and ignored.
  void Text(float x, float y, const string& s, float align = 0);
  void Text(float x, float y, const string& s, float align, float) { Text(x, y, s, align); }
  void Text(float x, float y, int n, float align = 0);
  void Text(float x, float y, int n, float align, float) { Text(x, y, n, align); }
  void Text(float x, float y, float f, float align = 0);
  void Text(float x, float y, float f, float align, float) { Text(x, y, f, align); }
  // Draws one character and returns its advance in font pixels.
  int Text(float x, float y, char c, float align = 1);
  int Text(float x, float y, char c, float align, float) { return Text(x, y, c, align); }
  float StringWidth(const string& s) const;
  float StringWidth(char c) const;
  float CharWidth(char c) const { return StringWidth(c); }

  // ===== Pixel buffers and screenshots (TOLVCore_buffers.cpp) =====
  void CreateBuffer(int slot, int size);
  void BufferCLS(int slot);
  void BufferFill(int slot, int r, int g, int b, int a);
  // Line and plot paint with colour A of the draw state.
  void BufferLine(int slot, float x1, float y1, float x2, float y2);
  void BufferPlot(int slot, float x, float y);
  void BufferTile(int dst, int src, float x, float y, int frame);
  void TakeScreenshot();
  void CopyBuffer();
  void SetWindow(int w, int h);

  // ===== Input polling and virtual keys (TOLVCore_input.cpp) =====
  int F1Latch = 0, F2Latch = 0, F2Toggle = 0;
  int PadNavigation = 0;  // read by PlayKey; set once at start-up
  int PollCountLive = 0, PollSampleMark = 0;
  void PollInput(int invertY);
  float Joy(int k);
  int mdall();
  // Draws frame `frame` of image `img` centred at (x, y) and returns the pointer slot + 1 while a
  // pointer presses inside its square, else 0.
  int Button(int img, float x, float y, int frame);
  int PlayKey(int b);
  int PlayKeyAll(int b);
  int SetKey(int k, int code);
  int KeyValue(int k, int slot);
  // The slots that hold a virtual key's bindings, oldest first; the newest is the last.
  static constexpr int kFirstBindingSlot = 48, kNewestBindingSlot = 63;
  // Binding codes below this are keyboard keys; from it, 100 x (5 + pad) + button or axis.
  static constexpr int kFirstPadCode = 500;
  void FlushKeys();
  float StickX();
  float StickY();
  int JoyDown(int b);
  int JoyDown(int b, int pad);
  float JoyAxis(int a);
  float JoyAxis(int a, int pad);
  float MouseX();
  float MouseY();
  float MouseX(int i);
  float MouseY(int i);
  float TouchX() { return MouseX(); }
  float TouchY() { return MouseY(); }
  float TouchX(int i) { return MouseX(i); }
  float TouchY(int i) { return MouseY(i); }
  int MouseDown();
  int MouseDown(int i);
  int TouchDown() { return MouseDown(); }
  int TouchDown(int i) { return MouseDown(i); }
  int MouseDown_Alt();
  int MouseDown_Alt(int i);
  int TouchDown_Alt() { return MouseDown_Alt(); }
  int TouchDown_Alt(int i) { return MouseDown_Alt(i); }
  int MouseHeld();
  int MouseHeld(int i);
  // Wheel notches turned since the last poll: positive away from the user, negative towards.
  float MouseWheel();
  int TouchHeld() { return MouseHeld(); }
  int TouchHeld(int i) { return MouseHeld(i); }
  int MouseIn(float x, float y, float w, float h);
  int MouseIn_Centered(float x, float y, float w, float h);
  int MouseIn_Radius(float x, float y, float r);
  void BumpCursor();

  // ===== Key capture and key names (TOLVCore_keynames.cpp) =====
  void LockForGet();
  // Locks one input until it is released, so GetKey goes on to the next one newly down: a frame
  // reads every key pressed since the last without losing one.
  void LockKey(int code);
  int GetKey();
  string KeyName(int code);

  // ===== Sound effects (TOLVCore_sound.cpp) =====
  // True when name ends in ext in lower case, capitalised or upper case (".wav", ".Wav", ".WAV").
  static bool HasAudioExtension(const string& name, const string& ext);
  // Data-folder names may be written with backslashes; the file system wants slashes.
  static string ForwardSlashes(string name);
  void LoadSFX(int slot);
  void LoadSFX(int slot, const string& name);
  void PlaySFX(int slot);
  void PlaySFX(int slot, float pitch);
  void PlaySFX(int slot, float pitch, float vol);
  void PlaySFX(int slot, float pitch, float vol, float pan);
  void PlaySFX(int slot, float pitch, float vol, float pan, int loop);

  // ===== Music streaming (TOLVCore_music.cpp) =====
  void PlayMusic(const string& name);
  void PlayMusic(const string& name, int loop);
  void MusicHandler();
  void StopMusic();
  void MusicPitch(float p);
  void MusicPan(float p);
  void MusicVolume(float v);

  // ===== Scrambling, checksums and compact encodings (TOLVCore_codecs.cpp) =====
  static constexpr int kKeySize = 1024;
  static constexpr int kScrambleTableSize = 64;
  char GameKey[kKeySize] = {};
  // Stays zero, so scrambling only shifts by 0, until a keyword is set with a positive GameNum.
  signed char GameScramble[kScrambleTableSize] = {};

  void SetKeyword(const string& k);
  void SetNum(int n);
  int GetNum() const;
  void Rescramble();
  // Same length as s, every character 32..123; characters outside space..'{' count as spaces.
  string ScrambleTxt(const string& s) const;
  static string UnscrambleTxt(const string& s);
  // 0..3716.
  static int Checksum(const string& s, int k);
  int Checksum(const string& s) const;
  // Digits 0..63 as _ - 0-9 A-Z a-z (Char64b: a space for 0); values wrap modulo 64.
  static string Char64(int v);
  static string Char64b(int v);
  static int Int64(char c);
  // Four digits, least significant first; 0..16,777,215 come back unchanged.
  static string Char64x4(long v);
  static long Int64x4(const char* s);
  // Bits 29..0 in six five-bit groups, each a capital (1..26) or a space.
  static string SixDigitString(long a);
  static string SixDigitString(long a, long b);
  static string SixDigitString(long a, long b, long c);
  static int SixDigitString(const string& s);
  static string JNKrunch(const string& s);
  static string JuNKrunch(const string& s);
  // Field n (from 1) of s, or "-=+=-" when there is none.
  static string Split(const string& s, char sep, int n);
  static int SplitCount(const string& s, char sep);

  // ===== Files (TOLVCore_files.cpp) =====
  // What an int read past the end of a file gives: the engine's mark for a missing value.
  static constexpr int kNoValue = -37171;
  // One file open at a time. Names are relative to the save folder: BaseDir, or the user's data
  // folder when BaseDir cannot be written to (files not yet there are then read from BaseDir).
  // A written file replaces the old one only after it is closed, so an unfinished write never
  // damages what was there. Writing starts from the old file's first `keepBytes` bytes (all of
  // them without the argument); a file no one may write to is left alone and the open fails.
  int WriteFile(const string& name);
  int WriteFile(const string& name, long keepBytes);
  int ReadFile(const string& name);
  // 1 while a closed file is still on its way to the disk; with `wait` set, waits for it to
  // arrive first. Says "Error Writing File" for each file that failed on the way.
  int FileBusy(const string& name, int wait);
  static void WriteInt(int v);
  static void WriteByte(char c);
  static void WriteBytes(const char* p, int n);
  static void WriteString(const string& s);
  static void WriteLine(const string& s);
  static void BulkClear();
  static void BulkInt(int v);
  static void BulkWrite();
  // -37171 when fewer than 4 bytes remain; 0 when no file is open.
  static int ReadInt();
  static int ReadByte();
  static char* ReadString();
  static string ReadLine();
  static int FilePos();
  static void FileSeek(int pos);
  // The open file's size in bytes; 0 with none open.
  static long FileSize();
  static void CloseFile();
  // Appends n ints to the file `name` and flushes them to the disk before returning: 1 once
  // they are there. A journal grows this way, one record a call, whatever file is open.
  int AppendInts(const string& name, const int* v, int n);
  // Removes the regular file `name` from the save folder; 1 when it is gone.
  int RemoveFile(const string& name);
  // Takes the save folder's writer lock `name` for this run: 1 when this copy of the game may
  // write there, 0 when another copy holds it.
  int TakeWriterLock(const string& name);
  // Reads the whole of the regular file `path` (not relative to the save folder) into `text`,
  // never waiting on it: 0, with `why` saying so, for anything but a regular file, one that
  // cannot be opened, or one larger than `maxBytes`.
  static int ReadWholeFile(const string& path, string& text, long maxBytes, string& why);
  // Writes that failed so far ("Error Writing File" each), and why the last one did.
  static int WriteFailures;
  static string WriteFailureReason();
  // The folder that keeps the settings, save and screenshot files.
  string SaveFolder();
  // Copies the file `name` (from where ReadFile reads it) into the save folder as
  // "<name>.<date>_<time>", flushed to the disk, so it survives being written over. Returns the
  // copy's name, or an empty text when no copy could be made.
  string KeepDatedCopy(const string& name);

  // ===== Online requests (TOLVCore_http.cpp) =====
  // Starts a GET to "/" + path + the escaped data, carried on by URLStep. 0 when the back-off
  // after a failed request skips it.
  int GetURL(const string& host, const string& path, const string& data);
  // Carries the running GET on without waiting. 1 while it runs; 0 once it has ended, with its
  // reply's framed data in `reply` (the previous reply when this one failed).
  int URLStep(string& reply);
  // The data as it travels in a request target: awkward bytes as "*!X!*", bytes above 127 dropped.
  static string EscapeURLData(const string& data);
  static string MyName();
  static int OpenBrowser(const string& url);
};
