/*
 * Checks SAFEARRAY creation, element access, copying and destruction, alone and inside a VARIANT.
 * The tests read raw storage through SafeArrayAccessData to confirm layout and deep copies, and
 * count references on a CountingDispatch to see who owns an interface. Each access to the data
 * locks the array and has to be paired with SafeArrayUnaccessData before the array can be
 * destroyed.
 */
#include <gtest/gtest.h>

#include "platform/com/com.h"
#include "tests/platform/com/variant_text.h"
#include "tests/support/counting_dispatch.h"

namespace {

using namespace make_variant;

TEST(SafeArray, VariantOfBstrArrayCopiesDeeplyAndClears) {
  VariantHolder original;
  original->vt = VT_ARRAY | VT_BSTR;
  original->parray = SafeArrayCreateVector(VT_BSTR, 1, 3);
  ASSERT_NE(original->parray, nullptr);
  const char16_t* texts[] = {u"one", u"two", u"three"};
  // The vector's lower bound is 1, so the array index i matches texts[i - 1].
  for (LONG i = 1; i <= 3; ++i) {
    BSTR text = SysAllocString(texts[i - 1]);
    ASSERT_EQ(SafeArrayPutElement(original->parray, &i, text), S_OK);
    SysFreeString(text);  // the array keeps a copy
  }

  VariantHolder copy = original;
  ASSERT_EQ(copy->vt, VT_ARRAY | VT_BSTR);
  ASSERT_NE(copy->parray, original->parray);
  LONG lower = 0;
  LONG upper = 0;
  ASSERT_EQ(SafeArrayGetLBound(copy->parray, 1, &lower), S_OK);
  ASSERT_EQ(SafeArrayGetUBound(copy->parray, 1, &upper), S_OK);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 3);

  BSTR* originalData = nullptr;
  BSTR* copyData = nullptr;
  ASSERT_EQ(SafeArrayAccessData(original->parray, reinterpret_cast<void**>(&originalData)), S_OK);
  ASSERT_EQ(SafeArrayAccessData(copy->parray, reinterpret_cast<void**>(&copyData)), S_OK);
  for (int i = 0; i < 3; ++i) {
    // Different pointers with equal text show that each string was duplicated, not shared.
    EXPECT_NE(copyData[i], originalData[i]);
    EXPECT_EQ(TextOf(copyData[i]), texts[i]);
  }
  // A locked array is not destroyed.
  EXPECT_EQ(VariantClear(copy.get()), DISP_E_ARRAYISLOCKED);
  // Both locks must go first: the next clear succeeds only on an unlocked array, and the original
  // is destroyed by its holder at the end.
  ASSERT_EQ(SafeArrayUnaccessData(original->parray), S_OK);
  ASSERT_EQ(SafeArrayUnaccessData(copy->parray), S_OK);

  EXPECT_EQ(VariantClear(copy.get()), S_OK);
  LONG second = 2;
  BSTR fetched = nullptr;
  // The original still yields its text after the copy is gone; the fetched string is a copy that
  // the caller frees.
  ASSERT_EQ(SafeArrayGetElement(original->parray, &second, &fetched), S_OK);
  EXPECT_EQ(TextOf(fetched), u"two");
  SysFreeString(fetched);
}

TEST(SafeArray, IndexesDimensionsFirstToLastWithTheFirstVaryingFastest) {
  // Each bound is a count and then a lower bound: dimension 1 runs from 0 to 1, dimension 2 from
  // 10 to 12.
  SAFEARRAYBOUND bounds[] = {{2, 0}, {3, 10}};
  SAFEARRAY* psa = SafeArrayCreate(VT_I4, 2, bounds);
  ASSERT_NE(psa, nullptr);
  EXPECT_EQ(SafeArrayGetDim(psa), 2u);
  LONG bound = 0;
  ASSERT_EQ(SafeArrayGetLBound(psa, 2, &bound), S_OK);
  EXPECT_EQ(bound, 10);
  ASSERT_EQ(SafeArrayGetUBound(psa, 2, &bound), S_OK);
  EXPECT_EQ(bound, 12);
  EXPECT_EQ(SafeArrayGetUBound(psa, 3, &bound), DISP_E_BADINDEX);

  LONG indices[] = {1, 11};
  LONG value = 77;
  ASSERT_EQ(SafeArrayPutElement(psa, indices, &value), S_OK);
  LONG* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(psa, reinterpret_cast<void**>(&data)), S_OK);
  // Offsets from the lower bounds are 1 and 11 - 10 = 1, and dimension 1 has 2 elements, so the
  // value sits at 1 + 1 * 2 = 3.
  EXPECT_EQ(data[1 + 1 * 2], 77);
  SafeArrayUnaccessData(psa);

  // Index 2 is one past the first dimension's upper bound of 1, while 11 is valid.
  LONG outside[] = {2, 11};
  EXPECT_EQ(SafeArrayGetElement(psa, outside, &value), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, VariantElementsHoldTheirOwnReferences) {
  CountingDispatch object;
  SAFEARRAY* psa = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  ASSERT_NE(psa, nullptr);
  LONG index = 0;
  {
    VariantHolder element = Dispatch(&object);
    ASSERT_EQ(SafeArrayPutElement(psa, &index, element.get()), S_OK);
  }
  // The local holder has released its reference, leaving the object's own and the one the array
  // took.
  EXPECT_EQ(object.references(), 2u);
  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(psa, &copy), S_OK);
  EXPECT_EQ(object.references(), 3u);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
  EXPECT_EQ(object.references(), 1u);
}

TEST(SafeArray, RefusesSizesAndTypesItCannotHold) {
  // The element count alone is near 2 to the power 96, so the total size must be refused rather
  // than wrap round to a small allocation.
  SAFEARRAYBOUND huge[] = {{0xFFFFFFFFu, 0}, {0xFFFFFFFFu, 0}, {0xFFFFFFFFu, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 3, huge), nullptr);
  EXPECT_EQ(SafeArrayCreateVector(VT_DECIMAL, 0, 1), nullptr);
  EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
  SAFEARRAYBOUND none[] = {{1, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_I4, 0, none), nullptr);
}

}  // namespace
