// Frames per second of a full play frame: a 25 x 20 board of tiles from one sheet, the player
// from another, about 40 characters of text, a few shapes and the pause button. Three ways of
// drawing it:
//   EngineFrame            the renderer as the game uses it, one GPU texture per image slot;
//   EngineFrameRespecify   the same renderer re-specifying texture 0 at every change of texture;
//   BareGLFloor            plain immediate-mode GL drawing the same triangles with one texture
//                          per sheet and nothing else: the floor for this machine.
// And the title frame (an opaque 512-pixel backdrop over the whole canvas, a half-transparent
// 1024-pixel logo, menu rows), drawn as the game does with the backdrop unblended (TitleFrame/1)
// and with every record blended (TitleFrame/0), which shows what drawing opaque pictures
// without blending saves.
// Needs a display; run it as: vblank_mode=0 xvfb-run -a ./render_bench
// On a shared machine LP_NUM_THREADS=0 keeps llvmpipe's rasterising on the calling thread, so the
// CPU-time column measures the whole frame and is not disturbed by other processes.
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <lodepng.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TOLVCore.h"
#include "TOLVSys.h"

namespace {

constexpr int kBoardW = 25, kBoardH = 20;
constexpr int kPlayerSheet = 1, kTileSheet = 11, kIconSheet = 50, kFontSlot = 51;
constexpr int kMenuBack = 60, kLogo = 61;
constexpr int kFrameSize = 32;

TOLVCore Engine;
bool EngineUp = false;
float ScreenW = 800, ScreenH = 600;

// ---------------------------------------------------------------- assets

void WriteSheet(const std::string& path, unsigned w, unsigned h, unsigned seed) {
  std::vector<unsigned char> pixels(size_t(w) * h * 4);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) {
      unsigned char* p = &pixels[(size_t(y) * w + x) * 4];
      // Each frame gets a magenta corner, so the keys and the edge fill have work to do.
      const bool keyed = (x % kFrameSize) < 6 && (y % kFrameSize) < 6;
      p[0] = keyed ? 255 : (unsigned char)(x * 3 + seed);
      p[1] = keyed ? 0 : (unsigned char)(y * 5 + seed);
      p[2] = keyed ? 255 : (unsigned char)((x ^ y) + seed);
      p[3] = 255;
    }
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  lodepng::encode(path, pixels, w, h);
}

// A picture whose alpha is 255 everywhere, or 0 outside a centred disc (as a logo is).
void WritePicture(const std::string& path, unsigned side, bool opaque) {
  std::vector<unsigned char> pixels(size_t(side) * side * 4);
  for (unsigned y = 0; y < side; ++y)
    for (unsigned x = 0; x < side; ++x) {
      unsigned char* p = &pixels[(size_t(y) * side + x) * 4];
      const float dx = float(x) - side / 2.0f, dy = float(y) - side / 2.0f;
      const bool inside = dx * dx + dy * dy < side * side / 9.0f;
      p[0] = (unsigned char)(x / 3);
      p[1] = (unsigned char)(y / 5);
      p[2] = (unsigned char)(x ^ y);
      p[3] = opaque || inside ? 255 : 0;
    }
  lodepng::encode(path, pixels, side, side);
}

