// Numbers as text by the invariant rules of the OLE Automation coercions:
// '.' as decimal separator, no thousands separators, no currency symbols.
// Used by VariantChangeType; not part of the public API of the layer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace com_number_text {

// A parsed number: (negative ? -1 : 1) * digits * 10^exponent, with digits
// free of leading and trailing zeros (empty for zero).
struct DecimalNumber {
  bool negative = false;
  std::string digits;
  long long exponent = 0;
};

// Accepts [blanks][+|-]digits[.digits][(e|E)[+|-]digits][blanks] with at least
// one mantissa digit; nullopt for anything else (including empty text).
std::optional<DecimalNumber> ParseNumber(std::u16string_view text);

// The number rounded to an integer, halves to even; nullopt when its
// magnitude has more than 20 digits (larger than any 64-bit integer).
std::optional<__int128> RoundToInteger(const DecimalNumber& number);

// The nearest double; nullopt when the magnitude is beyond the double range.
// Numbers too small for a double give 0.
std::optional<double> ToDouble(const DecimalNumber& number);

// At most significantDigits significant digits, trailing zeros dropped, in
// exponent form ("1E+20", "1E-05") when the exponent is below -4 or not below
// the number of digits; otherwise positional ("0.1", "123.25").
std::u16string FormatReal(double value, int significantDigits);

// Decimal digits with a leading '-' for negative values.
std::u16string FormatInteger(__int128 value);

}  // namespace com_number_text
