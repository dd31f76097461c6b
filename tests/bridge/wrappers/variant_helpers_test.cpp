/*
 * Checks how the VARIANT helpers set, convert and free values, by looking at the VARIANT's own
 * fields and at the reference count of a counting COM object. A VariantHolder owns the value in
 * most tests and clears it at scope end; raw VARIANTs appear where the test fills in a type or
 * value word by hand. The setters must drop the old value, own the new one, and still work when
 * the new value comes from the VARIANT being set. A conversion that fails in place must keep type
 * and value, while one that fails from a separate source leaves the target empty.
 */
#include "bridge/wrappers/variant_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/com/variant_holder.h"
#include "tests/support/counting_dispatch.h"

namespace {

// The length comes from the BSTR itself and not from a search for a null, so units after an
// embedded null take part in the comparison.
std::u16string BstrText(BSTR bstr) { return std::u16string(bstr, SysStringLen(bstr)); }

TEST(SetVariantString, CopiesTheGivenUnitsIncludingEmbeddedNulls) {
  char16_t source[] = u"ab\0cd";
  VariantHolder s;
  SetVariantString(s.get(), source, 5);
  // Changing the source after the call shows that the VARIANT holds a copy: a kept pointer would
  // read back X in place of a.
  source[0] = u'X';
  ASSERT_EQ(s->vt, VT_BSTR);
  EXPECT_EQ(BstrText(s->bstrVal), std::u16string(u"ab\0cd", 5));
}

TEST(SetVariantString, ZeroTerminatedFormCountsUpToTheNull) {
  VariantHolder s;
  SetVariantString(s.get(), u"hello");
  ASSERT_EQ(s->vt, VT_BSTR);
  EXPECT_EQ(BstrText(s->bstrVal), u"hello");
}

TEST(SetVariantString, NullPointerGivesNullString) {
  for (bool counted : {true, false}) {
    VariantHolder s;
    // Starting from a double leaves another type and non-zero bits behind, so the checks below
    // show that the setter writes both vt and the pointer.
    SetVariantDouble(s.get(), 1.5);
    if (counted) {
      // The length of 4 must be ignored when the pointer is null; no unit may be read.
      SetVariantString(s.get(), nullptr, 4);
    } else {
      SetVariantString(s.get(), static_cast<const WCHAR*>(nullptr));
    }
    EXPECT_EQ(s->vt, VT_BSTR);
    EXPECT_EQ(s->bstrVal, nullptr);
  }
}

TEST(SetVariantString, EmptySourceGivesEmptyString) {
  VariantHolder s;
  SetVariantString(s.get(), u"", 0);
  ASSERT_EQ(s->vt, VT_BSTR);
  EXPECT_EQ(SysStringLen(s->bstrVal), 0u);
}

TEST(SetVariantString, LengthBeyondAStringGivesOutOfMemory) {
  VariantHolder s;
  // With a 64-bit size_t this is one more than a UINT can hold. Narrowing it would give 0 and so
  // an empty string instead of an error, and since the source has only one unit, the refusal must
  // come before any copying.
  SetVariantString(s.get(), u"x", std::size_t{std::numeric_limits<UINT>::max()} + 1);
  EXPECT_EQ(s->vt, VT_ERROR);
  EXPECT_EQ(s->scode, E_OUTOFMEMORY);
}

TEST(SetVariantString, MayBeSetFromItsOwnString) {
  VariantHolder s = make_variant::Str(u"keep me");
  // The source is the string that the setter is about to replace, so the copy has to be made
  // before the old BSTR is freed. Four of the seven units are asked for, which gives "keep".
  SetVariantString(s.get(), s->bstrVal, 4);
  ASSERT_EQ(s->vt, VT_BSTR);
  EXPECT_EQ(BstrText(s->bstrVal), u"keep");
}

TEST(Setters, ReleaseWhatTheVariantHeldBefore) {
  CountingDispatch old_value;
  VariantHolder s;
  SetVariantDispatch(s.get(), &old_value);
  // One reference belongs to the object from its construction, the other to the VARIANT. Setting a
  // bool next must give the second one back.
  EXPECT_EQ(old_value.references(), 2u);
  SetVariantBool(s.get(), VARIANT_TRUE);
  EXPECT_EQ(old_value.references(), 1u);
  EXPECT_EQ(s->vt, VT_BOOL);
  EXPECT_EQ(s->boolVal, VARIANT_TRUE);
  SetVariantDouble(s.get(), 2.5);
  EXPECT_EQ(s->vt, VT_R8);
  EXPECT_EQ(s->dblVal, 2.5);
}

TEST(SetVariantBool, KeepsTheValueUnchanged) {
  VariantHolder s;
  // 1 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so reading back 1 shows that the setter
  // does not normalise.
  SetVariantBool(s.get(), 1);
  EXPECT_EQ(s->vt, VT_BOOL);
  EXPECT_EQ(s->boolVal, 1);
}

TEST(SetVariantInterface, TakesAReferenceOfItsOwn) {
  CountingDispatch object;
  {
    VariantHolder d;
    SetVariantDispatch(d.get(), &object);
    EXPECT_EQ(d->vt, VT_DISPATCH);
    EXPECT_EQ(d->pdispVal, &object);
    VariantHolder u;
    SetVariantUnknown(u.get(), &object);
    EXPECT_EQ(u->vt, VT_UNKNOWN);
    EXPECT_EQ(u->punkVal, &object);
    // Three references: the object's own, one for d and one for u. The end of the scope clears
    // both holders and leaves one.
    EXPECT_EQ(object.references(), 3u);
  }
  EXPECT_EQ(object.references(), 1u);
}

// A null pointer still sets the interface type rather than VT_EMPTY, so vt alone does not tell a
// reader that there is an object.
TEST(SetVariantInterface, NullPointerIsHeldAsNull) {
  VariantHolder d;
  SetVariantDispatch(d.get(), nullptr);
  EXPECT_EQ(d->vt, VT_DISPATCH);
  EXPECT_EQ(d->pdispVal, nullptr);
  VariantHolder u;
  SetVariantUnknown(u.get(), nullptr);
  EXPECT_EQ(u->vt, VT_UNKNOWN);
  EXPECT_EQ(u->punkVal, nullptr);
}

TEST(SetVariantInterface, MayBeSetFromItsOwnOnlyReference) {
  // Starting at zero makes the VARIANT's reference the only one. Setting it from itself must go 1,
  // 2, 1; releasing first would go through 0 and end the object's life before the new reference is
  // taken.
  CountingDispatch object(0);
  VariantHolder s;
  SetVariantDispatch(s.get(), &object);
  SetVariantDispatch(s.get(), s->pdispVal);
  EXPECT_FALSE(object.reached_zero());
  EXPECT_EQ(object.references(), 1u);
  // punkVal and pdispVal share the same storage in the VARIANT, so this reads the dispatch pointer
  // set above, now as the source for a change of interface type.
  SetVariantUnknown(s.get(), s->punkVal);
  EXPECT_FALSE(object.reached_zero());
  EXPECT_EQ(object.references(), 1u);
  VariantClear(s.get());
  EXPECT_TRUE(object.reached_zero());
}

TEST(ChangeVariantType, ChangesInPlaceWithoutSource) {
  VariantHolder s = make_variant::Str(u"42");
  EXPECT_EQ(ChangeVariantType(s.get(), VT_I4), S_OK);
  EXPECT_EQ(s->vt, VT_I4);
  EXPECT_EQ(s->lVal, 42);
}

TEST(ChangeVariantType, FromAnotherSourceLeavesTheSource) {
  VariantHolder source = make_variant::Str(u"7");
  VariantHolder target = make_variant::Str(u"old");
  EXPECT_EQ(ChangeVariantType(target.get(), VT_I4, source.get()), S_OK);
  EXPECT_EQ(target->vt, VT_I4);
  EXPECT_EQ(target->lVal, 7);
  EXPECT_EQ(BstrText(source->bstrVal), u"7");
}

TEST(ChangeVariantType, FailureFromAnotherSourceLeavesTheTargetCleared) {
  VariantHolder source = make_variant::Str(u"seven");
  VariantHolder target = make_variant::Str(u"old");
  // The target loses "old" although nothing could be converted, so a caller cannot fall back on
  // its former value after an error.
  EXPECT_TRUE(FAILED(ChangeVariantType(target.get(), VT_I4, source.get())));
  EXPECT_EQ(target->vt, VT_EMPTY);
}

TEST(IsOrCoerceVariant, ExactTypeIsKeptAsItIs) {
  VariantHolder s = make_variant::Str(u"text");
  BSTR held = s->bstrVal;
  EXPECT_TRUE(IsOrCoerceVariant(s.get(), VT_BSTR));
  // The same pointer, not just equal text, shows that a matching type causes no conversion and no
  // new allocation.
  EXPECT_EQ(s->bstrVal, held);
}

TEST(IsOrCoerceVariant, CoercesInPlace) {
  VariantHolder s = make_variant::Str(u"12");
  EXPECT_TRUE(IsOrCoerceVariant(s.get(), VT_I4));
  EXPECT_EQ(s->vt, VT_I4);
  EXPECT_EQ(s->lVal, 12);
}

TEST(IsOrCoerceVariant, FailureKeepsTypeAndValue) {
  VariantHolder s = make_variant::Str(u"abc");
  BSTR held = s->bstrVal;
  EXPECT_FALSE(IsOrCoerceVariant(s.get(), VT_I4));
  EXPECT_EQ(s->vt, VT_BSTR);
  EXPECT_EQ(s->bstrVal, held);
  EXPECT_EQ(BstrText(s->bstrVal), u"abc");
}

// The by-reference, array and vector flags are ignored. An array of BSTR therefore counts as a
// string, and a true answer alone does not mean that bstrVal can be read.
TEST(TypeTests, LookAtTheBaseType) {
  struct Row {
    VARTYPE vt;
    bool is_string;
    bool is_integer;
  };
  const Row rows[] = {
      {VT_BSTR, true, false},
      {VT_BSTR | VT_BYREF, true, false},
      {VT_LPSTR, true, false},
      {VT_LPWSTR, true, false},
      {VT_BSTR | VT_ARRAY, true, false},
      {VT_EMPTY, false, false},
      {VT_R8, false, false},
      {VT_BOOL, false, false},
      {VT_DISPATCH, false, false},
      {VT_I1, false, true},
      {VT_UI1, false, true},
      {VT_I2, false, true},
      {VT_UI2, false, true},
      {VT_I4, false, true},
      {VT_UI4, false, true},
      {VT_I8, false, true},
      {VT_UI8, false, true},
      {VT_INT, false, true},
      {VT_UINT, false, true},
      {VT_I4 | VT_BYREF, false, true},
      {VT_ERROR, false, false},
      {VT_I4 | VT_VECTOR, false, true},
      {VT_DATE, false, false},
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
  VariantHolder s = make_variant::Str(u"held");
  // The result is the VARIANT's own string and not a copy, so a caller must not free it, nor use
  // it after the VARIANT is cleared.
  EXPECT_EQ(VariantAsBSTR(s.get()), s->bstrVal);
}

TEST(VariantAsBSTR, ChangesOtherTypesInPlace) {
  VariantHolder s;
  s->vt = VT_I4;
  s->lVal = -12;
  BSTR text = VariantAsBSTR(s.get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(BstrText(text), u"-12");
  EXPECT_EQ(s->vt, VT_BSTR);
}

TEST(VariantAsBSTR, FailureGivesNullAndKeepsTheValue) {
  VariantHolder s;
  s->vt = VT_NULL;
  EXPECT_EQ(VariantAsBSTR(s.get()), nullptr);
  EXPECT_EQ(s->vt, VT_NULL);
}

TEST(VariantToInt, ReadsIntegersAtTheWidthOfTheirType) {
  struct Row {
    VARTYPE vt;
    std::uint64_t bits;
    int expected;
  };
  // Signed types extend their sign and unsigned ones do not: the byte 0xFE gives -2 as VT_I1 and
  // 254 as VT_UI1. Values too wide for an int keep their low 32 bits without an error, so
  // 0x100000005 gives 5 and the largest VT_UI4 gives -1.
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
  VariantHolder real;
  SetVariantDouble(real.get(), 2.5);
  // The half is not rounded up. The VARIANT itself becomes VT_I4, so the fraction is lost for
  // later readers too.
  EXPECT_EQ(VariantToInt(real.get()), 2);
  EXPECT_EQ(real->vt, VT_I4);

  VariantHolder text = make_variant::Str(u" 31 ");
  EXPECT_EQ(VariantToInt(text.get()), 31);

  VariantHolder truth;
  SetVariantBool(truth.get(), VARIANT_TRUE);
  // VARIANT_TRUE is -1, and the conversion keeps that number rather than giving 1.
  EXPECT_EQ(VariantToInt(truth.get()), -1);
}

TEST(VariantToInt, ReadsAnIntegerByReferenceThroughItsPointer) {
  LONG target = 77;
  VARIANT v;
  VariantInit(&v);
  // With VT_BYREF the value word holds an address, so reading it as a LONG would give part of a
  // pointer instead of 77.
  v.vt = VT_I4 | VT_BYREF;
  v.plVal = &target;
  EXPECT_EQ(VariantToInt(&v), 77);
  EXPECT_EQ(target, 77);
}

// A result of 0 is also what a real zero gives; the type left in the VARIANT tells the two apart,
// as a failure keeps VT_BSTR.
TEST(VariantToInt, FailureGivesZeroAndKeepsTheValue) {
  VariantHolder s = make_variant::Str(u"many");
  EXPECT_EQ(VariantToInt(s.get()), 0);
  EXPECT_EQ(s->vt, VT_BSTR);
  EXPECT_EQ(BstrText(s->bstrVal), u"many");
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
  // A VT_BOOL comes back as stored, even 1, while other types give only VARIANT_TRUE or
  // VARIANT_FALSE. 0.25 is true, so a real is not cut to an integer first.
  Row rows[] = {
      {"true", make(VT_BOOL, 0xFFFF), VARIANT_TRUE}, {"false", make(VT_BOOL, 0), VARIANT_FALSE},
      {"bool 1 unchanged", make(VT_BOOL, 1), 1},     {"zero", make(VT_I4, 0), VARIANT_FALSE},
      {"non-zero", make(VT_I4, 7), VARIANT_TRUE},    {"real", real, VARIANT_TRUE},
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
  // Text is judged by what it says, not by whether it is empty: "0" is false here, though a script
  // would treat that string as true.
  const Row rows[] = {{u"True", VARIANT_TRUE}, {u"false", VARIANT_FALSE}, {u"2", VARIANT_TRUE}, {u"0", VARIANT_FALSE}};
  for (const Row& row : rows) {
    VariantHolder s = make_variant::Str(row.text);
    EXPECT_EQ(VariantToBool(s.get()), row.expected);
  }
}

// A value that names no truth value is false, and the VARIANT keeps it: the
// result is never read from a value word of another type.
TEST(VariantToBool, ValueWithoutTruthIsFalseAndKept) {
  VariantHolder text = make_variant::Str(u"maybe");
  EXPECT_EQ(VariantToBool(text.get()), VARIANT_FALSE);
  EXPECT_EQ(text->vt, VT_BSTR);
  EXPECT_EQ(BstrText(text->bstrVal), u"maybe");

  CountingDispatch object;
  VariantHolder dispatch;
  SetVariantDispatch(dispatch.get(), &object);
  EXPECT_EQ(VariantToBool(dispatch.get()), VARIANT_FALSE);
  EXPECT_EQ(dispatch->vt, VT_DISPATCH);
  EXPECT_EQ(dispatch->pdispVal, &object);
}

TEST(CleanUp, FreesAndNullsTheSlot) {
  BSTR text = SysAllocString(u"x");
  FreeBSTR(&text);
  EXPECT_EQ(text, nullptr);
  // The first call nulled the slot, so a repeated clean-up finds nothing to free.
  FreeBSTR(&text);
  EXPECT_EQ(text, nullptr);

  // Two references let the first release show as 1; a second release through the nulled slot would
  // show as 0.
  CountingDispatch object(2);
  IDispatch* slot = &object;
  ReleaseInterface(&slot);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(object.references(), 1u);
  ReleaseInterface(&slot);
  EXPECT_EQ(object.references(), 1u);
}

}  // namespace
