// Text helpers: substrings, trimming, fixed-width padding, "key=value" halves, ordinals and
// number bases. Out-of-range lengths and starts are clamped to the text rather than read past it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "TOLVCore.h"

// What the field calls answer for a field that does not exist.
static const char* const kMissingField = "-=+=-";
static constexpr int kPadLimit = 1023;

static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

string TOLVCore::Left(const string& s, int n) { return s.substr(0, size_t(Clamp(n, 0, int(s.size())))); }

string TOLVCore::Right(const string& s, int n) {
  const int kept = Clamp(n, 0, int(s.size()));
  return s.substr(s.size() - size_t(kept));
}

string TOLVCore::Mid(const string& s, int start, int n) {
  const int from = Clamp(start, 0, int(s.size()));
  return s.substr(size_t(from), size_t(Clamp(n, 0, int(s.size()) - from)));
}

// Controls, space and every byte from 128 up count as blanks.
static bool IsBlank(char c) { return static_cast<signed char>(c) <= 32; }

string TOLVCore::Trim(const string& s) {
  size_t first = 0;
  while (first < s.size() && IsBlank(s[first])) ++first;
  size_t last = s.size();
  while (last > first && IsBlank(s[last - 1])) --last;
  return s.substr(first, last - first);
}

string TOLVCore::Strip(const string& s) {
  string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

string TOLVCore::LeftPad(const string& s, int n, char c) {
  const int width = n < kPadLimit - int(s.size()) ? n : kPadLimit - int(s.size());
  if (width <= 0) return string();
  string out = s + string(size_t(width), c);
  return out.substr(0, size_t(width));
}

string TOLVCore::RightPad(const string& s, int n, char c) {
  const int width = n < kPadLimit - int(s.size()) ? n : kPadLimit - int(s.size());
  if (width <= 0) return string();
  string out = string(size_t(width), c) + s;
  return out.substr(out.size() - size_t(width));
}

string TOLVCore::iniLeft(const string& s) {
  const size_t eq = s.find('=');
  return eq == string::npos ? kMissingField : s.substr(0, eq);
}

string TOLVCore::iniRight(const string& s) {
  const size_t eq = s.find('=');
  return eq == string::npos ? kMissingField : s.substr(eq + 1);
}

string TOLVCore::nth(int n) {
  // Only 11 to 13 themselves take "th": 111 is "111st", as the game has always written it.
  const char* suffix = "th";
  if (n == 1 || (n > 20 && n % 10 == 1)) suffix = "st";
  else if (n == 2 || (n > 20 && n % 10 == 2)) suffix = "nd";
  else if (n == 3 || (n > 20 && n % 10 == 3)) suffix = "rd";
  return std::to_string(n) + suffix;
}

string TOLVCore::Hex(int v) {
  char text[16];
  snprintf(text, sizeof text, "%X", unsigned(v));
  return text;
}

int TOLVCore::HexToInt(const string& s) { return int(strtoul(s.c_str(), nullptr, 16)); }

string TOLVCore::Bin(int v) {
  uint32_t bits = uint32_t(v);
  if (bits == 0) return "0";
  string out;
  for (; bits; bits >>= 1) out.insert(out.begin(), char('0' + (bits & 1)));
  return out;
}

int TOLVCore::BinToInt(const string& s) { return int(strtoul(s.c_str(), nullptr, 2)); }

int TOLVCore::StrToInt(const string& s) { return atoi(s.c_str()); }
