// Text and number services: conversions between numbers and texts, trimming, full-width forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A blank (zero and positive) or "-", then the digits: 120 gives " 120".
std::string NumberToText(double number);
// Leading blanks, an optional sign, digits, an optional fraction and exponent; stops at the
// first byte that cannot continue the number; a text without a number gives 0.
double TextToNumber(std::string_view text);
// Without leading blanks, half-width (32) and full-width (81h 40h) alike.
std::string TrimLeft(std::string_view text);
// Every single-byte character becomes its two-byte form; two-byte characters stay.
std::string ToFullWidth(std::string_view text);

// A real stored into a 16-bit integer: nearest integer, halfway to even; outside -32768..32767
// it reports failure 6 and, on retry, tries again.
int16_t RoundToInt16(double value);
// The same rounding without the failure: false outside -32768..32767.
bool NearestInt16(double value, int16_t& nearestValue);
// The whole part of a real: its floor.
double WholePart(double value);
