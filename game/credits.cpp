// The credits roll: the lines scroll up through the middle of the screen over a moving pattern
// of coloured lines, and any confirm, back or tap returns to the title. The roll is filled once
// at start-up; the scroll is kept between visits, so the roll resumes where it was left.
#include "MyGame.h"
#include "front_end_keys.h"

using namespace FrontEnd;

// ===== The lines =====

// Sections open with a heading and are closed by the divider, which also ends the roll.
static const char* const kDefaultCredits[] = {
    "Plintor 2",
    "",
    "By the Plintor 2 Team",
    "Made for Desktop Linux",
    "-=-=-",
    "Coded In",
    "",
    "C++17",
    "with GCC and CMake",
    "",
    "TOLVCore Engine",
    "by the Plintor 2 Team",
    "",
    "GLFW",
    "Windows and Input",
    "",
    "OpenGL by Mesa",
    "Drawing",
    "",
    "SQLite",
    "The Score Server",
    "",
    "GoogleTest",
    "Keeping It Honest",
    "-=-=-",
    "Graphics",
    "",
    "Drawn in Code",
    "by the Plintor 2 Team",
    "",
    "lodepng",
    "PNG Files",
    "-=-=-",
    "Font",
    "",
    "DejaVu Sans",
    "The DejaVu Fonts",
    "",
    "stb_truetype",
    "Glyphs Cut to Size",
    "-=-=-",
    "Audio",
    "",
    "OpenAL Soft",
    "Every Voice",
    "",
    "Sound Effects",
    "Synthesised by",
    "the Plintor 2 Team",
    "-=-=-",
    "Music",
    "",
    "Seven Tracks",
    "Composed by Rule",
    "by the Plintor 2 Team",
    "",
    "libvorbis",
    "Encoding",
    "",
    "libvorbisfile",
    "Playback",
    "-=-=-",
    "Special Thanks",
    "",
    "Debian",
    "and Its Packagers",
    "",
    "The Mesa, GLFW",
    "and OpenAL Soft",
    "Communities",
    "",
    "Xvfb and xdotool",
    "for Tireless Testing",
    "",
    "Everyone Who",
    "Plays and Tests",
    "",
    "",
    "Thank You",
    "for Playing!",
    "-=-=-",
};

void MyGame::AddCredits(const std::string& line) {
  CreditCount += 1;
  CreditScroll = 0;
  CreditPhase = 0;
  if (CreditCount < kCreditsKept) CreditLines[CreditCount] = line;
}

void MyGame::AddDefaultCredits() {
  CreditCount = -1;
  for (const char* line : kDefaultCredits) AddCredits(line);
}

// ===== The screen =====

static constexpr int kExitLatch = LatchCell::kCreditsExit;
static constexpr int kFirstTouchLatch = LatchCell::kCreditsFirstTouch;
static constexpr int kTouches = 10;
static constexpr float kPressed = 0.5f, kReleased = 0.3f;

static constexpr float kScrollSpeed = 0.75f;
static constexpr float kFastForwardExtra = 1.5f;
static constexpr float kLinePitch = 36;
// The roll restarts once its last line is this many pitches past the start.
static constexpr int kRestartLines = 8;
// A line starts this many pitches below the centre.
static constexpr int kLeadLines = 4;

static void LeaveCredits(MyGame& game) {
  game.SubScreen = MyGame::kNoScreen;
  game.LockKeys();
  game.PlaySFX(MyGame::kSfxSelect, 1);
}

// Start, Button 1, Button 2, Escape, Enter or a fresh tap leave. Back/Select must be released
// with the others before a press counts, but does not leave by itself.
static void CreditsExit(MyGame& game) {
  int& latch = game.KeyLatch[kExitLatch];
  const float start = game.Joy(kStart), button1 = game.Joy(kButton1);
  const float button2 = game.Joy(kButton2), backSelect = game.Joy(kBackSelect);
  if (start < kReleased && button1 < kReleased && backSelect < kReleased && button2 < kReleased)
    latch = 0;
  const bool pressed = start > kPressed || button1 > kPressed || button2 > kPressed ||
                       game.PlayKey(kEscapeKey) == 1 || game.PlayKey(kEnterKey) == 1;
  if (pressed && latch == 0) LeaveCredits(game);
  for (int t = 0; t < kTouches; ++t) {
    int& touchLatch = game.KeyLatch[kFirstTouchLatch + t];
    if (game.MouseDown(t) == 0) touchLatch = 0;
    if (game.MouseDown(t) != 0 && touchLatch == 0) LeaveCredits(game);
  }
}

