// The range of every Settings id that has one: the sliders and switches of the options screen,
// the level grid's cursor and the play counter. The options screen lays its rows out over these
// and the loader clamps stored values into them, so a damaged or hand-edited file cannot hand the
// screens a value they would misdraw or a counter that would overflow.
#pragma once

#include <climits>

#include "MyGame.h"

namespace SettingRanges {

inline constexpr int kSfxVolumeId = SettingId::kSfxVolume, kMusicVolumeId = SettingId::kMusicVolume;
inline constexpr int kInvertYId = SettingId::kInvertY, kOverscanId = SettingId::kOverscan;
inline constexpr int kDebugStatsId = SettingId::kDebugStats, kMotionReductionId = SettingId::kMotionReduction;
inline constexpr int kPlaysId = SettingId::kPlays;
inline constexpr int kVolumeSteps = 10, kOverscanSteps = 10;
inline constexpr int kMaxCount = INT_MAX;

struct Range {
  int Id, Min, Max;
};

inline constexpr Range kRanges[] = {
    {kSfxVolumeId, 0, kVolumeSteps},
    {kMusicVolumeId, 0, kVolumeSteps},
    {kInvertYId, 0, 1},
    {kOverscanId, 0, kOverscanSteps},
    {kDebugStatsId, 0, 1},
    {kMotionReductionId, 0, 1},
    {kPlaysId, 0, kMaxCount},
    // 0 is the fresh profile's "no tile chosen yet".
    {MyGame::kGridXSetting, 0, MyGame::kGridColumns},
    {MyGame::kGridYSetting, 0, MyGame::kGridRows},
};

// Counters stop at their largest value instead of wrapping round to negative.
inline void CountUp(int& counter) {
  if (counter < kMaxCount) counter += 1;
}

}  // namespace SettingRanges
