// The online table beside the level grid: the five best players the last score exchange brought
// back, each with rank, name and progress, and the player's own name and progress beneath, in the
// room the grid leaves when it moves aside for them.
#include <cstring>

#include "MyGame.h"

namespace {

constexpr float kTableLeft = 0.7f;  // of the canvas width
constexpr float kTableTop = 0.36f;  // of the canvas height
constexpr float kMargin = 10;
constexpr float kHeadSize = 0.75f, kNameSize = 0.6f, kProgressSize = 0.5f;
constexpr float kHeadHeight = 26, kEntryHeight = 34, kProgressBelow = 14, kOwnGap = 10;
constexpr float kPlateShade = 10, kPlateAlpha = 0.8f;
constexpr float kHeadColour[3] = {255, 226, 96};
constexpr float kNameColour[3] = {220, 230, 255};
constexpr float kProgressColour[3] = {150, 200, 255};
constexpr float kOwnColour[3] = {255, 236, 200};
constexpr const char kUnnamed[] = "Enter Your Name";

}  // namespace

string MyGame::ProgressText(int points) {
  if (points < 0) points = 0;
  const int levels = points / kStagesPerLevel, stages = points % kStagesPerLevel;
  return fstr("%i Level%s %i Stage%s", levels, levels == 1 ? "" : "s", stages, stages == 1 ? "" : "s");
}

void MyGame::DrawOnlineTable() {
  const float left = ScreenW * kTableLeft, right = ScreenW - kMargin;
  const float top = ScreenH * kTableTop;
  const float height = kHeadHeight + kEntryHeight * (kOnlineRanks + 1) + kOwnGap;
  ResetDraw();
  SetCol(kPlateShade, kPlateShade, kPlateShade, kPlateAlpha);
  Rect((left + right) / 2, top + height / 2, right - left + kMargin, height + kMargin);

  const auto line = [this](float x, float y, const string& text, float size, const float* colour, float align) {
    ResetDraw();
    SetCol(colour[0], colour[1], colour[2]);
    SetSize(size);
    Text(x, y, text, align);
  };
  float y = top + kHeadHeight / 2;
  line((left + right) / 2, y, "Online Best", kHeadSize, kHeadColour, 1);
  y += kHeadHeight / 2 + kEntryHeight / 2 - kProgressBelow / 2;
  // Record 1's ranks: slot 20 + k.
  for (int k = 0; k < kOnlineRanks; ++k, y += kEntryHeight) {
    const int slot = 20 + k;
    char name[kNameLength + 1] = {};
    std::memcpy(name, OnlineName[slot], kNameLength);
    // A table of fewer than five players leaves its last ranks nameless: nobody to show.
    if (Trim(name).empty()) continue;
    line(left, y, fstr("%i %s", k + 1, Trim(name).c_str()), kNameSize, kNameColour, 0);
    line(left + kMargin * 2, y + kProgressBelow, ProgressText(OnlineScore[slot]), kProgressSize, kProgressColour, 0);
  }
  y += kOwnGap;
  const string own = ShowName() == kUnnamed ? "You" : Trim(ShowName());
  line(left, y, own, kNameSize, kOwnColour, 0);
  line(left + kMargin * 2, y + kProgressBelow, ProgressText(StagesCleared()), kProgressSize, kOwnColour, 0);
}
