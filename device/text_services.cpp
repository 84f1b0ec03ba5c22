// Text and number services: number texts in both directions, trimming, full-width forms, and
// the conversions of reals to integers.
#include "device/text_services.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "device/cp932.h"
#include "device/failure.h"

namespace {

// The two-byte form of every single-byte character that has one (0: none). Signs follow the
// JIS X 0201 reading of the machine's font, so byte 5Ch is the yen sign and 7Eh the overline.
constexpr std::array<uint16_t, 256> fullWidthForms = [] {
  std::array<uint16_t, 256> forms{};
  constexpr uint16_t signs[][2] = {
      {' ', 0x8140},  {'!', 0x8149},  {'"', 0x8168}, {'#', 0x8194}, {'$', 0x8190}, {'%', 0x8193},
      {'&', 0x8195},  {'\'', 0x8166}, {'(', 0x8169}, {')', 0x816A}, {'*', 0x8196}, {'+', 0x817B},
      {',', 0x8143},  {'-', 0x817C},  {'.', 0x8144}, {'/', 0x815E}, {':', 0x8146}, {';', 0x8147},
      {'<', 0x8183},  {'=', 0x8181},  {'>', 0x8184}, {'?', 0x8148}, {'@', 0x8197}, {'[', 0x816D},
      {'\\', 0x818F}, {']', 0x816E},  {'^', 0x814F}, {'_', 0x8151}, {'`', 0x814D}, {'{', 0x816F},
      {'|', 0x8162},  {'}', 0x8170},  {'~', 0x8150}};
  for (const auto& sign : signs) forms[sign[0]] = sign[1];
  for (int c = '0'; c <= '9'; ++c) forms[c] = static_cast<uint16_t>(0x824F + c - '0');
  for (int c = 'A'; c <= 'Z'; ++c) forms[c] = static_cast<uint16_t>(0x8260 + c - 'A');
  for (int c = 'a'; c <= 'z'; ++c) forms[c] = static_cast<uint16_t>(0x8281 + c - 'a');
  // Half-width A1h to DFh: punctuation, katakana, and the voicing marks as separate marks.
  constexpr uint16_t kana[] = {
      0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
      0x8383, 0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
      0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
      0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
      0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
      0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B};
  for (int i = 0; i < static_cast<int>(std::size(kana)); ++i) forms[0xA1 + i] = kana[i];
  return forms;
}();

bool IsDigit(int byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

std::string NumberToText(double number) {
  std::array<char, 400> digits{};  // room for the longest fixed-point double
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(),
                                          std::fabs(number), std::chars_format::fixed);
  return (number < 0 ? "-" : " ") + std::string(digits.data(), end);
}

double TextToNumber(std::string_view text) {
  std::size_t pos = 0;
  const auto at = [&](std::size_t i) {
    return i < text.size() ? static_cast<uint8_t>(text[i]) : -1;
  };
  while (at(pos) == ' ') ++pos;
  bool negative = false;
  if (at(pos) == '+' || at(pos) == '-') negative = at(pos++) == '-';

  // The accepted part in the form from_chars reads, and the decimal magnitude of its leading
  // significant digit, which tells an overflow from an underflow.
  std::string number;
  long magnitude = 0;
  bool significant = false;
  int digitCount = 0;
  for (; IsDigit(at(pos)); ++pos, ++digitCount) {
    number += text[pos];
    significant = significant || text[pos] != '0';
    if (significant) ++magnitude;
  }
  if (at(pos) == '.') {
    number += text[pos++];
    for (; IsDigit(at(pos)); ++pos, ++digitCount) {
      number += text[pos];
      if (!significant && text[pos] == '0') --magnitude;
      significant = significant || text[pos] != '0';
    }
  }
  if (digitCount == 0) return 0;

  const int marker = at(pos);
  if (marker == 'E' || marker == 'e' || marker == 'D' || marker == 'd') {
    std::size_t exponentPos = pos + 1;
    const bool exponentNegative = at(exponentPos) == '-';
    if (at(exponentPos) == '+' || at(exponentPos) == '-') ++exponentPos;
    if (IsDigit(at(exponentPos))) {
      number += exponentNegative ? "e-" : "e";
      long exponent = 0;
      for (; IsDigit(at(exponentPos)); ++exponentPos) {
        number += text[exponentPos];
        exponent = std::min(exponent * 10 + (text[exponentPos] - '0'), 1'000'000'000L);
      }
      magnitude += exponentNegative ? -exponent : exponent;
    }
  }

  double value = 0;
  if (std::from_chars(number.data(), number.data() + number.size(), value).ec ==
      std::errc::result_out_of_range) {
    value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

std::string TrimLeft(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
    } else if (text.substr(pos, 2) == "\x81\x40") {
      pos += 2;
    } else {
      break;
    }
  }
  return std::string(text.substr(pos));
}

std::string ToFullWidth(std::string_view text) {
  std::string result;
  result.reserve(text.size() * 2);
  for (std::size_t pos = 0; pos < text.size();) {
    const cp932::Unit unit = cp932::DecodeAt(text, pos);
    const uint16_t form = unit.length == 1 ? fullWidthForms[static_cast<uint8_t>(text[pos])] : 0;
    if (form != 0) {
      result += static_cast<char>(form >> 8);
      result += static_cast<char>(form & 0xFF);
    } else {
      result += text.substr(pos, unit.length);
    }
    pos += unit.length;
  }
  return result;
}

bool NearestInt16(double value, int16_t& nearestValue) {
  double nearest = std::floor(value);
  const double fraction = value - nearest;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(nearest, 2.0) != 0.0)) nearest += 1.0;
  if (!(nearest >= -32768.0 && nearest <= 32767.0)) return false;
  nearestValue = static_cast<int16_t>(nearest);
  return true;
}

int16_t RoundToInt16(double value) {
  for (;;) {
    int16_t nearest = 0;
    if (NearestInt16(value, nearest)) return nearest;
    ReportFailure(failure::overflow);
  }
}

double WholePart(double value) { return std::floor(value); }
