// The facts of the score exchange that the game and the score server must share: the game
// number and version a record carries, the keyword of its scrambling and its closing field.
// Header-only, in the protocol library that the score server under tools/ shares with the game.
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
// The identity's secret: the game asks for one by sending the query parameter empty, the server
// hands it out after the table (this tag, then the secret), and the game sends it with every
// record from then on. Capital letters only, so it travels in a query unescaped.
inline constexpr const char kSecretParameter[] = "Key";
inline constexpr const char kSecretTag[] = "Key";
inline constexpr int kSecretLength = 16;

// What a genuine record can hold, so that the server refuses what the game could never send.
// The game sends one score table.
inline constexpr int kScoreTables = 1;
// The name field: the player's twelve name characters, or "No Name" padded to twelve.
inline constexpr int kNameLength = 12;
inline constexpr const char kNoName[] = "No Name     ";
// The most progress the game awards: four points for each level of the 11 x 11 spiral grid.
inline constexpr int kGridLevels = 121;
inline constexpr int kPointsPerLevel = 4;
inline constexpr int kMostProgress = kGridLevels * kPointsPerLevel;
// A point is one stage solved: the grid's stages are the first of the stage table.
inline constexpr int kGridStages = kMostProgress;

}  // namespace ScoreProtocol
