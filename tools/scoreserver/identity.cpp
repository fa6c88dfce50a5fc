// Reading a user ID back into the three numbers it was made from. The code drops its spaces,
// so one text can stand for several triples; an ID is a game's when any reading is plausible,
// and its date and time are known only when there is one reading.
#include "identity.h"

#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kGroups = 6;
constexpr int kGroupBits = 5;
constexpr int kLetterGroups = 26;
// Group values that the code writes as a space.
constexpr int kSpaceGroups[] = {0, 27, 28, 29, 30, 31};
// The earliest date an identity can carry: a clock that was never set starts at 1970. The game
// did not exist before the second date, so a date before it comes from such a clock.
constexpr int kEarliestDate = 19700101;
constexpr int kGameDate = 20000101;
// A player's local clock may run up to this far ahead of the server's.
constexpr long long kClockGraceSeconds = 24 * 60 * 60;
// The random part: a draw of 1000 to 9999 plus the milliseconds times 10000.
constexpr int kRandLow = 1000;
constexpr int kRandPart = 10000;
constexpr int kRandMillis = 1000;
constexpr int kLatestYear = 2099;
// The largest random part; it keeps the search through its readings short.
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

bool IsRand(int rand) {
  return rand % kRandPart >= kRandLow && rand / kRandPart < kRandMillis;
}

// The code of a number with its spaces removed, as the game writes it.
std::string Code(int value) {
  std::string letters;
  for (int group = 0; group < kGroups; group++) {
    const int g = (value >> ((kGroups - 1 - group) * kGroupBits)) & ((1 << kGroupBits) - 1);
    if (g >= 1 && g <= kLetterGroups) letters += static_cast<char>('A' + g - 1);
  }
  return letters;
}

// The earliest value with a code, and how many values share it.
struct Reading {
  int First = 0;
  int Count = 0;
};
using Earliest = std::unordered_map<std::string, Reading>;

void Keep(Earliest& table, int value) {
  Reading& reading = table.try_emplace(Code(value), Reading{value, 0}).first->second;
  if (value < reading.First) reading.First = value;
  reading.Count++;
}

// Dates and times are few enough to code every one once; a text is then looked up, not searched.
const Earliest& DateCodes() {
  static const Earliest table = [] {
    Earliest codes;
    for (int year = kEarliestDate / 10000; year <= kLatestYear; year++) {
      for (int month = 1; month <= 12; month++) {
        for (int day = 1; day <= 31; day++) {
          const int date = year * 10000 + month * 100 + day;
          if (IsDate(date)) Keep(codes, date);
        }
      }
    }
    return codes;
  }();
  return table;
}

const Earliest& TimeCodes() {
  static const Earliest table = [] {
    Earliest codes;
    for (int hour = 0; hour < 24; hour++) {
      for (int minute = 0; minute < 60; minute++) {
        for (int second = 0; second < 60; second++) Keep(codes, hour * 10000 + minute * 100 + second);
      }
    }
    return codes;
  }();
  return table;
}

Reading Lookup(const Earliest& table, const std::string& letters) {
  const auto at = table.find(letters);
  return at == table.end() ? Reading{-1, 0} : at->second;
}

// The smallest random part the game can draw whose code is `letters`, or -1.
int EarliestRand(const std::string& letters) {
  std::vector<int> readings;
  Readings(letters, 0, 0, 0, kMostRand, readings);
  int earliest = -1;
  for (int value : readings) {
    if (IsRand(value) && (earliest < 0 || value < earliest)) earliest = value;
  }
  return earliest;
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

// Each part is read on its own, the date and the time by lookup, over every place the text can
// split into them: a few lookups and at most seven small searches.
bool IsGameIdentity(const std::string& userId, long long nowSeconds, IdentityStamp& stamp) {
  for (char c : userId) {
    if (c < 'A' || c - 'A' >= kLetterGroups) return false;
  }
  const long long latest = LatestStamp(nowSeconds);
  const size_t n = userId.size();
  if (n > 3 * kGroups) return false;
  // The random part is the text's tail: at most seven tails, each read once.
  std::vector<int> rands(n + 1, -2);
  long long earliest = -1;
  int readings = 0;
  for (size_t dateEnd = 0; dateEnd <= n && dateEnd <= kGroups; dateEnd++) {
    const Reading date = Lookup(DateCodes(), userId.substr(0, dateEnd));
    if (date.Count == 0) continue;
    for (size_t timeEnd = dateEnd; timeEnd <= n && timeEnd - dateEnd <= kGroups; timeEnd++) {
      if (n - timeEnd > kGroups) continue;
      const Reading time = Lookup(TimeCodes(), userId.substr(dateEnd, timeEnd - dateEnd));
      const long long made = date.First * 1000000LL + time.First;
      if (time.Count == 0 || made > latest) continue;
      if (rands[timeEnd] == -2) rands[timeEnd] = EarliestRand(userId.substr(timeEnd));
      if (rands[timeEnd] < 0) continue;
      readings += date.Count * time.Count;
      if (earliest >= 0 && made >= earliest) continue;
      earliest = made;
      stamp = {date.First, time.First, rands[timeEnd]};
    }
  }
  stamp.Exact = readings == 1 && stamp.Date >= kGameDate;
  return earliest >= 0;
}

void PrepareIdentityReading() {
  DateCodes();
  TimeCodes();
}
