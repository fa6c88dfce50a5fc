// Text helpers and the formatting pool: padding direction, trimming, ini halves, ordinals,
// number bases and the lifetime of a pooled text.
#include <gtest/gtest.h>

#include <cstring>

#include "TOLVCore.h"

using Core = TOLVCore;

// Fill goes after the text, and a text longer than the width keeps its first characters: "12345"
// at width 3 gives "123".
TEST(Padding, LeftPadFillsOnTheRightAndCutsLongTextAtTheRight) {
  EXPECT_EQ(Core::LeftPad("7", 3, '0'), "700");
  EXPECT_EQ(Core::LeftPad("12345", 3, ' '), "123");
  EXPECT_EQ(Core::LeftPad("ab", 0, '.'), "");
}

// The mirror of LeftPad: fill goes before the text, and a long text keeps its last characters.
TEST(Padding, RightPadFillsOnTheLeftAndKeepsTheLastCharacters) {
  EXPECT_EQ(Core::RightPad("7", 3, '0'), "007");
  EXPECT_EQ(Core::RightPad("12345", 3, ' '), "345");
}

// Asked for 5000 characters, both pads give 1020.
TEST(Padding, FieldWidthIsLimitedSoTheResultFitsAFormattingBuffer) {
  EXPECT_EQ(Core::LeftPad("abc", 5000, '-').size(), 1020u);
  EXPECT_EQ(Core::RightPad("abc", 5000, '-').size(), 1020u);
}

// Bytes \xa0 and \xff count as blanks alongside tabs and line ends.
TEST(Trim, RemovesOnlyOuterBlanksIncludingControlsAndHighBytes) {
  const struct { const char* in; const char* out; } cases[] = {
      {"   ", ""},
      {"", ""},
      {"  a b  ", "a b"},
      {"\t\nword\r", "word"},
      {"\xa0x\xff", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(Core::Trim(c.in), c.out) << '"' << c.in << '"';
  // Strip removes inner spaces too but keeps the tab.
  EXPECT_EQ(Core::Strip(" a\tb c "), "a\tbc");
}

// Mid's start is zero-based, and a start past the end gives an empty text.
TEST(Substrings, OutOfRangeLengthsAndStartsAreClampedToTheText) {
  EXPECT_EQ(Core::Left("hello", 2), "he");
  EXPECT_EQ(Core::Left("hello", 99), "hello");
  EXPECT_EQ(Core::Right("hello", 3), "llo");
  EXPECT_EQ(Core::Right("hello", 99), "hello");
  EXPECT_EQ(Core::Mid("hello", 1, 3), "ell");
  EXPECT_EQ(Core::Mid("hello", 4, 10), "o");
  EXPECT_EQ(Core::Mid("hello", 10, 2), "");
}

// Without '=' both halves give the marker "-=+=-"; "key=" gives an empty right half instead.
TEST(IniHalves, SplitAtTheFirstEqualsOrReportAMissingField) {
  EXPECT_EQ(Core::iniLeft("key=value=x"), "key");
  EXPECT_EQ(Core::iniRight("key=value=x"), "value=x");
  EXPECT_EQ(Core::iniLeft("novalue"), "-=+=-");
  EXPECT_EQ(Core::iniRight("novalue"), "-=+=-");
  EXPECT_EQ(Core::iniRight("key="), "");
}

TEST(Ordinals, OnlyElevenToThirteenThemselvesTakeTh) {
  const struct { int n; const char* text; } cases[] = {
      {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"}, {12, "12th"},
      {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {100, "100th"},
      {111, "111st"}, {113, "113rd"}, {0, "0th"},
  };
  for (const auto& c : cases) EXPECT_EQ(Core::nth(c.n), c.text) << c.n;
}

// Hex(-1) is eight F digits, a 32-bit unsigned reading; HexToInt takes a "0x" prefix and stops at
// the first non-hex character, so "1Ag" is 0x1A, 26.
TEST(NumberBases, HexAndBinaryReadTheValueAsUnsigned) {
  EXPECT_EQ(Core::Hex(255), "FF");
  EXPECT_EQ(Core::Hex(-1), "FFFFFFFF");
  EXPECT_EQ(Core::Hex(0), "0");
  EXPECT_EQ(Core::HexToInt("0xff"), 255);
  EXPECT_EQ(Core::HexToInt("1Ag"), 26);
  EXPECT_EQ(Core::Bin(5), "101");
  EXPECT_EQ(Core::Bin(0), "0");
  EXPECT_EQ(Core::Bin(-1), std::string(32, '1'));
  for (int v : {0, 1, 2, 5, 1023, 123456789}) EXPECT_EQ(Core::BinToInt(Core::Bin(v)), v);
  EXPECT_EQ(Core::StrToInt("42abc"), 42);
  EXPECT_EQ(Core::StrToInt("abc"), 0);
  // The missing-field marker reads as 0.
  EXPECT_EQ(Core::StrToInt("-=+=-"), 0);
}

// The 31st call returns the first call's pointer, so the pool cycles through 30 slots and a kept
// result is overwritten 30 calls later.
TEST(FormattingPool, AResultSurvives29CallsAndTheThirtyFirstReusesItsSlot) {
  char* first = Core::fstr("first %d", 1);
  for (int i = 2; i <= 30; ++i) Core::fstr("call %d", i);
  EXPECT_STREQ(first, "first 1");
  char* thirtyFirst = Core::fstr("call %d", 31);
  EXPECT_EQ(thirtyFirst, first);
  EXPECT_STREQ(first, "call 31");
}

TEST(FormattingPool, LongTextIsCutToTheSlotNotWrittenPastIt) {
  const std::string big(Core::kTempSize * 2, 'x');
  const char* out = Core::fstr("%s", big.c_str());
  // One byte of the slot is left for the terminating zero.
  EXPECT_EQ(strlen(out), size_t(Core::kTempSize - 1));
}

TEST(EngineLog, LinesAreNumberedAndRightAligned) {
  testing::internal::CaptureStdout();
  Core::Debuglog("hello");
  Core::Print("again");
  const std::string out = testing::internal::GetCapturedStdout();
  // The running number is process-wide; check the shape and that it counts up by one.
  int a = 0, b = 0;
  char t1[16] = {}, t2[16] = {};
  ASSERT_EQ(sscanf(out.c_str(), "%d> %15s\n%d> %15s", &a, t1, &b, t2), 4) << out;
  EXPECT_EQ(b, a + 1);
  EXPECT_STREQ(t1, "hello");
  // The number is right-aligned in eight characters, so "> " sits at offset 8.
  EXPECT_EQ(out.substr(8, 2), "> ");
}
