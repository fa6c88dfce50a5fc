// Colour vision: on every one of the 54 tile looks, blocks, targets, holes and the player stay
// apart from each other and from the empty floor for players with protanopia, deuteranopia or
// tritanopia. Each frame is drawn as the game draws it (blocks at three-quarter opacity) over
// stage backgrounds, passed through the Machado, Oliveira and Fernandes (2009) simulation at full
// severity, and two things count as apart when the average CIELAB difference over the pixels
// either covers is well above what the eye notices.
#include <gtest/gtest.h>
#include <lodepng.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string kDataDir = PLINTOR_DATA_DIR;
constexpr int kTile = 32;
constexpr int kWall = 1, kTarget = 2, kHole = 4, kBlock = 5;
constexpr float kBlockAlpha = 0.75f;
// The player standing, facing right.
constexpr int kPlayerFrame = 6;
constexpr int kPlayerSheetColumns = 6;

// A difference of 2.3 is just noticeable; the average over the pixels either of two frames
// covers must be five times that. With normal vision the closest pair is a hole on the darkest
// background, at 14.
constexpr double kMinAverageDifference = 12;

using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

struct Vision {
  const char* Name;
  Matrix M;  // on linear RGB
};
const Vision kVisions[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

// Stage backgrounds: each channel is 48..112 and the three add up to at most 350.
const Rgb kBackgrounds[] = {{48, 48, 48}, {112, 112, 112}, {112, 64, 48}, {48, 112, 64}, {64, 48, 112}, {112, 112, 48}};

struct Picture {
  unsigned Width = 0, Height = 0;
  std::vector<unsigned char> Rgba;
  bool Ok = false;
};

Picture Load(const std::string& name) {
  Picture p;
  p.Ok = lodepng::decode(p.Rgba, p.Width, p.Height, kDataDir + "/" + name + ".png") == 0;
  return p;
}

double ToLinear(double c) {
  c /= 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Rgb Lab(const Rgb& linear) {
  const double x = (0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.95047;
  const double y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
  const double z = (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.08883;
  const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// An sRGB colour as someone with vision v sees it, in CIELAB.
Rgb SeenLab(const Rgb& srgb, const Vision& v) {
  const Rgb lin = {ToLinear(srgb[0]), ToLinear(srgb[1]), ToLinear(srgb[2])};
  Rgb sim{};
  for (int i = 0; i < 3; ++i) sim[i] = std::min(1.0, std::max(0.0, v.M[i][0] * lin[0] + v.M[i][1] * lin[1] + v.M[i][2] * lin[2]));
  return Lab(sim);
}

double Distance(const Rgb& p, const Rgb& q) {
  return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// A cell as seen: the frame over the background, then through the vision, in CIELAB. No frame
// (kind 0) is the empty floor.
struct SeenCell {
  std::vector<Rgb> Lab;
  std::vector<bool> Drawn;  // pixels the frame covers
};
SeenCell Seen(const Picture* sheet, int column, int row, float alpha, const Rgb& back, const Vision& v) {
  SeenCell cell;
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      Rgb c = back;
      bool drawn = false;
      if (sheet) {
        const unsigned char* p = &sheet->Rgba[((row * kTile + y) * sheet->Width + column * kTile + x) * 4];
        const double a = p[3] / 255.0 * alpha;
        for (int i = 0; i < 3; ++i) c[i] = back[i] * (1 - a) + p[i] * a;
        drawn = p[3] > 0;
      }
      cell.Drawn.push_back(drawn);
      cell.Lab.push_back(SeenLab(c, v));
    }
  return cell;
}

// Over the pixels either frame covers: what is the same background in both does not count.
double AverageDifference(const SeenCell& a, const SeenCell& b) {
  double sum = 0;
  int count = 0;
  for (size_t i = 0; i < a.Lab.size(); ++i) {
    if (!a.Drawn[i] && !b.Drawn[i]) continue;
    sum += Distance(a.Lab[i], b.Lab[i]);
    count += 1;
  }
  return count ? sum / count : 0;
}

}  // namespace

// The check sees what hue alone cannot carry: a brick red and an olive of about the same
// lightness are far apart with normal vision and all but one colour with deuteranopia.
TEST(ColourVision, TheSimulationMergesColoursThatDifferOnlyInRedAndGreen) {
  const Rgb red = {190, 80, 80}, olive = {100, 120, 60};
  EXPECT_GT(Distance(SeenLab(red, kVisions[0]), SeenLab(olive, kVisions[0])), 5 * kMinAverageDifference);
  EXPECT_LT(Distance(SeenLab(red, kVisions[2]), SeenLab(olive, kVisions[2])), kMinAverageDifference / 2);
  // Greys are the same for everyone.
  for (const Vision& v : kVisions)
    EXPECT_NEAR(Distance(SeenLab({128, 128, 128}, v), SeenLab({128, 128, 128}, kVisions[0])), 0, 0.5) << v.Name;
}

TEST(ColourVision, BlocksTargetsHolesAndThePlayerStayApartOnEveryLook) {
  const Picture player = Load("gfx");
  ASSERT_TRUE(player.Ok);
  for (int n = 1; n <= 9; ++n) {
    const Picture sheet = Load("gfx" + std::to_string(n) + "-32");
    ASSERT_TRUE(sheet.Ok) << n;
    for (int look = 0; look < 6; ++look) {
      for (const Vision& v : kVisions) {
        for (const Rgb& back : kBackgrounds) {
          struct Thing {
            const char* Name;
            SeenCell Cell;
          };
          const Thing things[] = {
              {"floor", Seen(nullptr, 0, 0, 1, back, v)},
              {"target", Seen(&sheet, kTarget, look, 1, back, v)},
              {"hole", Seen(&sheet, kHole, look, 1, back, v)},
              {"block", Seen(&sheet, kBlock, look, kBlockAlpha, back, v)},
              {"player", Seen(&player, kPlayerFrame % kPlayerSheetColumns, kPlayerFrame / kPlayerSheetColumns, 1, back, v)},
          };
          for (size_t i = 0; i < std::size(things); ++i)
            for (size_t j = i + 1; j < std::size(things); ++j) {
              const double d = AverageDifference(things[i].Cell, things[j].Cell);
              const std::string where = std::string(things[i].Name) + " and " + things[j].Name + ", sheet " +
                                        std::to_string(n) + " look " + std::to_string(look) + ", " + v.Name +
                                        ", background " + std::to_string(int(back[0])) + " " +
                                        std::to_string(int(back[1])) + " " + std::to_string(int(back[2]));
              EXPECT_GE(d, kMinAverageDifference) << where;
            }
        }
      }
    }
  }
}
