// Which user IDs a game can have made: the letter code of a real date, a real time of day and
// the random part as the game draws it, with the code's spaces removed. Removing the spaces
// loses where each number's letters stood, so many IDs have several readings.
#pragma once

#include <string>

struct IdentityStamp {
  int Date = 0;  // yyyymmdd
  int Time = 0;  // hhmmss
  int Rand = 0;
  // The date and time are the only reading there is, on a clock that was set: only then can
  // two IDs be known to come from the same second.
  bool Exact = false;
};

// True when `userId` decodes to an identity made no later than `nowSeconds` (Unix time, with a
// day's grace for the player's time zone); `stamp` then holds the earliest such reading. A
// clock that was never set (dated from 1970 on, before the game) still makes a game's ID.
bool IsGameIdentity(const std::string& userId, long long nowSeconds, IdentityStamp& stamp);

// Codes every date and time of day once (a fraction of a second), so that the first request
// does not wait for it.
void PrepareIdentityReading();
