// The colours a level's verdict is said in, shared by the "Play a File" list and the stage editor
// so that a verdict reads the same on both screens.
#pragma once

namespace VerdictColour {

struct Colour {
  float R, G, B;
};
constexpr Colour kProven = {150, 255, 170};
constexpr Colour kUnsolvable = {255, 130, 110};
constexpr Colour kWaiting = {180, 180, 190};
// Refused, missing a part, or not proven within the search's bound.
constexpr Colour kRefused = {255, 190, 120};

}  // namespace VerdictColour
