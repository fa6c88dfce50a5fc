// Local date and time as numbers and as the texts the game shows and puts into file names.
#include <ctime>

#include "TOLVCore.h"

// Each accessor below calls this for a fresh clock reading, so a composite text reads the clock
// once per field rather than once in total.
static tm Now() {
  const time_t t = time(nullptr);
  tm local = {};
  localtime_r(&t, &local);
  return local;
}

int TOLVCore::Date_Day() { return Now().tm_mday; }
// tm_mon counts months from 0, so January is 0 and the +1 gives 1..12.
int TOLVCore::Date_Month() { return Now().tm_mon + 1; }
// tm_year counts years since 1900.
int TOLVCore::Date_Year() { return Now().tm_year + 1900; }
int TOLVCore::Time_Hour() { return Now().tm_hour; }
int TOLVCore::Time_Minute() { return Now().tm_min; }
int TOLVCore::Time_Second() { return Now().tm_sec; }

string TOLVCore::Date_str() {
  return fstr("%02i/%02i/%i", Date_Day(), Date_Month(), Date_Year());
}

string TOLVCore::Time_str() {
  return fstr("%02i:%02i:%02i", Time_Hour(), Time_Minute(), Time_Second());
}

string TOLVCore::DateTime_str() {
  return fstr("%02i/%02i/%i %02i:%02i:%02i", Date_Day(), Date_Month(), Date_Year(), Time_Hour(),
              Time_Minute(), Time_Second());
}

// Hyphens and an underscore replace the slashes and colons, so the text holds no slash that would
// split a path.
string TOLVCore::DateTime_file() {
  return fstr("%02i-%02i-%i_%02i-%02i-%02i", Date_Day(), Date_Month(), Date_Year(), Time_Hour(),
              Time_Minute(), Time_Second());
}

// Year first with a zero-padded month and day, so names sort by time as plain text.
string TOLVCore::DateTime_fileb() {
  return fstr("%i-%02i-%02i_%02i-%02i-%02i", Date_Year(), Date_Month(), Date_Day(), Time_Hour(),
              Time_Minute(), Time_Second());
}
