// Reading a user ID back into the three numbers it was made from. The code drops its spaces,
// so one text can stand for several triples; an ID is a game's when any reading is plausible.
#include "identity.h"

#include <ctime>
#include <vector>

namespace {

constexpr int kGroups = 6;
constexpr int kGroupBits = 5;
constexpr int kLetterGroups = 26;
// Group values that the code writes as a space.
constexpr int kSpaceGroups[] = {0, 27, 28, 29, 30, 31};
// The earliest date an identity can carry; the game did not exist before.
constexpr int kEarliestDate = 20000101;
// A player's local clock may run up to this far ahead of the server's.
constexpr long long kClockGraceSeconds = 24 * 60 * 60;
// The random part: a draw of 1000 to 9999 plus the milliseconds times 10000.
constexpr int kRandLow = 1000;
constexpr int kRandPart = 10000;
constexpr int kRandMillis = 1000;
// The largest number each part can hold; they keep the search through readings short.
constexpr long long kMostDate = 99991231;
constexpr long long kMostTime = 235959;
constexpr long long kMostRand = static_cast<long long>(kRandMillis) * kRandPart - 1;

// Every number whose code, spaces removed, is `letters`, no larger than `most`.
void Readings(const std::string& letters, size_t used, int group, long long value, long long most,
              std::vector<int>& out) {
  if (value > most) return;
  if (group == kGroups) {
    if (used == letters.size()) out.push_back(static_cast<int>(value));
    return;
  }
  const int shift = (kGroups - 1 - group) * kGroupBits;
  const size_t left = letters.size() - used;
  if (left > static_cast<size_t>(kGroups - group)) return;
  if (left > 0) {
    const int letter = letters[used] - 'A' + 1;
    Readings(letters, used + 1, group + 1, value + (static_cast<long long>(letter) << shift), most,
             out);
  }
  for (int space : kSpaceGroups) {
    Readings(letters, used, group + 1, value + (static_cast<long long>(space) << shift), most, out);
  }
}

bool IsDate(int date) {
  const int year = date / 10000, month = date / 100 % 100, day = date % 100;
  if (month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29) return leap;
  return day <= kDays[month - 1];
}

bool IsTime(int time) { return time / 10000 < 24 && time / 100 % 100 < 60 && time % 100 < 60; }

bool IsRand(int rand) {
  return rand % kRandPart >= kRandLow && rand / kRandPart < kRandMillis;
}

// The player's clock as a plain yyyymmddhhmmss number, at its most ahead.
long long LatestStamp(long long nowSeconds) {
  const time_t ahead = static_cast<time_t>(nowSeconds + kClockGraceSeconds);
  tm parts{};
  gmtime_r(&ahead, &parts);
  const long long date = (parts.tm_year + 1900) * 10000LL + (parts.tm_mon + 1) * 100 + parts.tm_mday;
  return date * 1000000 + parts.tm_hour * 10000 + parts.tm_min * 100 + parts.tm_sec;
}

}  // namespace

bool IsGameIdentity(const std::string& userId, long long nowSeconds, IdentityStamp& stamp) {
  for (char c : userId) {
    if (c < 'A' || c - 'A' >= kLetterGroups) return false;
  }
  const long long latest = LatestStamp(nowSeconds);
  const size_t n = userId.size();
  for (size_t dateEnd = 0; dateEnd <= n && dateEnd <= kGroups; dateEnd++) {
    std::vector<int> dates;
    Readings(userId.substr(0, dateEnd), 0, 0, 0, kMostDate, dates);
    for (size_t timeEnd = dateEnd; timeEnd <= n && timeEnd - dateEnd <= kGroups; timeEnd++) {
      if (n - timeEnd > kGroups) continue;
      std::vector<int> times, rands;
      Readings(userId.substr(dateEnd, timeEnd - dateEnd), 0, 0, 0, kMostTime, times);
      Readings(userId.substr(timeEnd), 0, 0, 0, kMostRand, rands);
      for (int date : dates) {
        if (date < kEarliestDate || !IsDate(date)) continue;
        for (int time : times) {
          if (!IsTime(time) || date * 1000000LL + time > latest) continue;
          for (int rand : rands) {
            if (!IsRand(rand)) continue;
            stamp = {date, time, rand};
            return true;
          }
        }
      }
    }
  }
  return false;
}
