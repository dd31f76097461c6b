#include "platform/com/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace com_number_text {
namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u00A0';
}
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The value of c as a digit of base (8 or 16), or -1.
int DigitValue(char16_t c, int base) {
  int value = -1;
  if (c >= u'0' && c <= u'9') {
    value = c - u'0';
  } else if (c >= u'a' && c <= u'f') {
    value = c - u'a' + 10;
  } else if (c >= u'A' && c <= u'F') {
    value = c - u'A' + 10;
  }
  return value < base ? value : -1;
}

// digits = digits * factor + addend, on decimal digits without leading zeros.
void MultiplyAdd(std::string& digits, int factor, int addend) {
  int carry = addend;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    const int value = (*it - '0') * factor + carry;
    *it = static_cast<char>('0' + value % 10);
    carry = value / 10;
  }
  for (; carry > 0; carry /= 10) digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
}

// Exponents beyond this make any non-zero mantissa overflow or vanish, so
// larger written exponents are clamped to it.
constexpr long long kExponentClamp = 1'000'000'000;

// Reads the number of one text, symbol by symbol (see ParseNumber).
class NumberReader {
 public:
  explicit NumberReader(std::u16string_view text) : text_(text) {}

  std::optional<DecimalNumber> Read() {
    ReadLeadingSymbols();
    const int base = ReadRadixPrefix();
    if (!(base == 10 ? ReadDecimal() : ReadRadixDigits(base))) return std::nullopt;
    ReadTrailingSymbols();
    if (pos_ != text_.size() || opened_ != closed_) return std::nullopt;
    if (opened_ && signed_) return std::nullopt;
    if (base != 10 && (signed_ || currency_ || opened_)) return std::nullopt;
    if (opened_) number_.negative = true;
    Normalize();
    return number_;
  }

 private:
  bool AtEnd() const { return pos_ == text_.size(); }
  char16_t Peek(std::size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : u'\0'; }
  bool Take(char16_t c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  bool TakeBlank() {
    if (AtEnd() || !IsBlank(text_[pos_])) return false;
    ++pos_;
    return true;
  }

  // One sign for the whole number, leading or trailing.
  bool TakeSign() {
    if (signed_ || (Peek() != u'+' && Peek() != u'-')) return false;
    signed_ = true;
    number_.negative = text_[pos_++] == u'-';
    return true;
  }

  void ReadLeadingSymbols() {
    for (;;) {
      if (TakeBlank() || TakeSign()) continue;
      if (!currency_ && Take(u'$')) {
        currency_ = true;
      } else if (!opened_ && Take(u'(')) {
        opened_ = true;
      } else {
        return;
      }
    }
  }

  void ReadTrailingSymbols() {
    for (;;) {
      if (TakeBlank() || TakeSign()) continue;
      if (opened_ && !closed_ && Take(u')')) {
        closed_ = true;
      } else {
        return;
      }
    }
  }

  // 16 after "&H", 8 after "&O" (consumed), else 10.
  int ReadRadixPrefix() {
    if (Peek() != u'&') return 10;
    const char16_t letter = Peek(1);
    const int base = letter == u'H' || letter == u'h' ? 16 : letter == u'O' || letter == u'o' ? 8 : 10;
    if (base != 10) pos_ += 2;
    return base;
  }

  bool ReadRadixDigits(int base) {
    bool anyDigit = false;
    for (int digit; (digit = DigitValue(Peek(), base)) >= 0; ++pos_) {
      MultiplyAdd(number_.digits, base, digit);
      anyDigit = true;
    }
    return anyDigit;
  }

  // Zeros before the first significant digit are not kept.
  void TakeDigit(char16_t c) {
    if (!number_.digits.empty() || c != u'0') number_.digits.push_back(static_cast<char>(c));
  }

  // Mantissa and exponent; false when they are not well formed.
  bool ReadDecimal() {
    bool anyDigit = false;
    for (; !AtEnd(); ++pos_) {
      const char16_t c = text_[pos_];
      if (IsDigit(c)) {
        TakeDigit(c);
        anyDigit = true;
      } else if (c != u',' || !anyDigit) {  // thousands separators follow a digit
        break;
      }
    }
    long long fractionDigits = 0;
    if (Take(u'.')) {
      for (; !AtEnd() && IsDigit(text_[pos_]); ++pos_) {
        TakeDigit(text_[pos_]);
        anyDigit = true;
        ++fractionDigits;
      }
    }
    if (!anyDigit) return false;

    long long exponent = 0;
    if (Take(u'e') || Take(u'E')) {
      bool negativeExponent = false;
      if (Peek() == u'+' || Peek() == u'-') negativeExponent = text_[pos_++] == u'-';
      if (!IsDigit(Peek())) return false;
      for (; !AtEnd() && IsDigit(text_[pos_]); ++pos_) {
        exponent = std::min(exponent * 10 + (text_[pos_] - u'0'), kExponentClamp);
      }
      if (negativeExponent) exponent = -exponent;
    }
    // digits holds every fraction digit after the first significant one.
    number_.exponent = exponent - fractionDigits;
    return true;
  }

  void Normalize() {
    while (!number_.digits.empty() && number_.digits.back() == '0') {
      number_.digits.pop_back();
      ++number_.exponent;
    }
    if (number_.digits.empty()) number_.exponent = 0;
  }

  std::u16string_view text_;
  std::size_t pos_ = 0;
  DecimalNumber number_;
  bool signed_ = false;
  bool currency_ = false;
  bool opened_ = false;
  bool closed_ = false;
};

std::u16string Widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Below this decimal exponent reals are written in exponent form.
constexpr int kSmallestPositionalExponent = -11;

// The significant digits of |magnitude| (positive, finite) rounded to
// |count| of them, halves away from zero, and the decimal exponent of the
// first: magnitude ~ d.ddd * 10^exponent. Trailing zeros are dropped.
std::string RoundedDigits(double magnitude, int count, int& exponent) {
  // Exactly: no double has more than 767 significant decimal digits.
  char exact[800];
  const auto written = std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, 766).ptr;
  const std::string_view text(exact, static_cast<std::size_t>(written - exact));  // d.ddd...e+xx
  const std::size_t e = text.find('e');
  std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
  if (text[e + 1] == '-') exponent = -exponent;

  std::string digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
  const bool up = digits[static_cast<std::size_t>(count)] >= '5';
  digits.resize(static_cast<std::size_t>(count));
  if (up) {
    int i = count - 1;
    for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {
      digits.insert(digits.begin(), '1');
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

}  // namespace

std::optional<DecimalNumber> ParseNumber(std::u16string_view text) { return NumberReader(text).Read(); }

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
  if (std::isnan(value)) return u"nan";
  if (std::isinf(value)) return value < 0 ? u"-inf" : u"inf";

  int exponent = 0;
  const std::string digits = RoundedDigits(std::fabs(value), significantDigits, exponent);
  std::string text = value < 0 ? "-" : "";
  if (exponent < kSmallestPositionalExponent || exponent >= significantDigits) {
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    text += exponent < 0 ? "E-" : "E+";
    if (std::abs(exponent) < 10) text += '0';
    text += std::to_string(std::abs(exponent));
  } else if (exponent < 0) {
    text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
      text += digits + std::string(integerDigits - digits.size(), '0');
    } else {
      text += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
    }
  }
  return Widen(text);
}

std::u16string FormatInteger(__int128 value) {
  // Every value handled here fits 64 bits, signed or unsigned.
  char buffer[32];
  const auto [end, error] = value < 0
                                ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value))
                                : std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned long long>(value));
  return Widen(std::string_view(buffer, error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0));
}

}  // namespace com_number_text
