// The inputs and screen numbers that the options, name-entry and redefine-keys screens share.
// Virtual keys are what the player has bound (read with Joy); hard-wired buttons are fixed keys
// (read with PlayKeyAll), which keep a screen usable however the virtual keys are bound.
#pragma once

namespace FrontEnd {

// Virtual keys.
inline constexpr int kUp = 0;
inline constexpr int kRight = 1;
inline constexpr int kDown = 2;
inline constexpr int kLeft = 3;
inline constexpr int kStart = 8;
inline constexpr int kBackSelect = 9;
inline constexpr int kButton1 = 10;
inline constexpr int kButton2 = 11;
inline constexpr int kButton3 = 12;
inline constexpr int kButton4 = 13;
inline constexpr int kLeftShoulder = 14;
inline constexpr int kRightShoulder = 15;

// Hard-wired buttons.
inline constexpr int kEnterKey = 98;
inline constexpr int kEscapeKey = 99;

}  // namespace FrontEnd
