// TOLVSys: the platform layer. One instance, ASys, owns the window, the audio device, the draw
// lists, the image tables, the input tables, the file layer and the HTTP client. This header is
// plain data and declarations: the GLFW, GL and AL handles live in TOLVSys_platform.h, which only
// the TOLVSys_*.cpp files include.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

class TOLVSys {
public:
  // ===== Draw list and draw state (TOLVSys_render.cpp; filled by TOLVCore_draw_*.cpp) =====
  static constexpr int kRecordSlots = 30;
  static constexpr int kDrawRecords = 16666;
  static constexpr int kDrawSetSlots = 51;  // slots are numbered 1..50
  // No initialiser: ASys is static and so starts zeroed, and a constructor that zeroed it again
  // would make all 4 MB private memory of the process before a record is drawn.
  double Draw[kDrawRecords][kRecordSlots];
  int DrawTo = 0;
  float DrawSet[kDrawSetSlots] = {};
  int CurBlend = 0;
  int FontSlot = 0;
  float HalfCanvasW = 0, HalfCanvasH = 0;
  // Record kinds (slot 0 of a record). Kind 4 exists in the format but nothing queues it.
  enum RecordKind {
    kKindRect = 1,
    kKindQuad = 2,
    kKindOval = 3,
    kKindFan = 5,
    kKindTri = 6,
    kKindImage = 11,
    kKindQuadImage = 12,
    kKindImageBlur = 13,
    kKindBlend = 50,
  };

