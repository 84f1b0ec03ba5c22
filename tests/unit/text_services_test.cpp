// Tests of the text services and of the conversions of reals to integers.
#include "device/text_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "device/cp932.h"
#include "device/failure.h"
#include "tests/support/machine_test.h"

namespace {

TEST(NumberToText, BlankOrMinusThenTheDigits) {
  const struct {
    double number;
    const char* text;
  } cases[] = {{120, " 120"},      {0, " 0"},           {-5, "-5"},   {32767, " 32767"},
               {-32768, "-32768"}, {100000, " 100000"}, {2.5, " 2.5"}};
  for (const auto& c : cases) EXPECT_EQ(NumberToText(c.number), c.text) << c.number;
}

TEST(TextToNumber, ReadsAsFarAsTheNumberGoes) {
  const struct {
    const char* text;
    double number;
  } cases[] = {{" 2.5", 2.5},
               {"3.5", 3.5},
               {"-1", -1},
               {"abc", 0},
               {"1E3", 1000},
               {"12abc", 12},
               {"", 0},
               {"+7", 7},
               {"1.5D2", 150},
               {"2e-1", 0.2},
               {"1E", 1},
               {"1E+", 1},
               {"4e+x", 4},
               {"-", 0},
               {".", 0},
               {".5", 0.5},
               {"5.", 5},
               {"  -.25", -0.25},
               {"07", 7},
               {"1 2", 1},
               {"- 5", 0},
               {"3.2.1", 3.2},
               {"\t5", 0},
               {"1E999", INFINITY},
               {"-1E999", -INFINITY},
               {"1E-999", 0},
               {"0.0001E-320", 0},
               {"0E99999", 0},
               {"59", 59}};
  for (const auto& c : cases) EXPECT_EQ(TextToNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(TextToNumber, NeverReadsPastTheText) {
  const std::string buffer = "12345E7";
  EXPECT_EQ(TextToNumber(std::string_view(buffer).substr(0, 2)), 12);
  EXPECT_EQ(TextToNumber(std::string_view(buffer).substr(0, 6)), 12345);
  // Arbitrary bytes: every prefix of a buffer of all byte values, in a sanitizer build too.
  std::string bytes;
  for (int b = 255; b >= 0; --b) bytes += static_cast<char>(b);
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    EXPECT_FALSE(std::isnan(TextToNumber(std::string_view(bytes).substr(256 - n))));
  }
}

TEST(TrimLeft, DropsHalfAndFullWidthBlanksOnlyAtTheFront) {
  const struct {
    std::string text;
    std::string trimmed;
  } cases[] = {{"  abc", "abc"},
               {"\x81\x40\x81\x40 12", "12"},
               {" \x81\x40x \x81\x40", "x \x81\x40"},
               {"", ""},
               {"   ", ""},
               {"\x81", "\x81"},
               {"\x81\x41", "\x81\x41"},
               {" \x82\xA0", "\x82\xA0"}};
  for (const auto& c : cases) EXPECT_EQ(TrimLeft(c.text), c.trimmed) << c.text;
  EXPECT_EQ(TrimLeft(std::string_view("\x81\x40", 1)), "\x81");
}

TEST(ToFullWidth, BlanksAndDigitsBecomeTwoByteFormsAndTwoByteCharactersStay) {
  const struct {
    std::string text;
    std::string wide;
  } cases[] = {{"  120", "\x81\x40\x81\x40\x82\x50\x82\x51\x82\x4F"},
               {"09", "\x82\x4F\x82\x58"},
               {"\x82\xA0\x31\x81\x40", "\x82\xA0\x82\x50\x81\x40"},  // two-byte characters stay
               {"\x01\x7F\xA0\xFD", "\x01\x7F\xA0\xFD"},              // bytes without a form stay
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(ToFullWidth(c.text), c.wide) << c.text;
}

TEST(ToFullWidth, HalfWidthKatakanaBecomeFullWidthWithSeparateVoicingMarks) {
  const std::string halfWidth = Sjis(
      "｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿ"
      "ﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ");
  EXPECT_EQ(ToFullWidth(halfWidth),
            Sjis("。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソ"
                 "タチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜"));
}

TEST(ToFullWidth, AsciiBecomesTheFullWidthFormsExceptWhereTheFontReadsJisRoman) {
  // The machine's font shows 5Ch as the yen sign and 7Eh as an overline; its full-width
  // quotes are the typographic ones.
  const std::u32string exceptions = U"\"\'\\~";
  const std::u32string exceptionForms = U"”’￥￣";
  for (char c = '!'; c <= '~'; ++c) {
    const std::string wide = ToFullWidth(std::string(1, c));
    ASSERT_EQ(wide.size(), 2u) << c;
    const uint16_t code = cp932::DecodeAt(wide, 0).code;
    const auto special = exceptions.find(static_cast<char32_t>(c));
    const char32_t want =
        special == std::u32string::npos ? U'！' + (c - '!') : exceptionForms[special];
    EXPECT_EQ(cp932::ToUnicode(code), want) << c;
  }
}

TEST(ToFullWidth, ABrokenLeadByteAtTheEndStaysAndNothingPastItIsRead) {
  const std::string buffer = "1\x82\xA0";
  EXPECT_EQ(ToFullWidth(std::string_view(buffer).substr(0, 2)), "\x82\x50\x82");
}

TEST(WholePart, IsTheFloor) {
  const struct {
    double value, whole;
  } cases[] = {{2.7, 2}, {-2.5, -3}, {3, 3}, {-0.1, -1}, {59.999, 59}};
  for (const auto& c : cases) EXPECT_EQ(WholePart(c.value), c.whole) << c.value;
}

TEST(RoundToInt16, NearestWithTiesToEven) {
  const struct {
    double value;
    int16_t rounded;
  } cases[] = {{2.5, 2},         {3.5, 4},           {-2.5, -2}, {-3.5, -4},     {2.4999, 2},
               {2.5001, 3},      {0.5, 0},           {-0.5, 0},  {32767, 32767}, {32767.4, 32767},
               {-32768, -32768}, {-32768.5, -32768}, {0, 0},     {-7.6, -8}};
  for (const auto& c : cases) EXPECT_EQ(RoundToInt16(c.value), c.rounded) << c.value;
}

using RoundToInt16Failure = MachineTest;

TEST_F(RoundToInt16Failure, OutsideTheRangeReportsOverflowAndTriesAgain) {
  // A retry is let through once, then the loop is stopped.
  onFailure = [](int16_t code) {
    if (reported.size() == 2) throw FailureStopped{code};
  };
  for (double value :
       {32768.0, 32767.5, -32769.0, -32768.6, 1e10, std::numeric_limits<double>::quiet_NaN()}) {
    reported.clear();
    EXPECT_THROW(RoundToInt16(value), FailureStopped) << value;
    EXPECT_EQ(reported, (std::vector<int16_t>{failure::overflow, failure::overflow})) << value;
  }
}

TEST(RoundToInt16WithoutHandler, EndsTheProgram) { EXPECT_THROW(RoundToInt16(40000), ProgramExit); }

}  // namespace
