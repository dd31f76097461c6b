// The argument check of the wrapper classes: count rules, in-place coercion
// and the position rules of the hand-written classes (exact types, value
// tests, no largest count).
#include "bridge/wrappers/argument_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/wrappers/variant_helpers.h"
#include "platform/com/variant_holder.h"

namespace {

// Owns raw VARIANTs, because ArgsMatch works on a plain vector and may change its elements in
// place; the destructor clears whatever type each one holds by then. Pass it by reference: a
// copied Args would clear the same strings twice.
struct Args {
  std::vector<VARIANT> v;
  ~Args() {
    for (VARIANT& a : v) VariantClear(&a);
  }
  Args& Add(VariantHolder value) {
    // Detach gives up the holder's ownership, so from here the Args destructor is what frees the
    // value.
    v.push_back(value.Detach());
    return *this;
  }
  Args& Long(LONG x) { return Add(make_variant::I4(x)); }
  Args& Double(double x) { return Add(make_variant::R8(x)); }
  Args& Bool(bool x) { return Add(make_variant::Bool(x ? VARIANT_TRUE : VARIANT_FALSE)); }
  Args& Text(const char16_t* x) { return Add(make_variant::Str(x)); }
  Args& Empty() { return Add(make_variant::Empty()); }
};

struct CoercionCase {
  const char* what;
  VARTYPE to;
  void (*fill)(Args&);
  bool accepted;
  // Checked only when accepted.
  void (*check)(const VARIANT&);
};

class Coercion : public ::testing::TestWithParam<CoercionCase> {};

TEST_P(Coercion, ConvertsInPlaceOrRefuses) {
  const CoercionCase& c = GetParam();
  Args args;
  c.fill(args);
  EXPECT_EQ(ArgsMatch(args.v, 1, 1, {c.to}), c.accepted) << c.what;
  if (c.accepted) {
    // An ASSERT, because the row's check reads the union field that belongs to c.to and would
    // misread any other type.
    ASSERT_EQ(args.v[0].vt, c.to) << c.what;
    c.check(args.v[0]);
  }
}

// VARIANT_TRUE is -1, so true becomes I4 -1 and not 1. 2.5 lies halfway between 2 and 3 and goes
// to the even one. The double 0.1 becomes the nearest float, which is 0.1f. Refused rows carry no
// check.
INSTANTIATE_TEST_SUITE_P(
    Table, Coercion,
    ::testing::Values(CoercionCase{"numeric string to I4", VT_I4, [](Args& a) { a.Text(u"12"); }, true,
                                   [](const VARIANT& v) { EXPECT_EQ(v.lVal, 12); }},
                      CoercionCase{"non-numeric string to I4", VT_I4, [](Args& a) { a.Text(u"abc"); }, false, nullptr},
                      CoercionCase{"true to I4", VT_I4, [](Args& a) { a.Bool(true); }, true,
                                   [](const VARIANT& v) { EXPECT_EQ(v.lVal, -1); }},
                      CoercionCase{"2.5 to I4 rounds to even", VT_I4, [](Args& a) { a.Double(2.5); }, true,
                                   [](const VARIANT& v) { EXPECT_EQ(v.lVal, 2); }},
                      CoercionCase{"number to BOOL", VT_BOOL, [](Args& a) { a.Long(1); }, true,
                                   [](const VARIANT& v) { EXPECT_EQ(v.boolVal, VARIANT_TRUE); }},
                      CoercionCase{"0.1 to R4", VT_R4, [](Args& a) { a.Double(0.1); }, true,
                                   [](const VARIANT& v) { EXPECT_EQ(v.fltVal, 0.1f); }},
                      CoercionCase{"number to BSTR", VT_BSTR, [](Args& a) { a.Long(7); }, true,
                                   [](const VARIANT& v) {
                                     EXPECT_EQ(std::u16string(v.bstrVal, SysStringLen(v.bstrVal)), u"7");
                                   }},
                      CoercionCase{"number to DISPATCH", VT_DISPATCH, [](Args& a) { a.Long(5); }, false, nullptr},
                      CoercionCase{"string to SAFEARRAY", VT_SAFEARRAY, [](Args& a) { a.Text(u"x"); }, false, nullptr},
                      CoercionCase{"empty to I4 is 0", VT_I4, [](Args& a) { a.Empty(); }, true,
                                   [](const VARIANT& v) { EXPECT_EQ(v.lVal, 0); }}));

struct CountCase {
  std::size_t given;
  bool accepted;
};

class CountRule : public ::testing::TestWithParam<CountCase> {};

// A method with one required and two optional positions.
TEST_P(CountRule, AcceptsFromTheRequiredToAllPositions) {
  Args args;
  // The values are I4 already, so the count alone decides: with the limits 1 and 3 both ends pass,
  // while 0 and 4 are refused.
  for (std::size_t i = 0; i < GetParam().given; ++i) args.Long(1);
  EXPECT_EQ(ArgsMatch(args.v, 1, 3, {VT_I4, VT_I4, VT_I4}), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Table, CountRule,
                         ::testing::Values(CountCase{0, false}, CountCase{1, true}, CountCase{3, true},
                                           CountCase{4, false}));

TEST(ArgsMatch, LeavesAnyTypePositionsAsGiven) {
  Args args;
  args.Text(u"12").Text(u"34");
  // Both texts are numeric, so the difference comes from the position: the first stays a BSTR, the
  // second becomes I4 34.
  ASSERT_TRUE(ArgsMatch(args.v, 2, 2, {kAnyType, VT_I4}));
  EXPECT_EQ(args.v[0].vt, VT_BSTR);
  EXPECT_EQ(args.v[1].vt, VT_I4);
}

TEST(ArgsMatch, StopsAtTheFirstPositionThatCannotConvert) {
  Args args;
  args.Text(u"12").Text(u"abc").Text(u"34");
  // "12" is converted, "abc" fails and "34" is not reached. A refused call therefore leaves its
  // arguments partly converted, and a caller can't take them for the script's original values.
  EXPECT_FALSE(ArgsMatch(args.v, 3, 3, {VT_I4, VT_I4, VT_I4}));
  EXPECT_EQ(args.v[0].vt, VT_I4);
  EXPECT_EQ(args.v[2].vt, VT_BSTR);
}

TEST(ArgsMatch, ANoMaximumCountTakesAnyNumberFromTheMinimum) {
  Args none;
  // An empty type list leaves every position untyped, so the minimum is the one thing that can
  // refuse: no arguments satisfy 0 but not 1.
  EXPECT_TRUE(ArgsMatch(none.v, 0, kNoMaximumCount, {}));
  EXPECT_FALSE(ArgsMatch(none.v, 1, kNoMaximumCount, {}));
  Args many;
  for (int i = 0; i < 40; ++i) many.Long(i);
  EXPECT_TRUE(ArgsMatch(many.v, 1, kNoMaximumCount, {}));
}

TEST(ArgsMatch, AnExactPositionIsNeverCoerced) {
  Args text;
  text.Text(u"12");
  EXPECT_TRUE(ArgsMatch(text.v, 1, 1, {Exactly(VT_BSTR)}));
  Args number;
  number.Long(12);
  // A plain VT_BSTR position would turn 12 into text, as the "number to BSTR" row shows; Exactly
  // refuses it and leaves the I4 untouched.
  EXPECT_FALSE(ArgsMatch(number.v, 1, 1, {Exactly(VT_BSTR)}));
  EXPECT_EQ(number.v[0].vt, VT_I4);
}

bool NotEmpty(const VARIANT& value) { return value.vt != VT_EMPTY; }
// The type is tested first because bstrVal means something only in a VT_BSTR.
bool IsShortText(const VARIANT& value) { return value.vt == VT_BSTR && SysStringLen(value.bstrVal) < 3; }

TEST(ArgsMatch, AValueTestSeesTheValueAsGivenBeforeAnyCoercion) {
  Args empty;
  empty.Empty();
  // An empty value would become an empty string; the test refuses it first.
  EXPECT_TRUE(ArgsMatch(empty.v, 1, 1, {VT_BSTR}));
  Args refused;
  refused.Empty();
  EXPECT_FALSE(ArgsMatch(refused.v, 1, 1, {CoercedIf(VT_BSTR, NotEmpty)}));
  EXPECT_EQ(refused.v[0].vt, VT_EMPTY);

  Args number;
  number.Long(7);
  // The I4 passes NotEmpty and is converted afterwards.
  ASSERT_TRUE(ArgsMatch(number.v, 1, 1, {CoercedIf(VT_BSTR, NotEmpty)}));
  EXPECT_EQ(number.v[0].vt, VT_BSTR);

  Args texts;
  texts.Text(u"ab").Text(u"abc");
  // "ab" has 2 characters and passes; the second text has no typed position here. The next call
  // moves the test to "abc", whose 3 characters fail it.
  EXPECT_TRUE(ArgsMatch(texts.v, 2, 2, {Exactly(VT_BSTR, IsShortText)}));
  EXPECT_FALSE(ArgsMatch(texts.v, 2, 2, {kAnyType, Exactly(VT_BSTR, IsShortText)}));
}

TEST(ArgsMatch, ARuleChecksLikeItsCountAndTypes) {
  // Three arguments are allowed but two positions are typed, so a third one is counted and not
  // checked.
  constexpr ArgumentRule kRule = {1, 3, {VT_I4, Exactly(VT_BSTR)}};
  Args fitting;
  fitting.Text(u"5").Text(u"x").Text(u"9");
  ASSERT_TRUE(ArgsMatch(fitting.v, kRule));
  EXPECT_EQ(fitting.v[0].vt, VT_I4);
  EXPECT_EQ(fitting.v[2].vt, VT_BSTR);  // beyond the typed positions: as given
  Args wrong;
  wrong.Long(5).Long(6);
  EXPECT_FALSE(ArgsMatch(wrong.v, kRule));
  Args too_many;
  // The first three would fit the rule; the fourth exceeds its largest count of 3.
  too_many.Long(1).Text(u"x").Long(3).Long(4);
  EXPECT_FALSE(ArgsMatch(too_many.v, kRule));
}

TEST(RefuseArguments, GivesTheSharedArgumentText) {
  CefString exception;
  RefuseArguments(exception);
  // The double quotes are part of the text that the script receives.
  EXPECT_EQ(exception.ToString(), "\"The arguments are incorrect!\"");
}

}  // namespace
