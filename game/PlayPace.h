// The fixed pace of play that the game keeps and the score server relies on: how often play
// updates and how far a step goes in one update. Header-only so that the score server under
// tools/ can bound how fast progress can rise without linking the game.
#pragma once

namespace PlayPace {

// Play updates on a 16 ms deadline while the window has focus.
inline constexpr int kUpdateMs = 16;
// A step covers one cell in about 13 updates at any update rate; blocks settle a little faster.
inline constexpr float kStepCells = 0.075f;

// Updates from the one that starts a step to the one that ends it: the first update already
// moves the player by one step length.
constexpr int UpdatesPerStep() {
  int updates = 1;
  while (float(updates) * kStepCells < 1.0f) updates++;
  return updates - 1;
}

}  // namespace PlayPace
