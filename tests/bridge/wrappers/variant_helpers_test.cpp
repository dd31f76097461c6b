#include "bridge/wrappers/variant_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tests/support/counting_dispatch.h"

namespace {

// A VARIANT that clears itself at the end of the test.
struct ScopedVariant {
  VARIANT v;
  ScopedVariant() { VariantInit(&v); }
  explicit ScopedVariant(const char16_t* text) {
    VariantInit(&v);
    SetVariantString(&v, text);
  }
  ~ScopedVariant() { VariantClear(&v); }
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
};

std::u16string BstrText(BSTR bstr) { return std::u16string(bstr, SysStringLen(bstr)); }

TEST(SetVariantString, CopiesTheGivenUnitsIncludingEmbeddedNulls) {
  char16_t source[] = u"ab\0cd";
  ScopedVariant s;
  SetVariantString(&s.v, source, 5);
  source[0] = u'X';
  ASSERT_EQ(s.v.vt, VT_BSTR);
  EXPECT_EQ(BstrText(s.v.bstrVal), std::u16string(u"ab\0cd", 5));
}

TEST(SetVariantString, ZeroTerminatedFormCountsUpToTheNull) {
  ScopedVariant s;
  SetVariantString(&s.v, u"hello");
  ASSERT_EQ(s.v.vt, VT_BSTR);
  EXPECT_EQ(BstrText(s.v.bstrVal), u"hello");
}

TEST(SetVariantString, NullPointerGivesNullString) {
  for (bool counted : {true, false}) {
    ScopedVariant s;
    SetVariantDouble(&s.v, 1.5);
    if (counted) {
      SetVariantString(&s.v, nullptr, 4);
    } else {
      SetVariantString(&s.v, static_cast<const WCHAR*>(nullptr));
    }
    EXPECT_EQ(s.v.vt, VT_BSTR);
    EXPECT_EQ(s.v.bstrVal, nullptr);
  }
}

TEST(SetVariantString, EmptySourceGivesEmptyString) {
  ScopedVariant s;
  SetVariantString(&s.v, u"", 0);
  ASSERT_EQ(s.v.vt, VT_BSTR);
  EXPECT_EQ(SysStringLen(s.v.bstrVal), 0u);
}

TEST(SetVariantString, LengthBeyondAStringGivesOutOfMemory) {
  ScopedVariant s;
  SetVariantString(&s.v, u"x", std::size_t{std::numeric_limits<UINT>::max()} + 1);
  EXPECT_EQ(s.v.vt, VT_ERROR);
  EXPECT_EQ(s.v.scode, E_OUTOFMEMORY);
}

TEST(SetVariantString, MayBeSetFromItsOwnString) {
  ScopedVariant s(u"keep me");
  SetVariantString(&s.v, s.v.bstrVal, 4);
  ASSERT_EQ(s.v.vt, VT_BSTR);
  EXPECT_EQ(BstrText(s.v.bstrVal), u"keep");
}

TEST(Setters, ReleaseWhatTheVariantHeldBefore) {
  CountingDispatch old_value;
  ScopedVariant s;
  SetVariantDispatch(&s.v, &old_value);
  EXPECT_EQ(old_value.references(), 2u);
  SetVariantBool(&s.v, VARIANT_TRUE);
  EXPECT_EQ(old_value.references(), 1u);
  EXPECT_EQ(s.v.vt, VT_BOOL);
  EXPECT_EQ(s.v.boolVal, VARIANT_TRUE);
  SetVariantDouble(&s.v, 2.5);
  EXPECT_EQ(s.v.vt, VT_R8);
  EXPECT_EQ(s.v.dblVal, 2.5);
}

TEST(SetVariantBool, KeepsTheValueUnchanged) {
  ScopedVariant s;
  SetVariantBool(&s.v, 1);
  EXPECT_EQ(s.v.vt, VT_BOOL);
  EXPECT_EQ(s.v.boolVal, 1);
}

TEST(SetVariantInterface, TakesAReferenceOfItsOwn) {
  CountingDispatch object;
  {
    ScopedVariant d;
    SetVariantDispatch(&d.v, &object);
    EXPECT_EQ(d.v.vt, VT_DISPATCH);
    EXPECT_EQ(d.v.pdispVal, &object);
    ScopedVariant u;
    SetVariantUnknown(&u.v, &object);
    EXPECT_EQ(u.v.vt, VT_UNKNOWN);
    EXPECT_EQ(u.v.punkVal, &object);
    EXPECT_EQ(object.references(), 3u);
  }
  EXPECT_EQ(object.references(), 1u);
}

TEST(SetVariantInterface, NullPointerIsHeldAsNull) {
  ScopedVariant d;
  SetVariantDispatch(&d.v, nullptr);
  EXPECT_EQ(d.v.vt, VT_DISPATCH);
  EXPECT_EQ(d.v.pdispVal, nullptr);
  ScopedVariant u;
  SetVariantUnknown(&u.v, nullptr);
  EXPECT_EQ(u.v.vt, VT_UNKNOWN);
  EXPECT_EQ(u.v.punkVal, nullptr);
}

TEST(SetVariantInterface, MayBeSetFromItsOwnOnlyReference) {
  CountingDispatch* object = new CountingDispatch(0);
  ScopedVariant s;
  SetVariantDispatch(&s.v, object);
  SetVariantDispatch(&s.v, s.v.pdispVal);
  EXPECT_FALSE(object->reached_zero());
  EXPECT_EQ(object->references(), 1u);
  SetVariantUnknown(&s.v, s.v.punkVal);
  EXPECT_FALSE(object->reached_zero());
  EXPECT_EQ(object->references(), 1u);
  VariantClear(&s.v);
  EXPECT_TRUE(object->reached_zero());
  delete object;
}

TEST(ChangeVariantType, ChangesInPlaceWithoutSource) {
  ScopedVariant s(u"42");
  EXPECT_EQ(ChangeVariantType(&s.v, VT_I4), S_OK);
  EXPECT_EQ(s.v.vt, VT_I4);
  EXPECT_EQ(s.v.lVal, 42);
}

TEST(ChangeVariantType, FromAnotherSourceLeavesTheSource) {
  ScopedVariant source(u"7");
  ScopedVariant target(u"old");
  EXPECT_EQ(ChangeVariantType(&target.v, VT_I4, &source.v), S_OK);
  EXPECT_EQ(target.v.vt, VT_I4);
  EXPECT_EQ(target.v.lVal, 7);
  EXPECT_EQ(BstrText(source.v.bstrVal), u"7");
}

TEST(ChangeVariantType, FailureFromAnotherSourceLeavesTheTargetCleared) {
  ScopedVariant source(u"seven");
  ScopedVariant target(u"old");
  EXPECT_TRUE(FAILED(ChangeVariantType(&target.v, VT_I4, &source.v)));
  EXPECT_EQ(target.v.vt, VT_EMPTY);
}

TEST(IsOrCoerceVariant, ExactTypeIsKeptAsItIs) {
  ScopedVariant s(u"text");
  BSTR held = s.v.bstrVal;
  EXPECT_TRUE(IsOrCoerceVariant(&s.v, VT_BSTR));
  EXPECT_EQ(s.v.bstrVal, held);
}

TEST(IsOrCoerceVariant, CoercesInPlace) {
  ScopedVariant s(u"12");
  EXPECT_TRUE(IsOrCoerceVariant(&s.v, VT_I4));
  EXPECT_EQ(s.v.vt, VT_I4);
  EXPECT_EQ(s.v.lVal, 12);
}

TEST(IsOrCoerceVariant, FailureKeepsTypeAndValue) {
  ScopedVariant s(u"abc");
  BSTR held = s.v.bstrVal;
  EXPECT_FALSE(IsOrCoerceVariant(&s.v, VT_I4));
  EXPECT_EQ(s.v.vt, VT_BSTR);
  EXPECT_EQ(s.v.bstrVal, held);
  EXPECT_EQ(BstrText(s.v.bstrVal), u"abc");
}

TEST(TypeTests, LookAtTheBaseType) {
  struct Row {
    VARTYPE vt;
    bool is_string;
    bool is_integer;
  };
  const Row rows[] = {
      {VT_BSTR, true, false},          {VT_BSTR | VT_BYREF, true, false}, {VT_LPSTR, true, false},
      {VT_LPWSTR, true, false},        {VT_BSTR | VT_ARRAY, true, false}, {VT_EMPTY, false, false},
      {VT_R8, false, false},           {VT_BOOL, false, false},           {VT_DISPATCH, false, false},
      {VT_I1, false, true},            {VT_UI1, false, true},             {VT_I2, false, true},
      {VT_UI2, false, true},           {VT_I4, false, true},              {VT_UI4, false, true},
      {VT_I8, false, true},            {VT_UI8, false, true},             {VT_INT, false, true},
      {VT_UINT, false, true},          {VT_I4 | VT_BYREF, false, true},   {VT_ERROR, false, false},
      {VT_I4 | VT_VECTOR, false, true}, {VT_DATE, false, false},
  };
  for (const Row& row : rows) {
    VARIANT v;
    VariantInit(&v);
    v.vt = row.vt;
    EXPECT_EQ(IsStringVariant(&v), row.is_string) << "vt " << row.vt;
    EXPECT_EQ(IsIntegerVariant(&v), row.is_integer) << "vt " << row.vt;
  }
}

TEST(VariantAsBSTR, GivesTheHeldString) {
  ScopedVariant s(u"held");
  EXPECT_EQ(VariantAsBSTR(&s.v), s.v.bstrVal);
}

TEST(VariantAsBSTR, ChangesOtherTypesInPlace) {
  ScopedVariant s;
  s.v.vt = VT_I4;
  s.v.lVal = -12;
  BSTR text = VariantAsBSTR(&s.v);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(BstrText(text), u"-12");
  EXPECT_EQ(s.v.vt, VT_BSTR);
}

TEST(VariantAsBSTR, FailureGivesNullAndKeepsTheValue) {
  ScopedVariant s;
  s.v.vt = VT_NULL;
  EXPECT_EQ(VariantAsBSTR(&s.v), nullptr);
  EXPECT_EQ(s.v.vt, VT_NULL);
}

TEST(VariantToInt, ReadsIntegersAtTheWidthOfTheirType) {
  struct Row {
    VARTYPE vt;
    std::uint64_t bits;
    int expected;
  };
  const Row rows[] = {
      {VT_I1, 0xFE, -2},
      {VT_UI1, 0xFE, 254},
      {VT_I2, 0xFFFE, -2},
      {VT_UI2, 0xFFFE, 65534},
      {VT_I4, 0xFFFFFFFE, -2},
      {VT_UI4, 0xFFFFFFFF, -1},
      {VT_INT, 0x7FFFFFFF, 0x7FFFFFFF},
      {VT_UINT, 0x80000000, std::numeric_limits<int>::min()},
      {VT_I8, 0x100000005, 5},
      {VT_UI8, 0xFFFFFFFF00000003, 3},
      // High bits of the value word beyond the type's width are not read.
      {VT_I2, 0xABCD0005, 5},
      {VT_UI1, 0xFFFFFF01, 1},
  };
  for (const Row& row : rows) {
    VARIANT v;
    VariantInit(&v);
    v.vt = row.vt;
    v.ullVal = row.bits;
    EXPECT_EQ(VariantToInt(&v), row.expected) << "vt " << row.vt;
    EXPECT_EQ(v.vt, row.vt);
  }
}

TEST(VariantToInt, ChangesOtherTypesToI4) {
  ScopedVariant real;
  SetVariantDouble(&real.v, 2.5);
  EXPECT_EQ(VariantToInt(&real.v), 2);
  EXPECT_EQ(real.v.vt, VT_I4);

  ScopedVariant text(u" 31 ");
  EXPECT_EQ(VariantToInt(&text.v), 31);

  ScopedVariant truth;
  SetVariantBool(&truth.v, VARIANT_TRUE);
  EXPECT_EQ(VariantToInt(&truth.v), -1);
}

TEST(VariantToInt, ReadsAnIntegerByReferenceThroughItsPointer) {
  LONG target = 77;
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4 | VT_BYREF;
  v.plVal = &target;
  EXPECT_EQ(VariantToInt(&v), 77);
  EXPECT_EQ(target, 77);
}

TEST(VariantToInt, FailureGivesZeroAndKeepsTheValue) {
  ScopedVariant s(u"many");
  EXPECT_EQ(VariantToInt(&s.v), 0);
  EXPECT_EQ(s.v.vt, VT_BSTR);
  EXPECT_EQ(BstrText(s.v.bstrVal), u"many");
}

TEST(VariantToBool, GivesTheTruthValue) {
  struct Row {
    const char* name;
    VARIANT value;
    VARIANT_BOOL expected;
  };
  auto make = [](VARTYPE vt, std::uint64_t bits) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    v.ullVal = bits;
    return v;
  };
  VARIANT real = make(VT_R8, 0);
  real.dblVal = 0.25;
  Row rows[] = {
      {"true", make(VT_BOOL, 0xFFFF), VARIANT_TRUE},
      {"false", make(VT_BOOL, 0), VARIANT_FALSE},
      {"bool 1 unchanged", make(VT_BOOL, 1), 1},
      {"zero", make(VT_I4, 0), VARIANT_FALSE},
      {"non-zero", make(VT_I4, 7), VARIANT_TRUE},
      {"real", real, VARIANT_TRUE},
      {"empty", make(VT_EMPTY, 0), VARIANT_FALSE},
  };
  for (Row& row : rows) {
    EXPECT_EQ(VariantToBool(&row.value), row.expected) << row.name;
    EXPECT_EQ(row.value.vt, VT_BOOL) << row.name;
  }
}