bool StartEngine() {
  if (EngineUp) return true;
  if (!getenv("DISPLAY")) return false;
  setenv("ALSOFT_DRIVERS", "null", 1);
  setenv("vblank_mode", "0", 1);
  if (!Engine.Begin(576, "Render bench")) return false;
  // Every render draws, though the list stays the same: drawing is what is measured.
  ASys.DrawUnchangedFrames = 1;
  std::string dir = (std::filesystem::temp_directory_path() / "plintor_bench_XXXXXX").string();
  if (!mkdtemp(dir.data())) return false;
  snprintf(Engine.BaseDir, sizeof Engine.BaseDir, "%s", dir.c_str());
  // The game's sheet shapes: 36 tiles, 30 player frames, a 96-glyph font (1024-pixel texture).
  WriteSheet(dir + "/Data/576/gfx1-32.png", 192, 192, 10);
  WriteSheet(dir + "/Data/576/gfx.png", 192, 160, 70);
  WriteSheet(dir + "/Data/576/entplain.png", 512, 192, 130);
  WriteSheet(dir + "/Data/576/icons.png", 256, 128, 190);
  Engine.LoadImg(kTileSheet, "gfx1-32", kFrameSize);
  Engine.LoadImg(kPlayerSheet, "gfx", kFrameSize);
  Engine.LoadImg(kIconSheet, "icons", 2 * kFrameSize);
  Engine.LoadFont(kFontSlot, "entplain");
  WritePicture(dir + "/Data/576/menu_back.png", 512, true);
  WritePicture(dir + "/Data/576/logo.png", 1024, false);
  Engine.LoadImg(kMenuBack, "menu_back", 512);
  Engine.LoadImg(kLogo, "logo", 1024);
  // The slots hold their pixels now; the fixture files are no longer needed.
  std::filesystem::remove_all(dir);
  Engine.DebugMode = 0;
  glfwSwapInterval(0);
  // Two renders settle the canvas size.
  for (int i = 0; i < 2; ++i) Engine.RenderGame(ScreenW, ScreenH);
  EngineUp = true;
  return true;
}

// ---------------------------------------------------------------- the play frame

bool IsWall(int x, int y) {
  return x == 0 || y == 0 || x == kBoardW - 1 || y == kBoardH - 1 || (x % 6 == 3 && y % 5 == 2);
}

// Queues one frame the way the play screen draws it: rows top to bottom, floor then occupant,
// the player over its own row, light beams, the corner disc and the display text, then the
// pause button from the icon sheet.
void QueuePlayFrame() {
  TOLVCore& e = Engine;
  const float c = std::min(ScreenW / kBoardW, ScreenH / (kBoardH * 0.75f));
  const float x0 = ScreenW / 2 - c * (kBoardW - 1) * 0.5f;
  const float y0 = c * 0.25f + (ScreenH - c * 0.75f * kBoardH);
  const int playerX = 12, playerY = 10;
  e.FadeCLS(40, 40, 60, 8);
  e.ResetDraw();
  e.SetSize(c / kFrameSize);
  for (int y = 0; y < kBoardH; ++y) {
    e.Depth(y / float(kBoardH + 15));
    for (int x = 0; x < kBoardW; ++x) {
      const float bx = x0 + x * c, by = y0 + y * c * 0.75f;
      const bool target = (x == 5 || x == 19) && (y == 4 || y == 15);
      e.DrawImg(kTileSheet, bx, by, target ? 2 : 0);
      const bool block = (x == 7 || x == 17) && (y == 6 || y == 13);
      if (IsWall(x, y) || block) {
        e.Alpha(block ? 0.75f : 1);
        e.DrawImg(kTileSheet, bx, by - c * 0.25f, block ? 5 : 1);
        e.Alpha(1);
      }
    }
    if (y == playerY) e.DrawImg(kPlayerSheet, x0 + playerX * c, y0 + playerY * c * 0.75f, 7);
  }
  e.SetCol(40, 80, 200, 0.6f);
  for (int i = 0; i < 4; ++i) e.Rect(x0 + (5 + i * 4) * c, ScreenH / 2, c, ScreenH);
  e.ResetDraw();
  e.SetCol(0, 0, 0, 0.2f);
  e.Circle(ScreenW, 0, 48);
  e.SetCol(100, 200, 255, 0.8f);
  e.Text(ScreenW - 16, 16, 3, 1);
  e.SetCol(255, 200, 100, 0.4f);
  e.SetSize(0.6f);
  e.Text(ScreenW - 24, 28, "Pushes", 1);
  e.ResetDraw();
  e.Text(16, ScreenH - 16, 12);
  e.SetCol(80, 60, 40);
  e.SetSize(0.75f);
  e.Text(ScreenW - 48, ScreenH - 12, "Skip", 1);
  e.Text(128, ScreenH - 12, "Undo the last push - U key", 1);
  e.ResetDraw();
  e.SetCol(255, 255, 255, 0.4f);
  e.DrawImg(kIconSheet, 32, 32, 0);
  e.SetLineThickness(3);
  e.Line(20, 60, 220, 60);
}

