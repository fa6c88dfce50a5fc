// The text codecs: the 64-symbol digits, six-letter codes, run-length packing, field
// splitting, the keyed scrambler and the text checksum, checked against worked values.
#include <gtest/gtest.h>

#include <string>

#include "ScoreProtocol.h"
#include "TOLVCore.h"

namespace {

// One core shared by the scrambler and checksum tests; the game number and keyword are set again
// on every call, so whichever test runs first finds it keyed.
TOLVCore& KeyedCore() {
  static TOLVCore core;
  core.GameNum = ScoreProtocol::kGameNumber;
  core.SetKeyword(ScoreProtocol::kKeyword);
  return core;
}

TEST(Char64, MapsDigitValuesAndWrapsBothWays) {
  const struct {
    int value;
    const char* plain;
    const char* spaced;
  } cases[] = {{0, "_", " "},  {1, "-", "-"},  {2, "0", "0"},  {12, "A", "A"}, {38, "a", "a"},
               {63, "z", "z"}, {64, "_", " "}, {-1, "z", "z"}, {-64, "_", " "}};
  // Char64b differs only for digit 0, which it writes as a space instead of '_'. Values wrap
  // modulo 64 both ways, so 64 and -64 read as 0 and -1 as 63.
  for (const auto& c : cases) {
    EXPECT_EQ(TOLVCore::Char64(c.value), c.plain) << c.value;
    EXPECT_EQ(TOLVCore::Char64b(c.value), c.spaced) << c.value;
  }
}

TEST(Char64, Int64InvertsEveryDigitAndMapsOtherCharactersIntoRange) {
  for (int v = 0; v < 64; v++) EXPECT_EQ(TOLVCore::Int64(TOLVCore::Char64(v)[0]), v);
  // A character outside the digit set still gives a value in 0..63; a space gives 50.
  EXPECT_EQ(TOLVCore::Int64(' '), 50);
  for (int c = -128; c < 128; c++) {
    const int v = TOLVCore::Int64(char(c));
    EXPECT_TRUE(v >= 0 && v < 64) << c;
  }
}

TEST(Char64, FourDigitNumbersComeBackUnchanged) {
  // Least significant digit first: 1 is '-' followed by three zero digits.
  EXPECT_EQ(TOLVCore::Char64x4(0), "____");
  EXPECT_EQ(TOLVCore::Char64x4(1), "-___");
  // 16777215 is 64^4 - 1, the largest value four digits hold.
  for (long v : {0L, 1L, 63L, 64L, 4095L, 4096L, 123456L, 16777215L}) {
    EXPECT_EQ(TOLVCore::Int64x4(TOLVCore::Char64x4(v).c_str()), v) << v;
  }
  // Missing digits of a short text count as 0 instead of reading past its end.
  EXPECT_EQ(TOLVCore::Int64x4("-"), 1);
}

TEST(SixDigitString, WritesFiveBitGroupsAsCapitalsOrSpaces) {
  // Six 5-bit groups, most significant first, with 1..26 written as A..Z: 1 fills only the last
  // group and 26 << 25 only the first.
  EXPECT_EQ(TOLVCore::SixDigitString(1L), "     A");
  EXPECT_EQ(TOLVCore::SixDigitString(26L << 25), "Z     ");
  // Groups 27 to 31 are no letter.
  EXPECT_EQ(TOLVCore::SixDigitString(31L), "      ");
  // Each extra value adds six more characters.
  EXPECT_EQ(TOLVCore::SixDigitString(1L, 2L), "     A     B");
  EXPECT_EQ(TOLVCore::SixDigitString(1L, 2L, 3L).size(), 18u);
}

TEST(SixDigitString, ReadsCodesBackCaseBlindAndIgnoresNonLetters) {
  EXPECT_EQ(TOLVCore::SixDigitString(std::string("abc")),
            TOLVCore::SixDigitString(std::string("ABC")));
  EXPECT_EQ(TOLVCore::SixDigitString(std::string("     A")), 1);
  // Non-letters read as group 0, so "9 ?  A" decodes like five spaces and an A.
  EXPECT_EQ(TOLVCore::SixDigitString(std::string("9 ?  A")), 1);
  // A value whose six groups are all letters survives the round trip.
  const int groupSets[][6] = {{1, 1, 1, 1, 1, 1}, {26, 13, 5, 20, 9, 1}, {2, 26, 26, 3, 17, 8}};
  for (const auto& groups : groupSets) {
    long v = 0;
    // Group g goes to bits 25 - 5g, so the first group sits highest.
    for (int g = 0; g < 6; g++) v |= long(groups[g]) << (25 - 5 * g);
    EXPECT_EQ(TOLVCore::SixDigitString(TOLVCore::SixDigitString(v)), v);
  }
}

TEST(JNKrunch, PacksRunsAsLetterThenCharacter) {
  const struct {
    std::string plain, packed;
  } cases[] = {
      {"", ""},
      {"aaab", "CaAb"},
      {std::string(26, 'x'), "Zx"},
      {std::string(27, 'x'), "ax"},
      {std::string(52, 'x'), "zx"},
      {std::string(53, 'x'), "zxAx"},
      // A space after every tenth group, none after the last.
      {"abcdefghijk", "AaAbAcAdAeAfAgAhAiAj Ak"},
      {"abcdefghij", "AaAbAcAdAeAfAgAhAiAj"},
  };
  // A run of up to 52 copies becomes one count letter, A..Z for 1..26 and a..z for 27..52, then
  // the character; 53 x's need zx for 52 plus Ax for 1.
  for (const auto& c : cases) {
    EXPECT_EQ(TOLVCore::JNKrunch(c.plain), c.packed) << c.plain;
    EXPECT_EQ(TOLVCore::JuNKrunch(c.packed), c.plain) << c.packed;
  }
}

TEST(JNKrunch, UnpackingAnyPackedTextGivesItBack) {
  std::string text;
  // 500 characters from space upward in irregular runs, then a run of 120, which needs three count
  // groups (52 + 52 + 16).
  for (int i = 0; i < 500; i++) text += char(' ' + (i * i / 7) % 90);
  text += std::string(120, '#');
  EXPECT_EQ(TOLVCore::JuNKrunch(TOLVCore::JNKrunch(text)), text);
  // A run letter with nothing after it is dropped rather than read past the end.
  EXPECT_EQ(TOLVCore::JuNKrunch("CaB"), "aaa");
}

TEST(Split, ReturnsFieldsAndTheNoFieldMarker) {
  const struct {
    const char* text;
    char sep;
    int n;
    const char* field;
  } cases[] = {
      {"a,,b", ',', 1, "a"},     {"a,,b", ',', 2, ""},     {"a,,b", ',', 3, "b"},
      {"abc", ',', 1, "abc"},    {"abc", ',', 2, "-=+=-"}, {"a,b,", ',', 2, "b,"},
      {"a,b,", ',', 3, "-=+=-"}, {"", ',', 1, "-=+=-"},    {"x{y{", '{', 2, "y{"},
  };
  // Fields count from 1. The last field found keeps any text after it, so field 2 of "a,b," is
  // "b,", while field 3 gives the no-field marker even though SplitCount reports 3.
  for (const auto& c : cases) {
    EXPECT_EQ(TOLVCore::Split(c.text, c.sep, c.n), c.field) << c.text << " field " << c.n;
  }
  // The count is separators plus one, so an empty text has one field.
  EXPECT_EQ(TOLVCore::SplitCount("a,b,", ','), 3);
  EXPECT_EQ(TOLVCore::SplitCount("", ','), 1);
}

TEST(Scrambler, ScramblesWithTheRunningKeyOfTheKeyword) {
  TOLVCore& core = KeyedCore();
  // These are fixed outputs for ScoreProtocol's keyword and game number; they change if either
  // constant does.
  EXPECT_EQ(core.ScrambleTxt("Hello World{"), "QH-\\P#. c=.\"");
  EXPECT_EQ(core.ScrambleTxt("ANNA{"), "J1k1\\");
  EXPECT_EQ(core.ScrambleTxt(""), "");
  // A tab, or any byte outside space..'{', is scrambled as a space.
  EXPECT_EQ(core.ScrambleTxt("a\tb\xE9"), core.ScrambleTxt("a b "));
  const std::string all = core.ScrambleTxt(std::string(300, '~'));
  ASSERT_EQ(all.size(), 300u);
  // Every output byte stays in 32..123, the same range inputs are mapped into.
  for (char c : all) EXPECT_TRUE(c >= 32 && c <= 123);
}

TEST(Scrambler, LeavesTextAsItIsUntilAKeywordMeetsAGameNumber) {
  TOLVCore core;
  core.SetKeyword(ScoreProtocol::kKeyword);
  // With no game number the text comes back as it was, except that '}' lies outside the range and
  // turns into a space.
  EXPECT_EQ(core.ScrambleTxt("Plain{text}"), "Plain{text ");
  core.SetNum(ScoreProtocol::kGameNumber);
  EXPECT_EQ(core.GetNum(), ScoreProtocol::kGameNumber);
  EXPECT_NE(core.ScrambleTxt("Plain"), "Plain");
  EXPECT_EQ(core.UnscrambleTxt("x"), "I haven't coded this bit yet!");
}

TEST(Checksum, WeighsEachCharacterByPositionAndKey) {
  const struct {
    std::string text;
    int key;
    int sum;
  } cases[] = {{"", 576, 0}, {"Plintor 2", 576, 1396}, {"\xE9t\xE9", 576, 3053}, {"abc", -5, 580}};
  for (const auto& c : cases) EXPECT_EQ(TOLVCore::Checksum(c.text, c.key), c.sum) << c.text;
  // Called through the keyed core, the checksum gives the same 1396 as with an explicit key of
  // 576.
  EXPECT_EQ(KeyedCore().Checksum("Plintor 2"), 1396);
}

}  // namespace
