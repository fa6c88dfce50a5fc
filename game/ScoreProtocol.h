// The facts of the score exchange that the game and the score server must share: the game
// number and version a record carries, the keyword of its scrambling and its closing field.
// Header-only so that the score server under tools/ can share it without the game.
#pragma once

namespace ScoreProtocol {

inline constexpr int kGameNumber = 576;
inline constexpr int kGameVersion = 1;
// The scramble keyword; a server that reads records must hold the same one.
inline constexpr const char kKeyword[] =
    "My p1ans w3re gr4nd bUT tHE CL0CK ran fAST and NOw I sle3p";
// Every plain record ends with this field (and its field end).
inline constexpr const char kRecordTail[] = "TOLV";
inline constexpr char kFieldEnd = '{';
// The reply block of one score table starts with this field.
inline constexpr const char kTableTag[] = "OnlineScores";
inline constexpr int kRanksShown = 5;

}  // namespace ScoreProtocol