void HandOverPlayFrame() {
  ASys.DrawTo = 0;
  QueuePlayFrame();
  Engine.BufferGame();
}

// ---------------------------------------------------------------- engine renders

void RenderEngineFrames(benchmark::State& state, int respecify) {
  if (!StartEngine()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  HandOverPlayFrame();
  ASys.RespecifyTextures = respecify;
  for (auto _ : state) {
    Engine.RenderGame(ScreenW, ScreenH);
    glFinish();
  }
  ASys.RespecifyTextures = 0;
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["records"] = DrawToRT;
  state.counters["triangles"] = ASys.PolyCounter;
}

void BM_EngineFrame(benchmark::State& state) { RenderEngineFrames(state, 0); }
void BM_EngineFrameRespecify(benchmark::State& state) { RenderEngineFrames(state, 1); }

// The update side of the same frame: queueing the records and handing them over.
void BM_QueuePlayFrame(benchmark::State& state) {
  if (!StartEngine()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  for (auto _ : state) HandOverPlayFrame();
}

// ---------------------------------------------------------------- the floor

struct Vertex {
  float x, y, s, t;
  GLubyte rgba[4];
};
struct Batch {
  GLuint texture;
  std::vector<Vertex> vertices;
};

GLubyte Channel(double v) { return GLubyte(std::clamp(v, 0.0, 255.0)); }

void AddQuad(Batch& b, const double* rec, const double xy[4][2], const float st[4][2],
             const int colourSlot[4]) {
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (const int i : kOrder) {
    const double* c = rec + colourSlot[i];
    b.vertices.push_back({float(xy[i][0]), float(xy[i][1]), st[i][0], st[i][1],
                          {Channel(c[1]), Channel(c[2]), Channel(c[3]), Channel(c[0])}});
  }
}

// The handed-over records as plain triangles, grouped by texture in list order.
std::vector<Batch> FloorBatches(GLuint white, const GLuint* sheetTextures) {
  std::vector<Batch> batches;
  const int boxColours[4] = {10, 10, 14, 14};
  const int quadColours[4] = {10, 14, 14, 10};
  for (int i = 0; i < DrawToRT; ++i) {
    const double* rec = DrawR[i];
    const int kind = int(rec[0]);
    GLuint texture = white;
    if (kind == TOLVSys::kKindImage) texture = sheetTextures[int(rec[28])];
    if (batches.empty() || batches.back().texture != texture) batches.push_back({texture, {}});
    Batch& b = batches.back();
    if (kind == TOLVSys::kKindImage || kind == TOLVSys::kKindRect) {
      double hw = rec[3] / 2, hh = rec[4] / 2;
      float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      if (kind == TOLVSys::kKindImage) {
        const int slot = int(rec[28]), frame = int(rec[29]);
        hw = rec[3] * ASys.ImgScale[slot];
        hh = rec[4] * ASys.ImgScale[slot];
        const float z = ASys.iFramesWz[slot];
        const float s0 = z * (frame % ASys.iFramesW[slot]), t0 = z * (frame / ASys.iFramesW[slot]);
        const float cell[4][2] = {{s0, t0 + z}, {s0 + z, t0 + z}, {s0 + z, t0}, {s0, t0}};
        std::copy(&cell[0][0], &cell[0][0] + 8, &st[0][0]);
      }
      const double xy[4][2] = {{rec[1] - hw, rec[2] - hh}, {rec[1] + hw, rec[2] - hh},
                               {rec[1] + hw, rec[2] + hh}, {rec[1] - hw, rec[2] + hh}};
      AddQuad(b, rec, xy, st, boxColours);
    } else if (kind == TOLVSys::kKindQuad) {
      const double xy[4][2] = {{rec[1], rec[2]}, {rec[3], rec[4]}, {rec[5], rec[6]}, {rec[7], rec[8]}};
      const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      AddQuad(b, rec, xy, st, quadColours);
    } else if (kind == TOLVSys::kKindOval) {
      for (int k = 0; k < 36; ++k) {
        const double a0 = 10 * k * 0.017453, a1 = 10 * (k + 1) * 0.017453;
        const double pts[3][2] = {{rec[1], rec[2]},
                                  {rec[1] + std::sin(a0) * rec[3] / 2, rec[2] - std::cos(a0) * rec[4] / 2},
                                  {rec[1] + std::sin(a1) * rec[3] / 2, rec[2] - std::cos(a1) * rec[4] / 2}};
        for (int p = 0; p < 3; ++p) {
          const double* c = rec + (p == 0 ? 10 : 14);
          b.vertices.push_back({float(pts[p][0]), float(pts[p][1]), 0, 0,
                                {Channel(c[1]), Channel(c[2]), Channel(c[3]), Channel(c[0])}});
        }
      }
    }
  }
  return batches;
}

GLuint MakeTexture(int side, const unsigned char* pixels) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return name;
}

void BM_BareGLFloor(benchmark::State& state) {
  if (!StartEngine()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  HandOverPlayFrame();
  GLFWwindow* window = glfwGetCurrentContext();
  const std::vector<unsigned char> white(8 * 8 * 4, 255);
  GLuint sheets[TOLVSys::kImageSlots] = {};
  for (int slot : {kPlayerSheet, kTileSheet, kIconSheet, kFontSlot})
    sheets[slot] = MakeTexture(ASys.iSize[slot], ASys.Image[slot].data());
  const GLuint whiteTexture = MakeTexture(8, white.data());
  const std::vector<Batch> batches = FloorBatches(whiteTexture, sheets);
  int width = 0, height = 0;
  glfwGetFramebufferSize(window, &width, &height);
  const float aspect = float(width) / float(height);
  const float view = ASys.ViewWidth;
  size_t triangles = 0;
  for (const Batch& b : batches) triangles += b.vertices.size() / 3;
  for (auto _ : state) {
    glViewport(0, 0, width, height);
    glClearColor(40 / 255.0f, 40 / 255.0f, 60 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glPushMatrix();
    glScalef(2 / view, -(2 / view) * aspect, 1);
    for (const Batch& b : batches) {
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glBegin(GL_TRIANGLES);
      for (const Vertex& v : b.vertices) {
        glColor4ubv(v.rgba);
        glTexCoord2f(v.s, v.t);
        glVertex2f(v.x, v.y);
      }
      glEnd();
    }
    glPopMatrix();
    glfwSwapBuffers(window);
    // Any real loop pumps window events; without it Xvfb's replies pile up and slow the swap.
    glfwPollEvents();
    glFinish();
  }
  for (int slot : {kPlayerSheet, kTileSheet, kIconSheet, kFontSlot}) glDeleteTextures(1, &sheets[slot]);
  glDeleteTextures(1, &whiteTexture);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["batches"] = double(batches.size());
  state.counters["triangles"] = double(triangles);
}

// ---------------------------------------------------------------- the title frame

void QueueTitleFrame() {
  TOLVCore& e = Engine;
  e.FadeCLS(0, 0, 140, 8);
  e.ResetDraw();
  e.SetSize(2.25f);
  e.DrawImg(kMenuBack, ScreenW / 2, ScreenH / 2, 0);
  const float s = (ScreenW - 32) / 1024;
  e.SetSize(s);
  e.DrawImg(kLogo, ScreenW / 2, s * 256 + 16, 0);
  e.ResetDraw();
  const char* rows[] = {"Play", "Options", "Credits", "Quit"};
  for (int i = 0; i < 4; ++i) {
    e.SetCol(255, 255, 255, i == 0 ? 1 : 0.6f);
    e.Text(ScreenW / 2, ScreenH - 160 + 36 * i, rows[i], 1);
  }
}

// Argument 1 draws the opaque backdrop unblended as the game does; 0 forgets that it is opaque.
void BM_TitleFrame(benchmark::State& state) {
  if (!StartEngine()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  ASys.DrawTo = 0;
  QueueTitleFrame();
  Engine.BufferGame();
  const unsigned opaqueVersion = ASys.OpaqueVersion[kMenuBack];
  if (state.range(0) == 0) ASys.OpaqueVersion[kMenuBack] = 0;
  for (auto _ : state) {
    Engine.RenderGame(ScreenW, ScreenH);
    glFinish();
  }
  ASys.OpaqueVersion[kMenuBack] = opaqueVersion;
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_QueuePlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineFrameRespecify)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareGLFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TitleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
