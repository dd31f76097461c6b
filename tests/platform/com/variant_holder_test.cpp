// The self-clearing VARIANT and the makers of VARIANTs by value.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <utility>

#include "platform/com/com.h"
#include "tests/platform/com/variant_text.h"
#include "tests/support/counting_dispatch.h"

namespace {

using namespace make_variant;

// The object counts 1 for itself and 1 for the holder, and leaving the block must give back only
// the holder's.
TEST(VariantHolder, ClearsWhatItHoldsWhenItGoes) {
  CountingDispatch object;
  {
    VariantHolder held = Dispatch(&object);
    EXPECT_EQ(object.references(), 2u);
    EXPECT_EQ(held->pdispVal, &object);
  }
  EXPECT_EQ(object.references(), 1u);
}

TEST(VariantHolder, CopiesAreDeepAndMovesHandTheValueOver) {
  CountingDispatch object;
  VariantHolder text = Str(u"abc");
  const VariantHolder copy = text;
  ASSERT_EQ(copy->vt, VT_BSTR);
  // A different pointer with the same text shows that the string was duplicated, so each holder
  // can free its own.
  EXPECT_NE(copy->bstrVal, text->bstrVal);
  EXPECT_EQ(Describe(*copy), "VT_BSTR \"abc\"");

  VariantHolder assigned = Unknown(&object);
  assigned = copy;  // the object's reference is given back
  EXPECT_EQ(object.references(), 1u);
  EXPECT_EQ(Describe(*assigned), "VT_BSTR \"abc\"");
  EXPECT_NE(assigned->bstrVal, copy->bstrVal);

  // Remembers the pointer to prove that a move hands over the same string without allocating a new
  // one.
  const BSTR held = text->bstrVal;
  VariantHolder moved = std::move(text);
  EXPECT_EQ(moved->bstrVal, held);
  EXPECT_EQ(text->vt, VT_EMPTY);
  moved = Unknown(&object);
  EXPECT_EQ(object.references(), 2u);
  // Moving a holder onto itself must keep the value; clearing the target first would drop the
  // count to 1 and lose the pointer.
  moved = std::move(moved);
  EXPECT_EQ(object.references(), 2u);
  EXPECT_EQ(moved->punkVal, &object);
}

TEST(VariantHolder, DetachLeavesTheValueToTheCaller) {
  CountingDispatch object;
  VARIANT taken;
  {
    VariantHolder held = Dispatch(&object);
    // Detach empties the holder, so the end of the block releases nothing and the caller now owes
    // the VariantClear.
    taken = held.Detach();
    EXPECT_EQ(held->vt, VT_EMPTY);
  }
  EXPECT_EQ(object.references(), 2u);
  VariantClear(&taken);
  EXPECT_EQ(object.references(), 1u);
}

TEST(VariantHolder, MoveIntoClearsTheTargetsOldValue) {
  CountingDispatch old_value;
  VARIANT target;
  VariantInit(&target);
  // The temporary passes its reference to the target, so the count stays at 2 after the temporary
  // is gone.
  Dispatch(&old_value).MoveInto(&target);
  EXPECT_EQ(old_value.references(), 2u);
  I4(7).MoveInto(&target);
  EXPECT_EQ(old_value.references(), 1u);
  EXPECT_EQ(Describe(target), "VT_I4 7");

  // A holder may be moved into the VARIANT it was copied from.
  VariantHolder copy(target);
  // The holder has its own copy, so clearing the target's old value first does not harm the value
  // being moved in.
  copy.MoveInto(&target);
  EXPECT_EQ(Describe(target), "VT_I4 7");
  EXPECT_EQ(copy->vt, VT_EMPTY);
}

TEST(MakeVariant, EachMakerGivesItsTypeAndValue) {
  EXPECT_EQ(Describe(*Empty()), "VT_EMPTY");
  EXPECT_EQ(Describe(*Null()), "VT_NULL");
  EXPECT_EQ(Describe(*I1(-3)), "VT_I1 -3");
  EXPECT_EQ(Describe(*UI1(200)), "VT_UI1 200");
  EXPECT_EQ(Describe(*I2(-300)), "VT_I2 -300");
  EXPECT_EQ(Describe(*UI2(60000)), "VT_UI2 60000");
  EXPECT_EQ(Describe(*I4(-5)), "VT_I4 -5");
  EXPECT_EQ(Describe(*UI4(4000000000u)), "VT_UI4 4000000000");
  // -(2 to the power 40) does not fit in 32 bits, so a maker that cut the value short would show
  // here.
  EXPECT_EQ(Describe(*I8(-(1LL << 40))), "VT_I8 -1099511627776");
  EXPECT_EQ(Describe(*UI8(1ULL << 63)), "VT_UI8 9223372036854775808");
  EXPECT_EQ(Describe(*Int(-9)), "VT_INT -9");
  EXPECT_EQ(Describe(*UInt(9)), "VT_UINT 9");
  EXPECT_EQ(Describe(*R4(0.5f)), "VT_R4 0.5");
  EXPECT_EQ(Describe(*R8(2.25)), "VT_R8 2.25");
  EXPECT_EQ(Describe(*Error(DISP_E_PARAMNOTFOUND)), "VT_ERROR 0x80020004");
}

TEST(MakeVariant, BoolKeepsTheValueItIsGiven) {
  EXPECT_EQ(Describe(*Bool(VARIANT_TRUE)), "VT_BOOL -1");
  EXPECT_EQ(Describe(*Bool(VARIANT_FALSE)), "VT_BOOL 0");
  // VARIANT_TRUE is -1, so a 1 that stays 1 shows that the maker does not normalise its argument.
  EXPECT_EQ(Describe(*Bool(static_cast<VARIANT_BOOL>(1))), "VT_BOOL 1");
}

TEST(MakeVariant, StrCopiesEveryUnitAndKeepsANullText) {
  const char16_t units[] = u"a\0b";
  // The explicit length of 3 carries the text past the zero in the middle.
  VariantHolder text = Str(units, 3);
  ASSERT_EQ(text->vt, VT_BSTR);
  EXPECT_NE(text->bstrVal, units);
  EXPECT_EQ(Describe(*text), "VT_BSTR \"a\\0b\"");
  // A null text gives a null BSTR, while an empty text gives an allocated string of length 0.
  EXPECT_EQ(Describe(*Str(nullptr, 0)), "VT_BSTR null");
  EXPECT_EQ(Describe(*Str(u"")), "VT_BSTR \"\"");
}

TEST(MakeVariant, StrThatCannotBeMadeIsOutOfMemory) {
  // The length alone is too large: the text is never read.
  const std::size_t too_long = std::size_t{std::numeric_limits<UINT>::max()} + 1;
  // The length is 4294967296, which would become 0 if cut to a 32-bit UINT. The maker reports
  // E_OUTOFMEMORY as a VT_ERROR value instead of an empty string.
  EXPECT_EQ(Describe(*Str(u"x", too_long)), "VT_ERROR 0x8007000E");
}

TEST(MakeVariant, ObjectsGetAReferenceOfTheirOwnAndNullStaysNull) {
  CountingDispatch object;
  {
    const VariantHolder dispatch = Dispatch(&object);
    const VariantHolder unknown = Unknown(&object);
    EXPECT_EQ(dispatch->vt, VT_DISPATCH);
    EXPECT_EQ(unknown->vt, VT_UNKNOWN);
    // One reference for the object itself and one for each of the two holders.
    EXPECT_EQ(object.references(), 3u);
  }
  EXPECT_EQ(object.references(), 1u);
  EXPECT_EQ(Dispatch(nullptr)->pdispVal, nullptr);
  EXPECT_EQ(Unknown(nullptr)->punkVal, nullptr);
}

}  // namespace
