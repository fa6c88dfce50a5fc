// Reading one score submission: undoing the request escaping and the keyed scrambling, and
// checking the plain record's shape before anything of it is believed or stored.
#pragma once

#include <string>
#include <vector>

struct ScoreEntry {
  int Progress = 0;
  int Second = 0;
};

struct ScoreRecord {
  std::string UserId;
  std::string Name;
  int Argument = 0;
  std::vector<ScoreEntry> Tables;
  // The identity's secret as the request carried it; `CarriesSecret` false for a game that
  // knows of none (an empty secret asks for one).
  bool CarriesSecret = false;
  std::string Secret;
};

// Turns every "*!X!*" escape code back into its byte; other text is kept as it is.
std::string UnescapeScoreData(const std::string& escaped);

// The inverse of the client's keyed scrambler for this keyword and game number. Returns false
// when a character lies outside what the scrambler can produce.
bool UnscrambleText(const std::string& scrambled, const std::string& keyword, int gameNumber,
                    std::string& plain);

// Checks the plain record field by field. On failure returns false and says why in `error`.
bool ParseScoreRecord(const std::string& plain, ScoreRecord& record, std::string& error);
