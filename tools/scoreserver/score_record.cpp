// Reading one score submission: undoing the request escaping and the keyed scrambling, and
// checking the plain record's shape and that every field is one the game could have sent.
// Written from the client's rules, not from its code, so that the client and this server check
// each other.
#include "score_record.h"

#include <cstdlib>

#include "ScoreProtocol.h"
#include "WebWire.h"

namespace {

constexpr int kScrambleTableSize = 64;
constexpr int kScrambleModulus = 92;
constexpr int kFirstScrambled = 32;
constexpr size_t kMaxUserIdLength = 18;
constexpr int kMaxNumberDigits = 9;
// The argument travels as four digits.
constexpr int kMostArgument = 9999;

bool IsNameCharacter(char c) {
  return c == ' ' || c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

// The game pads the name to its full length with spaces and never sends one of spaces only.
bool IsGameName(const std::string& name) {
  if (name.size() != ScoreProtocol::kNameLength) return false;
  for (char c : name) {
    if (!IsNameCharacter(c)) return false;
  }
  return name.find_first_not_of(' ') != std::string::npos;
}

// Progress is the points total, at most four for each level; the game never writes the second
// value, so it travels as 1 once there is progress and as 0 before.
bool IsGameScore(const ScoreEntry& entry) {
  const bool awardable = entry.Progress >= 0 && entry.Progress <= ScoreProtocol::kMostProgress;
  return awardable && entry.Second == (entry.Progress > 0 ? 1 : 0);
}

// A decimal integer with an optional minus sign and at most nine digits, so it fits an int.
bool ReadNumber(const std::string& text, int& value) {
  size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  const size_t digits = text.size() - start;
  if (digits == 0 || digits > kMaxNumberDigits) return false;
  for (size_t i = start; i < text.size(); i++) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  value = std::atoi(text.c_str());
  return true;
}

// Fields end at each field-end character; a well-formed record ends with one.
bool SplitFields(const std::string& plain, std::vector<std::string>& fields) {
  if (plain.empty() || plain.back() != ScoreProtocol::kFieldEnd) return false;
  std::string field;
  for (char c : plain) {
    if (c == ScoreProtocol::kFieldEnd) {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  return true;
}

}  // namespace

std::string UnescapeScoreData(const std::string& escaped) {
  std::string out;
  size_t i = 0;
  while (i < escaped.size()) {
    bool decoded = false;
    if (i + WebWire::kEscapedLength <= escaped.size() && escaped[i] == '*' &&
        escaped[i + 1] == '!' && escaped[i + 3] == '!' && escaped[i + 4] == '*') {
      for (const WebWire::EscapeCode& e : WebWire::kEscapes) {
        if (e.Code == escaped[i + 2]) {
          out += e.Byte;
          decoded = true;
          break;
        }
      }
    }
    if (decoded) {
      i += WebWire::kEscapedLength;
    } else {
      out += escaped[i];
      i++;
    }
  }
  return out;
}

bool UnscrambleText(const std::string& scrambled, const std::string& keyword, int gameNumber,
                    std::string& plain) {
  int table[kScrambleTableSize] = {};
  if (!keyword.empty() && gameNumber > 0) {
    for (int i = 0; i < kScrambleTableSize; i++) {
      const int keyChar = static_cast<signed char>(keyword[i % keyword.size()]);
      table[i] = (keyChar + i + gameNumber) % kScrambleModulus;
    }
  }
  plain.clear();
  int runningKey = 0;
  for (size_t p = 0; p < scrambled.size(); p++) {
    const int code = static_cast<unsigned char>(scrambled[p]) - kFirstScrambled;
    if (code < 0 || code >= kScrambleModulus) return false;
    runningKey = (runningKey + table[p % kScrambleTableSize]) % kScrambleModulus;
    const int v = ((code - runningKey) % kScrambleModulus + kScrambleModulus) % kScrambleModulus;
    plain += static_cast<char>(v + kFirstScrambled);
  }
  return true;
}

bool ParseScoreRecord(const std::string& plain, ScoreRecord& record, std::string& error) {
  std::vector<std::string> fields;
  if (!SplitFields(plain, fields)) {
    error = "record does not end with a field end";
    return false;
  }
  // User ID, name, game, version, argument, one pair per table, then the tail.
  const int headFields = 5;
  const int pairFields = static_cast<int>(fields.size()) - headFields - 1;
  if (pairFields != 2 * ScoreProtocol::kScoreTables) {
    error = "wrong number of fields";
    return false;
  }
  if (fields.back() != ScoreProtocol::kRecordTail) {
    error = "record tail missing";
    return false;
  }
  const std::string& user = fields[0];
  if (user.empty() || user.size() > kMaxUserIdLength) {
    error = "bad user ID";
    return false;
  }
  for (char c : user) {
    if (c < 'A' || c > 'Z') {
      error = "bad user ID";
      return false;
    }
  }
  const std::string& name = fields[1];
  if (!IsGameName(name)) {
    error = "bad name";
    return false;
  }
  int game = 0;
  int version = 0;
  if (!ReadNumber(fields[2], game) || game != ScoreProtocol::kGameNumber) {
    error = "foreign game";
    return false;
  }
  if (!ReadNumber(fields[3], version) || version != ScoreProtocol::kGameVersion) {
    error = "unknown game version";
    return false;
  }
  int argument = 0;
  if (!ReadNumber(fields[4], argument) || argument < 0 || argument > kMostArgument) {
    error = "bad argument";
    return false;
  }
  std::vector<ScoreEntry> tables;
  for (int t = 0; t < pairFields / 2; t++) {
    ScoreEntry entry;
    if (!ReadNumber(fields[headFields + 2 * t], entry.Progress) ||
        !ReadNumber(fields[headFields + 2 * t + 1], entry.Second) || !IsGameScore(entry)) {
      error = "bad score";
      return false;
    }
    tables.push_back(entry);
  }
  record.UserId = user;
  record.Name = name;
  record.Argument = argument;
  record.Tables = tables;
  return true;
}
