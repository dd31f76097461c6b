// The argument check of the wrapper classes: count rules and in-place
// coercion, as every generated CheckArgs applies them.
#include "bridge/wrappers/argument_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/wrappers/variant_helpers.h"
#include "platform/com/variant_holder.h"

namespace {

struct Args {
  std::vector<VARIANT> v;
  ~Args() {
    for (VARIANT& a : v) VariantClear(&a);
  }
  Args& Add(VariantHolder value) {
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
    ASSERT_EQ(args.v[0].vt, c.to) << c.what;
    c.check(args.v[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Coercion,
    ::testing::Values(
        CoercionCase{"numeric string to I4", VT_I4, [](Args& a) { a.Text(u"12"); }, true,
                     [](const VARIANT& v) { EXPECT_EQ(v.lVal, 12); }},
        CoercionCase{"non-numeric string to I4", VT_I4, [](Args& a) { a.Text(u"abc"); }, false,
                     nullptr},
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
        CoercionCase{"number to DISPATCH", VT_DISPATCH, [](Args& a) { a.Long(5); }, false,
                     nullptr},
        CoercionCase{"string to SAFEARRAY", VT_SAFEARRAY, [](Args& a) { a.Text(u"x"); }, false,
                     nullptr},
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
  for (std::size_t i = 0; i < GetParam().given; ++i) args.Long(1);
  EXPECT_EQ(ArgsMatch(args.v, 1, 3, {VT_I4, VT_I4, VT_I4}), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Table, CountRule,
                         ::testing::Values(CountCase{0, false}, CountCase{1, true},
                                           CountCase{3, true}, CountCase{4, false}));

TEST(ArgsMatch, LeavesAnyTypePositionsAsGiven) {
  Args args;
  args.Text(u"12").Text(u"34");
  ASSERT_TRUE(ArgsMatch(args.v, 2, 2, {kAnyType, VT_I4}));
  EXPECT_EQ(args.v[0].vt, VT_BSTR);
  EXPECT_EQ(args.v[1].vt, VT_I4);
}

TEST(ArgsMatch, StopsAtTheFirstPositionThatCannotConvert) {
  Args args;
  args.Text(u"12").Text(u"abc").Text(u"34");
  EXPECT_FALSE(ArgsMatch(args.v, 3, 3, {VT_I4, VT_I4, VT_I4}));
  EXPECT_EQ(args.v[0].vt, VT_I4);
  EXPECT_EQ(args.v[2].vt, VT_BSTR);
}

TEST(RefuseArguments, GivesTheSharedArgumentText) {
  CefString exception;
  RefuseArguments(exception);
  EXPECT_EQ(exception.ToString(), "\"The arguments are incorrect!\"");
}

}  // namespace
