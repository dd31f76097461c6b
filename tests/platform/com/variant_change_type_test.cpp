/*
 * Checks VariantChangeType against a table of coercion rules and against single cases that need
 * their own setup. Each Rule lists conversions that must succeed and changes that must be refused;
 * CoercionRule receives one Rule per test instance and runs its rows both into a second VARIANT
 * and in place. Results are compared as text from Describe, while SameBytes shows that a source or
 * a refused destination was not touched. The remaining tests cover by-reference sources, interface
 * queries with their reference counts, and the pointers left after converting an empty VARIANT.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/com/com.h"
#include "tests/platform/com/variant_text.h"
#include "tests/support/counting_dispatch.h"

namespace {

using namespace make_variant;

// One conversion that must return S_OK. The tests convert a copy of the source, so the same row
// can serve several tests.
struct Success {
  VariantHolder source;
  VARTYPE target;
  // Compared through Describe, so the resulting type has to match as well as the value.
  VariantHolder expected;
  // Passed on to VariantChangeType. VARIANT_ALPHABOOL makes a true boolean become the text True;
  // with the default of 0 it becomes -1.
  USHORT flags = 0;
};

// One change that must be refused. It has no flags field because the failure tests pass 0.
struct Failure {
  VariantHolder source;
  VARTYPE target;
  // Tells the kinds of refusal apart. DISP_E_OVERFLOW is for a number that was understood but does
  // not fit, such as 300 into VT_UI1. DISP_E_TYPEMISMATCH is for a source with no such conversion,
  // such as the text abc into VT_I4. DISP_E_BADVARTYPE is for targets such as VT_VARIANT,
  // VT_DECIMAL or a by-reference type, whatever the source value.
  HRESULT expected;
};

// The conversions of one coercion rule, and the changes it refuses.
struct Rule {
  // Becomes the last part of the test name, so it must be unique in the table and use only
  // characters that GoogleTest accepts there: letters, digits and underscores.
  const char* name;
  std::vector<Success> successes;
  // Many rows are near misses of accepted text: 11$ beside $11, or True with a leading space
  // beside plain True. They mark where a rule ends. An empty list makes the failure tests pass for
  // that rule without a single call.
  std::vector<Failure> failures;
};

// GoogleTest finds this overload by argument lookup and prints the rule's name for a parameter
// instead of dumping its bytes.
void PrintTo(const Rule& rule, std::ostream* out) { *out << rule.name; }

// A function-local static, because the table keeps a pointer to the object in one of its rows; an
// object local to Rules() would be gone before the tests ran.
CountingDispatch& SharedObject() {
  static CountingDispatch object;
  return object;
}

// Builds the table on the first call and hands out the same one afterwards. The rows for number
// text fix a small grammar. Blanks around the number are skipped, including U+00A0. A comma is
// ignored once a digit has been seen, so "1," is 1 but ",1,000" is refused, as is a comma after
// the decimal point. One sign may stand before or after the number, and parentheses negate it but
// exclude any other sign. A currency sign must come before the digits.
const std::vector<Rule>& Rules() {
  // The lower edge of VT_I4. The real -2147483648.5 lies halfway between two integers and rounds
  // to the even one, -2147483648, so it still fits.
  constexpr LONG kMinI4 = std::numeric_limits<LONG>::min();
  // The upper edge of VT_I4. The real 2147483647.5 rounds to the even neighbour 2147483648 and
  // overflows, which shows that the range check has to look at the rounded value. Text follows the
  // same rounding: 2.5 gives 2, 3.5 gives 4, and 0.5000001, being past the half, gives 1.
  constexpr LONG kMaxI4 = std::numeric_limits<LONG>::max();
  // All 64 bits set. Integers of equal width keep their bits, so I8(-1) becomes this value and
  // back. Hexadecimal text is read as an unsigned number instead: &HFFFFFFFF is 4294967295, which
  // fits VT_UI4 but overflows VT_I4 rather than turning into -1.
  constexpr ULONGLONG kMaxUI8 = std::numeric_limits<ULONGLONG>::max();
  // In the rows from reals to text, rounding comes before the choice between positional and
  // exponent form. 999999999999999.5 rounds at 15 digits to 1000000000000000 and so prints as
  // 1E+15, while the double just below 1e-11 rounds up to 1e-11 and stays positional. Singles work
  // alike with 7 digits: 654322.25 has 8, and its final half rounds away from zero to 654322.3.
  static const std::vector<Rule> rules = {
      {"TextToNumbers",
       {
           {Str(u" 12 "), VT_I4, I4(12)},
           {Str(u"\t+7"), VT_I4, I4(7)},
           {Str(u"\u00A012\u00A0"), VT_I4, I4(12)},
           {Str(u"-42"), VT_I4, I4(-42)},
           {Str(u"1e3"), VT_I4, I4(1000)},
           {Str(u"1.5E+2"), VT_I4, I4(150)},
           {Str(u".5e1"), VT_I4, I4(5)},
           {Str(u"2.5"), VT_I4, I4(2)},
           {Str(u"3.5"), VT_I4, I4(4)},
           {Str(u" -2.5 "), VT_I4, I4(-2)},
           {Str(u"0.5"), VT_I4, I4(0)},
           {Str(u"0.5000001"), VT_I4, I4(1)},
           {Str(u"2147483647"), VT_I4, I4(kMaxI4)},
           {Str(u"-2147483648"), VT_I4, I4(kMinI4)},
           {Str(u"18446744073709551615"), VT_UI8, UI8(kMaxUI8)},
           {Str(std::u16string_view(u"12\0abc", 6)), VT_I4, I4(12)},
           {Str(u"1e3"), VT_R8, R8(1000)},
           {Str(u" -1.25E-2 "), VT_R8, R8(-0.0125)},
           {Str(u"0.1"), VT_R4, R4(0.1f)},
           {Str(u"1e-400"), VT_R8, R8(0)},
       },
       {
           {Str(u"abc"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u""), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"   "), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"\u00A0"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"1 2"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"1e"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"+"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"."), VT_R8, DISP_E_TYPEMISMATCH},
           {Str(u"0x10"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"abc"), VT_R8, DISP_E_TYPEMISMATCH},
           {Str(u"1e10"), VT_I4, DISP_E_OVERFLOW},
           {Str(u"2147483648"), VT_I4, DISP_E_OVERFLOW},
           {Str(u"99999999999999999999999"), VT_I8, DISP_E_OVERFLOW},
           {Str(u"1e400"), VT_R8, DISP_E_OVERFLOW},
       }},
      {"TextWithThousandsSeparators",
       {
           {Str(u"1,000"), VT_I4, I4(1000)},
           {Str(u"1,001.0"), VT_I4, I4(1001)},
           {Str(u"1,"), VT_I4, I4(1)},
           {Str(u"-1,000,000"), VT_I4, I4(-1000000)},
           {Str(u"1,000.5"), VT_R8, R8(1000.5)},
       },
       {
           {Str(u",1,000"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u","), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"-,1"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"1.000,5"), VT_R8, DISP_E_TYPEMISMATCH},
       }},
      {"TextWithACurrencySign",
       {
           {Str(u"$11"), VT_I4, I4(11)},
           {Str(u"-$11"), VT_I4, I4(-11)},
           {Str(u"$-11"), VT_I4, I4(-11)},
           {Str(u"$ 11"), VT_I4, I4(11)},
           {Str(u"$1,234.5"), VT_R8, R8(1234.5)},
           {Str(u"($12)"), VT_I4, I4(-12)},
       },
       {
           {Str(u"$"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"$$11"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"-$"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"11$"), VT_I4, DISP_E_TYPEMISMATCH},
       }},
      {"TextWithSignsAndParentheses",
       {
           {Str(u"12-"), VT_I4, I4(-12)},
           {Str(u"12+"), VT_I4, I4(12)},
           {Str(u"12 - "), VT_I4, I4(-12)},
           {Str(u"1e2-"), VT_I4, I4(-100)},
           {Str(u"- 12"), VT_I4, I4(-12)},
           {Str(u" + 7"), VT_I4, I4(7)},
           {Str(u"(12)"), VT_I4, I4(-12)},
           {Str(u"( 12 )"), VT_I4, I4(-12)},
           {Str(u"(1.5)"), VT_R8, R8(-1.5)},
       },
       {
           {Str(u"-12-"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"+12-"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"--12"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"(-12)"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"(12)-"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"(12"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"12)"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"((12))"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"()"), VT_I4, DISP_E_TYPEMISMATCH},
       }},
      {"TextInHexadecimalAndOctal",
       {
           {Str(u"&HF800"), VT_I4, I4(63488)},
           {Str(u"&hff"), VT_I4, I4(255)},
           {Str(u"&O300"), VT_I4, I4(192)},
           {Str(u"&o17"), VT_I4, I4(15)},
           {Str(u" &H10 "), VT_I4, I4(16)},
           {Str(u"&H0"), VT_I4, I4(0)},
           {Str(u"&HFFFFFFFF"), VT_UI4, UI4(4294967295u)},
           {Str(u"&HFFFFFFFFFFFFFFFF"), VT_UI8, UI8(kMaxUI8)},
           {Str(u"&HF800"), VT_R8, R8(63488)},
           {Str(u"&H1"), VT_BOOL, Bool(VARIANT_TRUE)},
       },
       {
           {Str(u"&H"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"&HG"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"&O8"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"&X10"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"&10"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"&H1.5"), VT_R8, DISP_E_TYPEMISMATCH},
           {Str(u"-&H10"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"&H10-"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"$&H10"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"(&H10)"), VT_I4, DISP_E_TYPEMISMATCH},
           {Str(u"&HFFFFFFFF"), VT_I4, DISP_E_OVERFLOW},
           {Str(u"&H10000000000000000"), VT_UI8, DISP_E_OVERFLOW},
       }},
      {"RealsToIntegersRoundHalvesToEven",
       {
           {R8(2.5), VT_I4, I4(2)},
           {R8(3.5), VT_I4, I4(4)},
           {R8(-2.5), VT_I4, I4(-2)},
           {R8(-3.5), VT_I4, I4(-4)},
           {R8(2.4999), VT_I4, I4(2)},
           {R8(-0.4), VT_UI1, UI1(0)},
           {R4(1.5f), VT_I2, I2(2)},
           {R8(-2147483648.5), VT_I4, I4(kMinI4)},
           {R8(1.5), VT_R4, R4(1.5f)},
           {I8(7), VT_R8, R8(7)},
       },
       {
           {R8(1e10), VT_I4, DISP_E_OVERFLOW},
           {R8(2147483647.5), VT_I4, DISP_E_OVERFLOW},
           {R8(std::nan("")), VT_I4, DISP_E_OVERFLOW},
           {R8(1e300), VT_R4, DISP_E_OVERFLOW},
       }},
      {"IntegersOfAnotherWidthAreRangeChecked",
       {
           {I4(255), VT_UI1, UI1(255)},
           {I4(-1), VT_I8, I8(-1)},
           {UI4(4000000000u), VT_I8, I8(4000000000)},
           {I2(-5), VT_INT, Int(-5)},
           {UI1(200), VT_UINT, UInt(200)},
       },
       {
           {I4(300), VT_UI1, DISP_E_OVERFLOW},
           {I4(-1), VT_UI1, DISP_E_OVERFLOW},
           {I2(-1), VT_UI4, DISP_E_OVERFLOW},
           {I8(-1), VT_UI4, DISP_E_OVERFLOW},
           {I8(-1), VT_UINT, DISP_E_OVERFLOW},
           {UI4(4000000000u), VT_I2, DISP_E_OVERFLOW},
           {UI8(4294967296u), VT_UI4, DISP_E_OVERFLOW},
           {UI2(40000), VT_I1, DISP_E_OVERFLOW},
       }},
      {"IntegersOfTheSameWidthKeepTheirBits",
       {
           {I4(-1), VT_UI4, UI4(4294967295u)},
           {UI4(4294967295u), VT_I4, I4(-1)},
           {UI1(255), VT_I1, I1(-1)},
           {UI1(200), VT_I1, I1(-56)},
           {I1(-1), VT_UI1, UI1(255)},
           {I2(-2), VT_UI2, UI2(65534)},
           {UI2(40000), VT_I2, I2(-25536)},
           {I8(-1), VT_UI8, UI8(kMaxUI8)},
           {UI8(kMaxUI8), VT_I8, I8(-1)},
           {Int(-1), VT_UI4, UI4(4294967295u)},
           {UI4(3000000000u), VT_INT, Int(-1294967296)},
           {I4(-5), VT_UINT, UInt(4294967291u)},
           {UInt(4294967295u), VT_I4, I4(-1)},
           {I4(5), VT_UI4, UI4(5)},
       },
       {}},
      {"BooleansToNumbers",
       {
           {Bool(VARIANT_TRUE), VT_I4, I4(-1)},
           {Bool(VARIANT_FALSE), VT_I4, I4(0)},
           {Bool(VARIANT_TRUE), VT_I1, I1(-1)},
           {Bool(VARIANT_TRUE), VT_UI1, UI1(255)},
           {Bool(VARIANT_TRUE), VT_UI4, UI4(4294967295u)},
           {Bool(VARIANT_TRUE), VT_R8, R8(-1)},
       },
       {}},
      {"ToBooleans",
       {
           {I4(5), VT_BOOL, Bool(VARIANT_TRUE)},
           {R8(0.0), VT_BOOL, Bool(VARIANT_FALSE)},
           {R8(0.25), VT_BOOL, Bool(VARIANT_TRUE)},
           {Str(u"True"), VT_BOOL, Bool(VARIANT_TRUE)},
           {Str(u"false"), VT_BOOL, Bool(VARIANT_FALSE)},
           {Str(u"TRUE"), VT_BOOL, Bool(VARIANT_TRUE)},
           {Str(u"#TRUE#"), VT_BOOL, Bool(VARIANT_TRUE)},
           {Str(u"#FALSE#"), VT_BOOL, Bool(VARIANT_FALSE)},
           {Str(u"#true#"), VT_BOOL, Bool(VARIANT_TRUE)},
           {Str(u" 2 "), VT_BOOL, Bool(VARIANT_TRUE)},
           {Str(u"0.0"), VT_BOOL, Bool(VARIANT_FALSE)},
           {Str(u"1,000"), VT_BOOL, Bool(VARIANT_TRUE)},
           {Str(u"$0"), VT_BOOL, Bool(VARIANT_FALSE)},
       },
       {
           {Str(u"yes"), VT_BOOL, DISP_E_TYPEMISMATCH},
           {Str(u" True"), VT_BOOL, DISP_E_TYPEMISMATCH},
           {Str(u"#TRUE"), VT_BOOL, DISP_E_TYPEMISMATCH},
           {Str(u"TRUE#"), VT_BOOL, DISP_E_TYPEMISMATCH},
           {Str(u"# TRUE #"), VT_BOOL, DISP_E_TYPEMISMATCH},
       }},
      {"IntegersAndBooleansToText",
       {
           {Bool(VARIANT_TRUE), VT_BSTR, Str(u"-1")},
           {Bool(VARIANT_FALSE), VT_BSTR, Str(u"0")},
           {Bool(VARIANT_TRUE), VT_BSTR, Str(u"True"), VARIANT_ALPHABOOL},
           {Bool(VARIANT_FALSE), VT_BSTR, Str(u"False"), VARIANT_ALPHABOOL},
           {I4(-42), VT_BSTR, Str(u"-42")},
           {UI8(kMaxUI8), VT_BSTR, Str(u"18446744073709551615")},
           {I8(std::numeric_limits<LONGLONG>::min()), VT_BSTR, Str(u"-9223372036854775808")},
       },
       {}},
      {"RealsToText",
       {
           // 15 significant digits for doubles.
           {R8(0.1), VT_BSTR, Str(u"0.1")},
           {R8(123.25), VT_BSTR, Str(u"123.25")},
           {R8(-1.5), VT_BSTR, Str(u"-1.5")},
           {R8(12345.678), VT_BSTR, Str(u"12345.678")},
           {R8(1.0 / 3), VT_BSTR, Str(u"0.333333333333333")},
           {R8(2.0 / 3), VT_BSTR, Str(u"0.666666666666667")},
           {R8(0.0), VT_BSTR, Str(u"0")},
           {R8(-0.0), VT_BSTR, Str(u"0")},
           // Positional below 1E+15, exponent form from there.
           {R8(1e14), VT_BSTR, Str(u"100000000000000")},
           {R8(1e15), VT_BSTR, Str(u"1E+15")},
           {R8(1e20), VT_BSTR, Str(u"1E+20")},
           {R8(1e100), VT_BSTR, Str(u"1E+100")},
           {R8(std::numeric_limits<double>::max()), VT_BSTR, Str(u"1.79769313486232E+308")},
           // Positional down to 1E-11, exponent form below.
           {R8(0.000056789), VT_BSTR, Str(u"0.000056789")},
           {R8(-0.000056789), VT_BSTR, Str(u"-0.000056789")},
           {R8(1e-5), VT_BSTR, Str(u"0.00001")},
           {R8(1e-11), VT_BSTR, Str(u"0.00000000001")},
           {R8(std::nextafter(1e-11, 0.0)), VT_BSTR, Str(u"0.00000000001")},
           {R8(1e-12), VT_BSTR, Str(u"1E-12")},
           {R8(1.5e-12), VT_BSTR, Str(u"1.5E-12")},
           {R8(std::numeric_limits<double>::denorm_min()), VT_BSTR, Str(u"4.94065645841247E-324")},
           // Halves of the last digit round away from zero, which may carry
           // into exponent form.
           {R8(100000000000000.5), VT_BSTR, Str(u"100000000000001")},
           {R8(-100000000000000.5), VT_BSTR, Str(u"-100000000000001")},
           {R8(999999999999999.5), VT_BSTR, Str(u"1E+15")},
           // 7 significant digits for singles, positional below 1E+07.
           {R4(0.1f), VT_BSTR, Str(u"0.1")},
           {R4(1.0f / 3), VT_BSTR, Str(u"0.3333333")},
           {R4(654322.25f), VT_BSTR, Str(u"654322.3")},
           {R4(-654322.25f), VT_BSTR, Str(u"-654322.3")},
           {R4(1234566.5f), VT_BSTR, Str(u"1234567")},
           {R4(9999999.0f), VT_BSTR, Str(u"9999999")},
           {R4(1e7f), VT_BSTR, Str(u"1E+07")},
           {R4(12345678.0f), VT_BSTR, Str(u"1.234568E+07")},
           {R4(0.000056789f), VT_BSTR, Str(u"0.000056789")},
           {R4(1e-5f), VT_BSTR, Str(u"0.00001")},
       },
       {}},
      {"FromEmptyAndErrors",
       {
           {Empty(), VT_I4, I4(0)},
           {Empty(), VT_UI1, UI1(0)},
           {Empty(), VT_R8, R8(0)},
           {Empty(), VT_BOOL, Bool(VARIANT_FALSE)},
           {Empty(), VT_BSTR, Str(u"")},
           {Error(DISP_E_PARAMNOTFOUND), VT_I4, I4(DISP_E_PARAMNOTFOUND)},
       },
       {
           {Error(DISP_E_PARAMNOTFOUND), VT_R8, DISP_E_TYPEMISMATCH},
           {Error(DISP_E_PARAMNOTFOUND), VT_BSTR, DISP_E_TYPEMISMATCH},
           {I4(1), VT_ERROR, DISP_E_TYPEMISMATCH},
       }},
      {"EmptyNullAndTheSameType",
       {
           {I4(5), VT_EMPTY, Empty()},
           {Str(u"x"), VT_NULL, Null()},
           {Null(), VT_NULL, Null()},
           {Str(u"abc"), VT_BSTR, Str(u"abc")},
       },
       {
           {Null(), VT_I4, DISP_E_TYPEMISMATCH},
           {Null(), VT_BSTR, DISP_E_TYPEMISMATCH},
           {Null(), VT_BOOL, DISP_E_TYPEMISMATCH},
           {Null(), VT_EMPTY, DISP_E_TYPEMISMATCH},
       }},
      {"InterfacesAndTypesOutsideTheCoercions",
       {},
       {
           {Dispatch(&SharedObject()), VT_I4, DISP_E_TYPEMISMATCH},
           {I4(1), VT_DISPATCH, DISP_E_TYPEMISMATCH},
           {I4(1), VT_DATE, DISP_E_TYPEMISMATCH},
           {Str(u"abc"), VT_ARRAY | VT_UI1, DISP_E_TYPEMISMATCH},
           {I4(1), VT_SAFEARRAY, DISP_E_BADVARTYPE},
           {I4(1), VT_VARIANT, DISP_E_BADVARTYPE},
           {I4(1), VT_DECIMAL, DISP_E_BADVARTYPE},
           {I4(1), VT_BYREF | VT_I4, DISP_E_BADVARTYPE},
       }},
  };
  return rules;
}

// Byte-for-byte equality: a failed change must not touch the VARIANT at all.
bool SameBytes(const VARIANT& a, const VARIANT& b) { return std::memcmp(&a, &b, sizeof(VARIANT)) == 0; }

// Takes one whole Rule as its parameter, so a test instance loops over all rows of that rule and
// SCOPED_TRACE names the row that failed.
class CoercionRule : public ::testing::TestWithParam<Rule> {};

// Covers the case where source and destination are different VARIANTs: the result lands in the
// destination and the source keeps its bytes.
TEST_P(CoercionRule, ConvertsIntoAnotherVariant) {
  for (const Success& c : GetParam().successes) {
    SCOPED_TRACE(Describe(*c.source) + " -> vt " + std::to_string(c.target));
    VariantHolder source = c.source;
    // A plain struct copy that owns nothing. It is taken from the local copy, not from the table
    // row, because a copied string lives at another address and the bytes would differ.
    const VARIANT before = *source;
    // Starts with a string, so the conversion has to replace a value that owns memory, not just
    // fill an empty VARIANT.
    VariantHolder dest = Str(u"previous");
    // An ASSERT ends the test function, so the remaining rows of this rule are skipped once a
    // conversion fails.
    ASSERT_EQ(VariantChangeType(dest.get(), source.get(), c.flags, c.target), S_OK);
    EXPECT_EQ(Describe(*dest), Describe(*c.expected));
    EXPECT_TRUE(SameBytes(*source, before));
  }
}

// Source and destination are the same VARIANT here, so the old value must be fully read before it
// is cleared and overwritten. A string turned into a number would otherwise be parsed from freed
// memory.
TEST_P(CoercionRule, ConvertsInPlace) {
  for (const Success& c : GetParam().successes) {
    SCOPED_TRACE(Describe(*c.source) + " -> vt " + std::to_string(c.target));
    VariantHolder v = c.source;
    ASSERT_EQ(VariantChangeType(v.get(), v.get(), c.flags, c.target), S_OK);
    EXPECT_EQ(Describe(*v), Describe(*c.expected));
  }
}

// A refused change must not clear the destination first or leave a half-written result in it.
TEST_P(CoercionRule, FailureLeavesBothVariantsUntouched) {
  for (const Failure& c : GetParam().failures) {
    SCOPED_TRACE(Describe(*c.source) + " -> vt " + std::to_string(c.target));
    VariantHolder source = c.source;
    const VARIANT sourceBefore = *source;
    VariantHolder dest = Str(u"kept");
    const VARIANT destBefore = *dest;
    // An EXPECT, unlike the ASSERT in the success tests, lets the later rows run after a wrong
    // result.
    EXPECT_EQ(VariantChangeType(dest.get(), source.get(), 0, c.target), c.expected);
    EXPECT_TRUE(SameBytes(*source, sourceBefore));
    EXPECT_TRUE(SameBytes(*dest, destBefore));
    // The bytes hold only the string's pointer, so equal bytes do not show that the text is
    // intact; reading it through Describe does.
    EXPECT_EQ(Describe(*dest), "VT_BSTR \"kept\"");
  }
}

// The riskier form of refusal: the source would be lost if the VARIANT were cleared before the
// conversion was known to work.
TEST_P(CoercionRule, FailureInPlaceLeavesTheVariantUntouched) {
  for (const Failure& c : GetParam().failures) {
    SCOPED_TRACE(Describe(*c.source) + " -> vt " + std::to_string(c.target));
    VariantHolder v = c.source;
    const VARIANT before = *v;
    // Kept as text from before the call, because the only VARIANT holding the value is also the
    // one being changed.
    const std::string description = Describe(*v);
    EXPECT_EQ(VariantChangeType(v.get(), v.get(), 0, c.target), c.expected);
    EXPECT_TRUE(SameBytes(*v, before));
    EXPECT_EQ(Describe(*v), description);
  }
}

// The lambda names each instance after its rule, giving names such as
// Rules/CoercionRule.ConvertsInPlace/BooleansToNumbers in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Rules, CoercionRule, ::testing::ValuesIn(Rules()),
                         [](const ::testing::TestParamInfo<Rule>& info) { return std::string(info.param.name); });

TEST(VariantChangeType, EmptyStringResultIsNotNull) {
  VariantHolder v;
  ASSERT_EQ(VariantChangeType(v.get(), v.get(), 0, VT_BSTR), S_OK);
  // SysStringLen also returns 0 for a null BSTR, so the length check alone could not tell an
  // allocated empty string from a missing one.
  ASSERT_NE(v->bstrVal, nullptr);
  EXPECT_EQ(SysStringLen(v->bstrVal), 0u);
}

// A VT_BYREF | VT_VARIANT source has to be followed to the VARIANT it points at, whose text is
// then converted as usual.
TEST(VariantChangeType, ReadsThroughAByReferenceVariant) {
  VariantHolder referred = Str(u" 12");
  // A plain VARIANT rather than a holder, as it only borrows the value that referred owns and
  // clears.
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_VARIANT;
  byRef.pvarVal = referred.get();

  VariantHolder dest;
  ASSERT_EQ(VariantChangeType(dest.get(), &byRef, 0, VT_I4), S_OK);
  EXPECT_EQ(Describe(*dest), "VT_I4 12");

  // In place, the reference itself is replaced by the number. Nothing is written through the
  // pointer, so the text in referred stays as it was.
  ASSERT_EQ(VariantChangeType(&byRef, &byRef, 0, VT_R8), S_OK);
  EXPECT_EQ(Describe(byRef), "VT_R8 12");
  EXPECT_EQ(Describe(*referred), "VT_BSTR \" 12\"");
}

TEST(VariantChangeType, ReadsThroughAByReferenceScalar) {
  LONG value = -7;
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_I4;
  // Points at the local variable, which therefore has to outlive the conversion.
  byRef.plVal = &value;
  VariantHolder dest;
  ASSERT_EQ(VariantChangeType(dest.get(), &byRef, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Describe(*dest), "VT_BSTR \"-7\"");
}

// The object starts with one reference and the holder adds a second. The in-place change gains one
// from QueryInterface and must release the one held as VT_UNKNOWN.
TEST(VariantChangeType, UnknownToDispatchQueriesTheObject) {
  CountingDispatch object;
  {
    VariantHolder v = Unknown(&object);
    ASSERT_EQ(object.references(), 2u);
    ASSERT_EQ(VariantChangeType(v.get(), v.get(), 0, VT_DISPATCH), S_OK);
    EXPECT_EQ(v->vt, VT_DISPATCH);
    EXPECT_EQ(v->pdispVal, static_cast<IDispatch*>(&object));
    EXPECT_EQ(object.references(), 2u);  // the query's reference replaced the old one
  }
  EXPECT_EQ(object.references(), 1u);
}

// This object offers no IDispatch, so the query's own E_NOINTERFACE comes back instead of a type
// mismatch.
TEST(VariantChangeType, FailedQueryKeepsTheSourceAndItsReference) {
  CountingUnknownOf<IUnknown> object;
  {
    VariantHolder v = Unknown(&object);
    const VARIANT before = *v;
    EXPECT_EQ(VariantChangeType(v.get(), v.get(), 0, VT_DISPATCH), E_NOINTERFACE);
    EXPECT_TRUE(SameBytes(*v, before));
    // Still 2: the failed change neither released the holder's reference nor left an extra one
    // behind.
    EXPECT_EQ(object.references(), 2u);
  }
  EXPECT_EQ(object.references(), 1u);
}

TEST(VariantChangeType, EmptyBecomesANullInterface) {
  for (VARTYPE vt : {VT_DISPATCH, VT_UNKNOWN}) {
    VariantHolder v;
    ASSERT_EQ(VariantChangeType(v.get(), v.get(), 0, vt), S_OK);
    EXPECT_EQ(v->vt, vt);
    // The interface pointers share storage in the VARIANT's union, so punkVal serves to check both
    // target types.
    EXPECT_EQ(v->punkVal, nullptr);
  }
}

}  // namespace
