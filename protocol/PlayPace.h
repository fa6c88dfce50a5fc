// The fixed pace of play that the game keeps and the score server relies on: how often play
// updates and how far a step goes in one update. Header-only, in the protocol library, so that
// the score server under tools/ can bound how fast progress can rise without linking the game.
#pragma once

namespace PlayPace {

// Play updates on a 16 ms deadline while the window has focus.
inline constexpr int kUpdateMs = 16;
// A step covers one cell in about 13 updates at any update rate; blocks settle a little faster.
inline constexpr float kStepCells = 0.075f;

// The fastest a step can go: at the Instant move speed a step is taken whole in the update that
// starts it. Anything that bounds how fast a player can progress must allow this pace.
inline constexpr int kFastestUpdatesPerStep = 1;

}  // namespace PlayPace
