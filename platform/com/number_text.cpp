#include "platform/com/number_text.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace com_number_text {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Exponents beyond this make any non-zero mantissa overflow or vanish, so
// larger written exponents are clamped to it.
constexpr long long kExponentClamp = 1'000'000'000;

std::u16string Widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

std::optional<DecimalNumber> ParseNumber(std::u16string_view text) {
  std::size_t pos = 0;
  const std::size_t end = text.size();
  while (pos < end && IsBlank(text[pos])) ++pos;

  DecimalNumber number;
  if (pos < end && (text[pos] == u'+' || text[pos] == u'-')) {
    number.negative = text[pos] == u'-';
    ++pos;
  }

  bool anyDigit = false;
  long long fractionDigits = 0;
  auto takeDigit = [&](char16_t c) {
    anyDigit = true;
    if (number.digits.empty() && c == u'0') return;  // leading zero
    number.digits.push_back(static_cast<char>(c));
  };
  while (pos < end && IsDigit(text[pos])) takeDigit(text[pos++]);
  if (pos < end && text[pos] == u'.') {
    ++pos;
    while (pos < end && IsDigit(text[pos])) {
      // Zeros right after the point of a zero integer part shift the exponent.
      if (!number.digits.empty() || text[pos] != u'0') {
        takeDigit(text[pos]);
      } else {
        anyDigit = true;
      }
      ++fractionDigits;
      ++pos;
    }
  }
  if (!anyDigit) return std::nullopt;

  long long exponent = 0;
  if (pos < end && (text[pos] == u'e' || text[pos] == u'E')) {
    ++pos;
    bool negativeExponent = false;
    if (pos < end && (text[pos] == u'+' || text[pos] == u'-')) {
      negativeExponent = text[pos] == u'-';
      ++pos;
    }
    if (pos >= end || !IsDigit(text[pos])) return std::nullopt;
    while (pos < end && IsDigit(text[pos])) {
      exponent = std::min(exponent * 10 + (text[pos] - u'0'), kExponentClamp);
      ++pos;
    }
    if (negativeExponent) exponent = -exponent;
  }

  while (pos < end && IsBlank(text[pos])) ++pos;
  if (pos != end) return std::nullopt;

  // digits counts every fraction digit after the first significant one.
  number.exponent = exponent - fractionDigits;
  while (!number.digits.empty() && number.digits.back() == '0') {
    number.digits.pop_back();
    ++number.exponent;
  }
  if (number.digits.empty()) number.exponent = 0;
  return number;
}

std::optional<__int128> RoundToInteger(const DecimalNumber& number) {
  constexpr long long kMaxIntegerDigits = 20;
  const auto length = static_cast<long long>(number.digits.size());
  if (length == 0) return 0;
  const long long integerDigits = length + number.exponent;
  if (integerDigits > kMaxIntegerDigits) return std::nullopt;

  unsigned __int128 magnitude = 0;
  for (long long i = 0; i < integerDigits; ++i) {
    const int digit = i < length ? number.digits[static_cast<std::size_t>(i)] - '0' : 0;
    magnitude = magnitude * 10 + static_cast<unsigned>(digit);
  }
  if (integerDigits < length) {
    // First dropped digit and whether anything non-zero follows it; a number
    // below 0.1 has a dropped zero first.
    int firstDropped = 0;
    bool restNonZero = false;
    if (integerDigits >= 0) {
      firstDropped = number.digits[static_cast<std::size_t>(integerDigits)] - '0';
      restNonZero = integerDigits + 1 < length;  // no trailing zeros are kept
    } else {
      restNonZero = true;
    }
    const bool roundUp = firstDropped > 5 || (firstDropped == 5 && (restNonZero || magnitude % 2 == 1));
    if (roundUp) ++magnitude;
  }
  const auto value = static_cast<__int128>(magnitude);
  return number.negative ? -value : value;
}

std::optional<double> ToDouble(const DecimalNumber& number) {
  if (number.digits.empty()) return 0.0;
  std::string text = number.digits + "e" + std::to_string(number.exponent);
  double value = 0;
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Decide by the position of the decimal point: large overflows, small vanishes.
    if (static_cast<long long>(number.digits.size()) + number.exponent > 0) return std::nullopt;
    value = 0.0;
  } else if (error != std::errc()) {
    return std::nullopt;
  }
  return number.negative ? -value : value;
}

std::u16string FormatReal(double value, int significantDigits) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::general, significantDigits);
  std::string text(buffer, error == std::errc() ? end : buffer);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return Widen(text);
}

std::u16string FormatInteger(__int128 value) {
  // Every value handled here fits 64 bits, signed or unsigned.
  char buffer[32];
  const auto [end, error] =
      value < 0 ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value))
                : std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned long long>(value));
  return Widen(std::string_view(buffer, error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0));
}

}  // namespace com_number_text