static void ScrollCredits(MyGame& game) {
  game.CreditScroll -= kScrollSpeed;
  bool fastForward = false;
  for (int k = 0; k < 4; ++k) fastForward = fastForward || game.Joy(k) > kPressed;
  if (fastForward) game.CreditScroll -= kFastForwardExtra;
  if (game.CreditScroll < -(game.CreditCount + kRestartLines) * kLinePitch) game.CreditScroll = 0;
}

// Forty coloured lines whose ends wander on Lissajous paths around the screen.
static void DrawCreditPattern(MyGame& game) {
  static constexpr float k = 0.025f;
  static constexpr int kPatternLines = 40;
  game.SetSize(1.4f);
  game.CreditPhase += 10;
  game.Thick(2);
  const float w = game.ScreenW, h = game.ScreenH, phase = game.CreditPhase;
  const float rx = (w + 64) / 2, ry = (h + 64) / 2;
  for (int i = 0; i < 2 * kPatternLines; i += 2) {
    const float x1 = w / 2 + rx * MyGame::Sin(k * (30 * i + phase));
    const float y1 = h / 2 + ry * MyGame::Cos(1.6f * k * (30 * i + phase));
    const float x2 = w / 2 + rx * MyGame::Sin(2 * k * (60 * i + phase));
    const float y2 = h / 2 + ry * MyGame::Cos(1.3f * k * (60 * i + phase));
    game.Depth(i / 120.0f);
    game.InkRot(5 * i);
    game.Line(x1, y1, x2, y2);
  }
}

// Each line is clear near the centre and fades out as it speeds away from it.
static void DrawCreditLines(MyGame& game) {
  game.Depth(0.8f);
  // A roll counted past the table draws only the lines it kept.
  const int kept = MyGame::kCreditsKept - 1;
  const int last = game.CreditCount < kept ? game.CreditCount : kept;
  for (int i = 0; i <= last; ++i) {
    const float r = (i + kLeadLines) * kLinePitch + game.CreditScroll;
    const float distance = MyGame::Abs(r);
    float a = 3 - distance * 0.0225f;
    if (a > 1) a = 1;
    if (a <= 0) continue;
    float spread = distance * 0.01f;
    if (spread < 0.5f) spread = 0.5f;
    const float p = 20.0f * i, q = 30.0f * i;
    game.SetGradient(190 + 150 * MyGame::Sin(p), 190 + 150 * MyGame::Sin(p + 120),
                     190 + 150 * MyGame::Sin(p + 240), a, 255 + 150 * MyGame::Sin(q),
                     255 + 150 * MyGame::Sin(q + 120), 255 + 150 * MyGame::Sin(q + 240), a);
    game.Text(game.ScreenW / 2, game.ScreenH / 2 + 2 * r * spread, game.CreditLines[i], 1);
  }
}

static void DrawCreditFigures(MyGame& game) {
  game.Depth(0.9f);
  game.ResetDraw();
  game.SetSize(0.75f);
  const float right = game.ScreenW - 24;
  game.Text(right, 24, game.fstr("Plays %i", game.Settings[SettingId::kPlays]), 2);
  game.Text(right, game.ScreenH - 48, game.fstr("Real %ix%i", game.PixelW, game.PixelH), 2);
  game.Text(right, game.ScreenH - 24,
            game.fstr("Virtual %ix%i", int(game.ScreenW), int(game.ScreenH)), 2);
}

void MyGame::Credits() {
  AddPlatBG();
  ResetDraw();
  CreditsExit(*this);
  ScrollCredits(*this);
  DrawCreditPattern(*this);
  DrawCreditLines(*this);
  DrawCreditFigures(*this);
}
