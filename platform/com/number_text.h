// Numbers as text by the invariant (US English) rules of the OLE Automation
// coercions. Used by VariantChangeType; not part of the public API of the
// layer.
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

// Accepts a number written in one of these forms, with blanks (space, tab,
// line breaks, no-break space) anywhere among the symbols around it:
//   decimal  [sign][$]digits[.digits][(e|E)[sign]digits][sign]
//            where ',' may follow any digit before the point; the sign and
//            '$' may stand in either order; one sign at most, leading or
//            trailing; "(...)" instead of a sign makes the number negative
//   radix    &H then hexadecimal digits, &O then octal digits (either letter
//            in any case), without sign, '$' or parentheses
// At least one digit is needed; nullopt for anything else.
std::optional<DecimalNumber> ParseNumber(std::u16string_view text);

// The number rounded to an integer, halves to even; nullopt when its
// magnitude has more than 20 digits (larger than any 64-bit integer).
std::optional<__int128> RoundToInteger(const DecimalNumber& number);

// The nearest double; nullopt when the magnitude is beyond the double range.
// Numbers too small for a double give 0.
std::optional<double> ToDouble(const DecimalNumber& number);

// The value rounded to significantDigits significant digits, halves away
// from zero on its exact decimal value, trailing zeros dropped; "0" for both
// zeros. Positional ("0.1", "123.25", "0.00001") when the rounded value's
// decimal exponent lies in [-11, significantDigits); exponent form otherwise
// ("1E+15", "1.5E-12"), with at least two exponent digits. Not-a-number and
// infinities give "nan", "inf" and "-inf".
std::u16string FormatReal(double value, int significantDigits);

// Decimal digits with a leading '-' for negative values.
std::u16string FormatInteger(__int128 value);

}  // namespace com_number_text