TEST(VariantToBool, TextIsReadAsTruthNameOrNumber) {
  struct Row {
    const char16_t* text;
    VARIANT_BOOL expected;
  };
  const Row rows[] = {{u"True", VARIANT_TRUE}, {u"false", VARIANT_FALSE}, {u"2", VARIANT_TRUE}, {u"0", VARIANT_FALSE}};
  for (const Row& row : rows) {
    ScopedVariant s(row.text);
    EXPECT_EQ(VariantToBool(&s.v), row.expected);
  }
}

// A value that names no truth value is false, and the VARIANT keeps it: the
// result is never read from a value word of another type.
TEST(VariantToBool, ValueWithoutTruthIsFalseAndKept) {
  ScopedVariant text(u"maybe");
  EXPECT_EQ(VariantToBool(&text.v), VARIANT_FALSE);
  EXPECT_EQ(text.v.vt, VT_BSTR);
  EXPECT_EQ(BstrText(text.v.bstrVal), u"maybe");

  CountingDispatch object;
  ScopedVariant dispatch;
  SetVariantDispatch(&dispatch.v, &object);
  EXPECT_EQ(VariantToBool(&dispatch.v), VARIANT_FALSE);
  EXPECT_EQ(dispatch.v.vt, VT_DISPATCH);
  EXPECT_EQ(dispatch.v.pdispVal, &object);
}

TEST(CleanUp, FreesAndNullsTheSlot) {
  BSTR text = SysAllocString(u"x");
  FreeBSTR(&text);
  EXPECT_EQ(text, nullptr);
  FreeBSTR(&text);
  EXPECT_EQ(text, nullptr);

  CountingDispatch object(2);
  IDispatch* slot = &object;
  ReleaseInterface(&slot);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(object.references(), 1u);
  ReleaseInterface(&slot);
  EXPECT_EQ(object.references(), 1u);
}

}  // namespace
