// Which user IDs a game can have made: the letter code of a real date, a real time of day and
// the random part as the game draws it, with the code's spaces removed.
#pragma once

#include <string>

struct IdentityStamp {
  int Date = 0;  // yyyymmdd
  int Time = 0;  // hhmmss
  int Rand = 0;
};

// True when `userId` decodes to an identity made no later than `nowSeconds` (Unix time, with a
// day's grace for the player's time zone); `stamp` then holds one such reading.
bool IsGameIdentity(const std::string& userId, long long nowSeconds, IdentityStamp& stamp);

// Codes every date and time of day once (a fraction of a second), so that the first request
// does not wait for it.
void PrepareIdentityReading();
