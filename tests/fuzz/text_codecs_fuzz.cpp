// The text codecs on any text: the run-length packer, the 64-symbol digits, the letter codes, the
// scrambler, the checksum and the field splitter, each held to its round trip or its range.
// Score replies and saved names reach these codecs, so none may fail on a text it never wrote.
#include <cstring>

#include "TOLVCore.h"
#include "fuzz_support.h"

static constexpr long kFourDigitRange = 1L << 24;
static constexpr int kChecksumRange = 3717;
static constexpr int kScrambleFirst = 32, kScrambleLast = 123;
static constexpr char kNoField[] = "-=+=-";

static void PackingRoundTrip(const std::string& text) {
  FUZZ_CHECK(TOLVCore::JuNKrunch(TOLVCore::JNKrunch(text)) == text);
  // Unpacking what nobody packed must not fail either.
  TOLVCore::JuNKrunch(text);
}

static void DigitRoundTrips(FuzzBytes& in) {
  const long v = long(unsigned(in.Int())) % kFourDigitRange;
  FUZZ_CHECK(TOLVCore::Int64x4(TOLVCore::Char64x4(v).c_str()) == v);
  const std::string any = in.Text(4) + "____";
  const long read = TOLVCore::Int64x4(any.c_str());
  FUZZ_CHECK(read >= 0 && read < kFourDigitRange);
  const char c = char(in.Byte());
  FUZZ_CHECK(TOLVCore::Int64(c) >= 0 && TOLVCore::Int64(c) < 64);
  FUZZ_CHECK(TOLVCore::Char64(TOLVCore::Int64(c)).size() == 1);
}

// Letter codes: six letters for 30 bits, and a number whose groups are all letters comes back.
static void LetterRoundTrips(FuzzBytes& in) {
  long letters = 0;
  for (int g = 0; g < 6; ++g) letters = letters << 5 | (in.Byte() % 26 + 1);
  FUZZ_CHECK(TOLVCore::SixDigitString(TOLVCore::SixDigitString(letters)) == letters);
  const long any = in.Int();
  FUZZ_CHECK(TOLVCore::SixDigitString(any, any, any).size() == 18);
}

static void ScrambleAndChecksum(const TOLVCore& core, const std::string& text, int key) {
  const std::string scrambled = core.ScrambleTxt(text);
  FUZZ_CHECK(scrambled.size() == text.size());
  for (const char c : scrambled) FUZZ_CHECK(c >= kScrambleFirst && c <= kScrambleLast);
  const int sum = TOLVCore::Checksum(text, key);
  FUZZ_CHECK(sum >= 0 && sum < kChecksumRange);
}

// Every field that exists joins back into the text with the separators between.
static void SplitRejoins(const std::string& text, char sep) {
  const int count = TOLVCore::SplitCount(text, sep);
  FUZZ_CHECK(count >= 1);
  std::string joined;
  for (int n = 1; n <= count; ++n) {
    const std::string field = TOLVCore::Split(text, sep, n);
    if (field == kNoField && n == count) break;
    joined += (n > 1 ? std::string(1, sep) : "") + field;
  }
  FUZZ_CHECK(joined.size() <= text.size());
  FUZZ_CHECK(text.compare(0, joined.size(), joined) == 0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  static TOLVCore core;
  core.GameNum = 576;
  const std::string keyword = in.Text(in.Byte() % 64);
  if (!keyword.empty() && keyword.find('\0') == std::string::npos) core.SetKeyword(keyword);
  const int key = in.Int();
  const char sep = char(in.Byte());
  DigitRoundTrips(in);
  LetterRoundTrips(in);
  const std::string text = in.Rest();
  TOLVCore::SixDigitString(text);
  PackingRoundTrip(text);
  ScrambleAndChecksum(core, text, key);
  SplitRejoins(text, sep);
  return 0;
}