  // ===== Short texts of the platform layer (TOLVSys_window.cpp) =====
  static constexpr int kTempSysSize = 1024;
  // Formats into the layer's one 1 KiB buffer, valid until the next call.
  static char* fstrSys(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

  // ===== Window and frame (TOLVSys_window.cpp) =====
  int FramebufferW = 0, FramebufferH = 0;
  int PolyCounter = 0, ObjCounter = 0;
  float ViewWidth = 800, ImageScale = 1, Aspect = 800.0f / 600.0f;

  // Opens GLFW, the audio device and the 800 x 600 window.
  void SysInit(const char* title);
  // Replaces the window with a new one of w x h pixels (or the monitor's size when fullscreen),
  // centred on the monitor's work area.
  void SetScreen(int w, int h);
  void FlipFull();
  void HiResRender();
  void Force1920() {}
  void Close();
  // 1 once a window exists; every call that needs one checks this and carries on without it.
  int HasWindow() const;

  // ===== Renderer (TOLVSys_render.cpp) =====
  static constexpr int kRenderRecords = 50000;
  // Each image slot keeps its own GPU texture, uploaded when the slot changes. Set to 1, the
  // renderer instead re-specifies texture 0 at every change of texture, which the render
  // benchmark measures against.
  int RespecifyTextures = 0;
  // A render that would present the very frame on screen (same list, same pictures, same
  // window size and settings) draws nothing and leaves the frame there. Set to 1, every render
  // draws and presents, which the benchmarks measure.
  int DrawUnchangedFrames = 0;
  // Set by a hand-over that changed the list, and when the window may have lost its contents
  // (a new window, an expose); a drawn frame clears both.
  int ListChanged = 1;
  int WindowStale = 1;
  // Renders that drew and presented a frame, and renders that left an unchanged frame on screen.
  long FramesDrawn = 0, FramesKept = 0;
  void RenderSys(float overscan);
  void RenderBuffer();
  void RenderRect(const double* rec);
  void RenderQuad(const double* rec);
  void RenderTri(const double* rec);
  void RenderOval(const double* rec);
  void RenderFan(const double* rec);
  void RenderImage(const double* rec);
  void RenderImageBlur(const double* rec);
  void RenderQuadImage(const double* rec);

  // ===== Images and sprite sheets (TOLVSys_images.cpp) =====
  // Slots 0..99 hold pictures and sheets, 100 the upright screenshot, 101 the raw framebuffer
  // read-back, 102 the screen copy; 103 and 104 are spare.
  static constexpr int kImageSlots = 105;
  static constexpr int kLoadableSlots = 100;
  static constexpr int kScreenshotSlot = 100;
  static constexpr int kReadbackSlot = 101;
  static constexpr int kScreenCopySlot = 102;
  static constexpr std::array<int, kImageSlots> kNoFrames = [] {
    std::array<int, kImageSlots> frames{};
    for (int& f : frames) f = -1;
    return frames;
  }();
  // Per slot: the square RGBA texture (iSize x iSize, rows top to bottom) and its frame table.
  std::vector<unsigned char> Image[kImageSlots];
  // Always transparent (nothing draws into it) and made only when the slot is first drawn
  // blurred: most slots never are, and a copy per slot would double the pictures' memory.
  std::vector<unsigned char> ImageBlur[kImageSlots];
  std::array<int, kImageSlots> ImgFrames = kNoFrames;  // -1 = empty slot
  int iFramesW[kImageSlots] = {};                       // frame cells per texture row
  float iFramesWz[kImageSlots] = {};                    // cell side / texture side
  int iSize[kImageSlots] = {};                          // texture side in pixels
  int ImgPixels[kImageSlots] = {};                      // frame size asked for at load time
  float ImgScale[kImageSlots] = {};                     // draw scale: cell pixels / ViewWidth
  // Bumped on every change of a slot's pixels, so the renderer knows to upload it again.
  unsigned ImgVersion[kImageSlots] = {};
  // The version at which a loaded picture was found fully opaque; any change of its pixels
  // bumps ImgVersion and so ends it. Opaque pictures are drawn without blending.
  unsigned OpaqueVersion[kImageSlots] = {};
  int ImageOpaque(int slot) const;
  // A single picture whose file is shorter than its frame holds only the frame's middle band of
  // BandRows rows (0: the whole square), the rest being transparent. Its texture keeps frame row
  // r at row r mod BandRows, so the frame's texture coordinates, scaled by a power of two and
  // wrapping, sample the very texels the whole square would (TOLVSys_images.cpp). VisibleTop and
  // VisibleEnd bound the frame rows that hold anything, which are all a draw needs to cover.
  int BandRows[kImageSlots] = {};
  int VisibleTop[kImageSlots] = {}, VisibleEnd[kImageSlots] = {};
  // Bytes of a slot's pixels: iSize x iSize x 4, or iSize x BandRows x 4 for a band.
  size_t PixelBytes(int slot) const;
  // Turns a band back into the whole square picture, for whatever cannot work on a band.
  void WholeFromBand(int slot);
  // 1 while a picture's pixels are kept only in its GPU texture: once uploaded, a slot of 0..99
  // gives its own copy back, as the driver keeps one. Whatever reads or paints a slot's pixels
  // first takes them back from the texture (PixelsBack); a window about to go takes all back.
  int PixelsOnGpu[kImageSlots] = {};
  // Pixels packed in runs of equal texels, while a picture neither its texture nor its own copy
  // holds: one whose texture went unused for a while (TOLVSys_packed_pixels.cpp).
  std::vector<uint32_t> PackedPixels[kImageSlots];
  // Packs the slot's own copy and gives it back, unless packing would not save enough.
  bool PackPixels(int slot);
  void UnpackPixels(int slot);
  void PixelsBack(int slot);
  void AllPixelsBack();
  // Frees a slot's own pixel array; the next render asks the allocator to return the pages.
  void GiveBackPixels(int slot);
  int PixelsGivenBack = 0;
  void GetPNG(int slot, const char* path, unsigned frameSize);
  // 1 when the slot holds a drawable square texture with the pixels its size promises.
  int ImageReady(int slot) const;
  // The slot's blur array, made (or resized to the slot's texture) on first use.
  const unsigned char* BlurPixels(int slot);
  void MarkImageEmpty(int slot);

  // ===== Pixel buffers and screenshots (TOLVSys_buffers.cpp) =====
  static constexpr int kScreenshotNameSize = 128;
  static constexpr int kMaxTextureSide = 4096;
  char ScreenshotName[kScreenshotNameSize] = {};
  void Buffer_Create(int slot, int size);
  void Buffer_Fill(int slot, int r, int g, int b, int a);
  void Buffer_Line(int slot, float x1, float y1, float x2, float y2, int r, int g, int b, int a);
  void Buffer_Plot(int slot, float x, float y, int r, int g, int b, int a);
  void Buffer_Tile(int dst, int src, float x, float y, int frame);
  // Saves the frame on screen to ScreenshotName (slot 100 keeps the upright copy).
  void Screenshot();
  void SavePNG(const char* path, int slot, unsigned w, unsigned h);
  // Copies the frame on screen into the centre of slot 102, for DrawBuffer.
  void GrabBuffer();

  // ===== Audio device, sound effects and music (TOLVSys_audio.cpp, TOLVSys_sound.cpp, TOLVSys_music.cpp) =====
  void OpenAudio_Sys();
  void CloseAudio_Sys();
  static constexpr int kEffectSlots = 105;
  static constexpr int kEffectVoices = 31;  // voices 0..30; voice 31 is the music voice
  int ALChannel = 0;                         // the voice used last
  int ALsourcebuffer[kEffectVoices + 1] = {};  // per voice, the effect slot it was last given
  int ALbufferActive[kEffectSlots] = {};
  // Per slot: data bytes, sample frames, channels, bytes per sample, sample rate.
  int SFXData[kEffectSlots][10] = {};
  void GetWAV(int slot, const char* path);
  void PlayWAV(int slot, float pitch, float vol, float pan, int loop);
  void ReleaseEffects_Sys();
  int MusicMode = 0;  // 0 none, 1 WAV, 2 Ogg
  int MusicLoop = 0;
  int MusicBufferTo = 0;
  float MusicPitchValue = 1, MusicVolumeValue = 1, MusicPanValue = 0, MusicMaster = 1;
  void PlayMusic_Ogg_Sys(const char* path, int loop);
  void PlayMusic_Wav_Sys(const char* path, int loop);
  void BufferMusic_Ogg_Sys();
  void BufferMusic_Wav_Sys();
  void HandleMusicSys();
  void StopMusicSys();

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
  static constexpr int kPadEntries = 100;
  static constexpr int kPadInputs = 64;  // axes or buttons kept per pad report
  static constexpr int kKeyCodes = 350;  // keyboard codes 0..349
  // GLFW's gamepad layout: sticks on axes 0..3, triggers on 4 and 5 (resting at -1); buttons
  // A B X Y, bumpers, back, start, guide, the two stick buttons, then the d-pad up right down left.
  static constexpr int kGamepadAxes = 6;
  static constexpr int kGamepadButtons = 15;
  // One pad as the device reports it: its raw axes and buttons and, when GLFW knows the device
  // (IsGamepad 1), the same controls in the gamepad layout.
  struct PadState {
    int Present;
    char Name[128];
    int AxisCount, ButtonCount;
    float Axes[kPadInputs];
    unsigned char Buttons[kPadInputs];
    int IsGamepad;
    float GamepadAxes[kGamepadAxes];
    unsigned char GamepadButtons[kGamepadButtons];
  };
  // Everything the input logic reads from the devices, taken at one instant. ReadDevices fills it
  // from GLFW; tests point ReadDevices at their own filler, so the logic runs without a window.
  struct DeviceState {
    unsigned char Keys[kKeyCodes];
    int MouseButtons[2];
    double CursorX, CursorY;
    int WindowW, WindowH;
    int Focused, CloseRequested;
    int MonitorW, MonitorH;
    // The size of the monitor's part not taken by panels and docks; 0 x 0 when unknown.
    int WorkW, WorkH;
    PadState Pads[kPads];
    // Wheel notches turned since the last poll: positive away from the user.
    double WheelY;
  };
  static void ReadDevicesFromGlfw(DeviceState& d);
  void (*ReadDevices)(DeviceState& d) = ReadDevicesFromGlfw;
  DeviceState Devices = {};
  // Wheel notches of the last poll; the wheel is the one input GLFW reports only as events.
  float WheelSteps = 0;
  // The presses and releases the window system reported for one key or mouse button since the
  // last poll. A tap shorter than a frame goes down and up between two polls, where the level
  // alone would miss it: the next poll reads it as down. A key that the last poll read down and
  // that has been up since (released, or only a tap then) reads up in this poll, and a press
  // after that waits for the next: two quick taps are two presses, never one long hold.
  struct TapLatch {
    unsigned char PressedSincePoll = 0, ReleasedSincePoll = 0;
    unsigned char PressedAtPoll = 0, UpAtPoll = 0, DownAtPoll = 0, LevelAtPoll = 0;
    // Once per poll, after the level has been read.
    void Take(int level);
    int Down(int level) const { return !UpAtPoll && (level || PressedAtPoll); }
  };
  TapLatch KeyTaps[kKeyCodes];
  TapLatch MouseTaps[2];
  // GLFW's key and mouse-button callbacks report here; tests call them themselves.
  void NoteKey(int code, int pressed);
  void NoteMouseButton(int button, int pressed);
  void TakeTaps();
  int KeyDown(int code) const { return KeyTaps[code].Down(Devices.Keys[code]); }
  int MouseButtonDown(int b) const { return MouseTaps[b].Down(Devices.MouseButtons[b]); }
  void PollInputB(int invertY);
  void FlushKeys();
  int IsBut(int b) const { return Button[b]; }
  // A pad counts only while it has once been seen at rest and is connected now.
  int PadUsable(int pad) const;
  void PollRedef();
  void DefineKey(int k, int code);
  void ClearKeys();
  float vKey(int k) const { return vKey(k, 0); }
  float vKey(int k, int player) const;
  void BumpCursorSys();
  // Size of window preset `digit` (1..7) for a monitor of mw x mh; 0 for any other digit or
  // when no monitor size is known.
  static int PresetWindowSize(int digit, int mw, int mh, int& w, int& h);
  // Shrinks w x h to fit a work area of workW x workH, keeping its shape (unknown area: as is).
  static void FitToWorkArea(int workW, int workH, int& w, int& h);
  // One action per press of a key held down. A replaced window reads a held key as up until the
  // keyboard repeats it, so a key counts as released only once it has been up for kPressGapMs.
  struct PressLatch {
    static constexpr int kPressGapMs = 700;
    int Held = 0, Up = 0, UpSince = 0;
    // 1 on the poll that starts a press, else 0.
    int Press(int down, int nowMs);
  };
  static constexpr int kWindowPresets = 7;  // Q+1 .. Q+7
  PressLatch FullscreenLatch;
  PressLatch PresetLatch[kWindowPresets];
  // Key capture and key names (TOLVSys_keynames.cpp).
  void FillKeyNames();
  void LockAll();
  void LockOne(int code);
  int AnyKey();
  std::string ButtonName(int code) const;

  // ===== File layer (TOLVSys_files.cpp) =====
  static constexpr int kOutBufSize = 20000;
  // The bulk buffer takes another int only while it holds fewer bytes than this.
  static constexpr int kOutBufLimit = 19991;
  // What WriteFile_Sys keeps of an old file when told to keep all of it.
  static constexpr long kKeepWholeFile = -1;
  std::FILE* OpenFile = nullptr;
  int FileWriting = 0;      // the open file is a temporary that replaces FileTarget on close
  int FileWriteFailed = 0;  // a write went wrong: closing keeps the old file
  int OutFill = 0;
  // Why the last write failed (an errno value); the commit worker sets it too.
  std::atomic<int> FileErrno{0};
  std::string FileTarget, FileTemp;
  std::string SaveFolderBase, SaveFolderPath;

  // Opens a temporary beside the file `path` finally names (through any symbolic links) that
  // starts as the first `keepBytes` bytes of the old file, with its mode. A file that no one
  // may write to is left alone: 0. So is anything but a regular file at the end of the links
  // (a folder, a pipe, a device, a loop of links), which is also named in the log.
  int WriteFile_Sys(const char* path, long keepBytes);
  // Opens a regular file for reading, never waiting on it; anything else is refused (and named
  // in the log, all but a missing file).
  int ReadFile_Sys(const char* path);
  // Opens a regular file for reading without ever waiting on it. nullptr for anything else;
  // `refusal` then says why, unless the file is simply missing or unreadable.
  static std::FILE* OpenRegular(const char* path, std::string* refusal);
  // Copies the regular file `from` to the new file `to`, which must not exist yet, and flushes
  // the copy to the disk. 1 on success; 0 leaves no copy.
  static int CopyFile_Sys(const char* from, const char* to);
  // Logs "Refused '<path>': <reason>", once per file and reason in a run.
  void RefuseFile(const std::string& path, const std::string& reason);
  std::set<std::string> RefusedFiles;  // path and reason of each file named so far
  // Closes the open file; a written one goes to the commit worker. 0 when it already failed.
  int CloseFile_Sys();
  void DropFile_Sys();
  void WriteBytes_Sys(const char* p, int n);
  void WriteInt_Sys(int v);
  void BulkClear_Sys();
  void BulkInt_Sys(int v);
  void BulkWrite_Sys();
  int ReadInt_Sys();
  int ReadByte_Sys();
  void ReadLine_Sys(char* line, int capacity);
  int FilePos_Sys();
  void FileSeek_Sys(int pos);
  // The open file's size in bytes; 0 with none open.
  long FileSize_Sys();
  // The temporary a write of `target` goes to: named after this process, so two copies of the
  // game writing one file never share it.
  static std::string TempNameFor(const std::string& target);
  // Appends n bytes to the regular file `path` (made when missing) and flushes them to the
  // disk before returning: 1 once they are there, 0 when they may not be.
  int AppendSynced_Sys(const char* path, const char* bytes, int n);
  // The executable's folder when it can be written to and is not an installed copy's (which
  // belongs to the system, even where root may write to it); otherwise the user's data folder.
  // Returns 1 when it fell back from a folder it cannot write to, 2 from an installed copy's,
  // so the caller can say so once.
  int SaveFolder_Sys(const char* baseDir);
  // True for the folder an install puts the executable in (`installedFolder`, relative to the
  // install prefix, such as "libexec/plintor2"); an empty `installedFolder` matches nothing.
  static bool InstalledFolder(const std::string& baseDir, const std::string& installedFolder);
  // Where to read `name` from: the save folder, or beside the executable while a fallback save
  // folder has no such file yet.
  std::string ReadPath_Sys(const char* baseDir, const std::string& name);
  // The file a path finally names once symbolic links are followed; empty for a link loop.
  static std::string FinalTarget(const std::string& path);
  // Everything before the last '/': "." without one, "/" for a file in the root.
  static std::string FolderOf(const std::string& path);

  // ===== Committing written files (TOLVSys_file_commits.cpp) =====
  // A closed file is flushed to the disk and renamed over its target by a worker thread, as a
  // disk flush can take tens of milliseconds. The worker touches nothing but its own queue.
  void CommitFile_Sys(std::FILE* file, const std::string& temp, const std::string& target);
  // 1 while the file `path` names is still waiting for its commit; with `wait` set, waits for
  // it to finish first.
  int FileBusy_Sys(const char* path, int wait);
  // The commits that failed since the last call; each has removed its temporary.
  int TakeFailedCommits_Sys();
  // Flushes a folder's entries to the disk, so a file renamed or made in it stays after a power cut.
  static void SyncFolder(const std::string& folder);

  // ===== One writer per save folder (TOLVSys_writer_lock.cpp) =====
  // Takes the lock file `path` for this process for as long as it runs: 1 when taken (or when
  // no lock can be made there, as nothing can then be written either), 0 when another process
  // holds it. Once taken, the temporaries that copies killed mid-write left beside `path` go.
  int TakeWriterLock_Sys(const char* path);
  int WriterLockFd = -1;
  std::string WriterLockPath;
  // Removes the regular file `path`; 1 when it is gone (or was never there).
  static int RemoveFile_Sys(const char* path);

  // ===== HTTP client (TOLVSys_http.cpp) =====
  static constexpr int kWebBufferSize = 10000;
  enum WebStatus { kWebIdle, kWebRunning, kWebDone, kWebFailed };
  // The reply data of the last request that got through; kept when a request fails.
  std::string URLResult;
  // Starts one GET (dropping any still running); URLDataStep carries it on.
  void URLData(const std::string& host, const std::string& target);
  // Moves the request on as far as it can without waiting: kWebRunning while it lasts, then once
  // kWebDone (URLResult holds the reply) or kWebFailed (no answer within NETWORK_TIMEOUT seconds
  // of the start, a name that does not resolve, a refused or broken connection).
  int URLDataStep();
};

extern TOLVSys ASys;

// Engine-wide values the renderer refreshes every frame and the drawing calls read.
extern int rw2, rh2;
extern float ViewScale;
extern int iBump;
extern float OverscanScaleX, OverscanScaleY;
extern int AudioEnabled;

// The render-side copy of the draw list, drawn by every render until the next hand-over.
extern double DrawR[TOLVSys::kRenderRecords][TOLVSys::kRecordSlots];
extern int DrawToRT;
// 1 while the wireframe key is held; set by the input poll, read by the renderer.
extern int Wireframe;

// The HTTP client: the time-out in seconds of a whole request, the port requests go to, and the
// back-off after a failed request (CanConnect 0 while ConnectRetry counts the skipped requests).
extern int NETWORK_TIMEOUT;
extern int NETWORK_PORT;
extern int CanConnect;
extern int ConnectRetry;
