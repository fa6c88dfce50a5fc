// The small text codecs of the engine: the keyed scrambler that hides a score record in
// transit, the text checksum, the 64-symbol digits, the six-letter codes of user IDs, the
// run-length packer and the field splitter. Pure functions of their arguments and of the
// keyword, the game number and the scramble table.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "TOLVCore.h"

namespace {

constexpr int kScrambleModulus = 92;
constexpr int kFirstScrambled = 32;
constexpr int kChecksumModulus = 3717;
constexpr char kDigits64[] = "_-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kDigitBits = 6;
constexpr int kDigitsPerNumber = 4;
constexpr int kLettersPerCode = 6;
constexpr int kLetterBits = 5;
constexpr int kTopLetterShift = 25;
constexpr int kLetterCount = 26;
constexpr int kMaxRun = 52;
constexpr int kGroupsBetweenSpaces = 10;
constexpr const char kNoField[] = "-=+=-";

int Wrap64(long v) { return static_cast<int>(((v % 64) + 64) % 64); }

// A run of 1 to 26 is "A" to "Z"; 27 to 52 is "a" to "z".
char RunLetter(int run) { return static_cast<char>(run <= kLetterCount ? 64 + run : 70 + run); }

char LetterFor(int group) {
  return (group >= 1 && group <= kLetterCount) ? static_cast<char>(64 + group) : ' ';
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keyword, game number and the scramble table
// ---------------------------------------------------------------------------------------------

void TOLVCore::SetKeyword(const string& k) {
  std::snprintf(GameKey, sizeof GameKey, "%s", k.c_str());
  Rescramble();
}

void TOLVCore::SetNum(int n) {
  GameNum = n;
  RestartTick();
  Rescramble();
}

int TOLVCore::GetNum() const { return GameNum; }

void TOLVCore::Rescramble() {
  const int length = static_cast<int>(std::strlen(GameKey));
  if (length == 0 || GameNum <= 0) return;
  for (int i = 0; i < kScrambleTableSize; i++) {
    const int keyChar = static_cast<signed char>(GameKey[i % length]);
    GameScramble[i] = static_cast<signed char>((keyChar + i + GameNum) % kScrambleModulus);
  }
}

// The running key makes each output character depend on every table entry before it.
string TOLVCore::ScrambleTxt(const string& s) const {
  std::string out(s.size(), ' ');
  int runningKey = 0;
  for (size_t p = 0; p < s.size(); p++) {
    int v = static_cast<unsigned char>(s[p]) - kFirstScrambled;
    if (v < 0 || v >= kScrambleModulus) v = 0;
    runningKey = (runningKey + GameScramble[p % kScrambleTableSize]) % kScrambleModulus;
    out[p] = static_cast<char>((v + runningKey) % kScrambleModulus + kFirstScrambled);
  }
  return out;
}

// Only the score server ever needs the way back.
string TOLVCore::UnscrambleTxt(const string&) { return "I haven't coded this bit yet!"; }

// ---------------------------------------------------------------------------------------------
// Checksum
// ---------------------------------------------------------------------------------------------

int TOLVCore::Checksum(const string& s, int k) {
  uint32_t c = 0;
  for (uint32_t i = 0; i < s.size(); i++) {
    const uint32_t weight = static_cast<uint32_t>(k) * (i + 1) + (i + 73) / 7 + i + 1;
    const uint32_t t =
        weight * static_cast<uint32_t>(static_cast<int>(static_cast<signed char>(s[i])));
    c = (c + t) % kChecksumModulus;
  }
  return static_cast<int>(c);
}

int TOLVCore::Checksum(const string& s) const { return Checksum(s, GameNum); }

// ---------------------------------------------------------------------------------------------
// 64-symbol digits
// ---------------------------------------------------------------------------------------------

string TOLVCore::Char64(int v) { return std::string(1, kDigits64[Wrap64(v)]); }

string TOLVCore::Char64b(int v) {
  const int digit = Wrap64(v);
  return std::string(1, digit == 0 ? ' ' : kDigits64[digit]);
}

// Maps "_" and "-" next to the digits, then closes the gaps before "A" and before "a".
int TOLVCore::Int64(char c) {
  int code = static_cast<signed char>(c);
  if (c == '_') code = '.';
  if (c == '-') code = '/';
  if (code >= 91) code -= 6;
  if (code >= 58) code -= 7;
  return Wrap64(code - 46);
}

string TOLVCore::Char64x4(long v) {
  std::string out;
  for (int i = 0; i < kDigitsPerNumber; i++) {
    out += Char64(static_cast<int>(v % 64));
    v >>= kDigitBits;
  }
  return out;
}

// A text shorter than four digits reads its missing digits as 0.
long TOLVCore::Int64x4(const char* s) {
  const size_t length = s ? std::strlen(s) : 0;
  long v = 0;
  for (int i = kDigitsPerNumber - 1; i >= 0; i--) {
    v = v * 64 + (static_cast<size_t>(i) < length ? Int64(s[i]) : 0);
  }
  return v;
}

// ---------------------------------------------------------------------------------------------
// Six-letter codes: bits 29 to 0 in six groups of five, each a capital or a space
// ---------------------------------------------------------------------------------------------

string TOLVCore::SixDigitString(long a) {
  std::string out;
  for (int g = 0; g < kLettersPerCode; g++) {
    out += LetterFor(static_cast<int>((a >> (kTopLetterShift - kLetterBits * g)) & 31));
  }
  return out;
}

string TOLVCore::SixDigitString(long a, long b) { return SixDigitString(a) + SixDigitString(b); }

string TOLVCore::SixDigitString(long a, long b, long c) {
  return SixDigitString(a) + SixDigitString(b) + SixDigitString(c);
}

// Small letters count as capitals; anything else that is not a letter reads as 0.
int TOLVCore::SixDigitString(const string& s) {
  int value = 0;
  for (int g = 0; g < kLettersPerCode && g < static_cast<int>(s.size()); g++) {
    int letter = static_cast<signed char>(s[g]) - 64;
    if (letter > kLetterCount) letter -= 32;
    if (letter < 1 || letter > kLetterCount) letter = 0;
    value += letter << (kTopLetterShift - kLetterBits * g);
  }
  return value;
}

// ---------------------------------------------------------------------------------------------
// Run-length packing: groups of a run letter and the repeated character
// ---------------------------------------------------------------------------------------------

string TOLVCore::JNKrunch(const string& s) {
  std::string out;
  if (s.empty()) return out;
  char current = s[0];
  int run = 1;
  int groups = 0;
  auto writeGroup = [&]() {
    out += RunLetter(run);
    out += current;
    groups++;
    if (groups % kGroupsBetweenSpaces == 0) out += ' ';
  };
  for (size_t i = 1; i < s.size(); i++) {
    if (s[i] == current && run < kMaxRun) {
      run++;
      continue;
    }
    writeGroup();
    current = s[i];
    run = 1;
  }
  // The last group is never followed by a space.
  out += RunLetter(run);
  out += current;
  return out;
}

string TOLVCore::JuNKrunch(const string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); i++) {
    const int code = static_cast<signed char>(s[i]);
    if (code < 'A' || code > 'z' || i + 1 >= s.size()) continue;
    const int run = code <= 'Z' ? code - 64 : code - 70;
    out.append(static_cast<size_t>(run), s[i + 1]);
    i++;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Field splitting
// ---------------------------------------------------------------------------------------------

// A separator in the last position stays attached to the last field.
string TOLVCore::Split(const string& s, char sep, int n) {
  int count = 0;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); i++) {
    const bool last = i + 1 == s.size();
    if (s[i] != sep && !last) continue;
    count++;
    if (count == n) return s.substr(start, (last ? i + 1 : i) - start);
    start = i + 1;
  }
  return kNoField;
}

int TOLVCore::SplitCount(const string& s, char sep) {
  int count = 1;
  for (char c : s) {
    if (c == sep) count++;
  }
  return count;
}
