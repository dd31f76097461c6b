/*
 * Exercises clearing and copying of VARIANTs that hold strings, interfaces, arrays and
 * by-reference values. Ownership is checked from the outside: the reference count of a counting
 * object shows who still holds it, and comparing pointers shows whether a copy got storage of its
 * own. Failing calls are checked for their result and for leaving the VARIANT they were given as
 * it was.
 */
#include <gtest/gtest.h>

#include "platform/com/com.h"
#include "tests/platform/com/variant_text.h"
#include "tests/support/counting_dispatch.h"

namespace {

using namespace make_variant;

TEST(VariantClear, ReleasesTheHeldInterface) {
  CountingDispatch object;
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = &object;
  // The VARIANT is to own a reference of its own, so one is added by hand. The count goes from 1
  // to 2, and the clear has to bring it back to 1.
  object.AddRef();
  ASSERT_EQ(object.references(), 2u);

  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(v.vt, VT_EMPTY);
  EXPECT_EQ(object.references(), 1u);
}

TEST(VariantClear, FreesTheStringAndEmpties) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"text");
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(v.vt, VT_EMPTY);
}

TEST(VariantClear, LeavesByReferenceValuesAlone) {
  CountingDispatch object;
  IUnknown* held = &object;
  BSTR text = SysAllocString(u"kept");
  VARIANT refToObject;
  VariantInit(&refToObject);
  refToObject.vt = VT_BYREF | VT_UNKNOWN;
  refToObject.ppunkVal = &held;
  VARIANT refToText;
  VariantInit(&refToText);
  refToText.vt = VT_BYREF | VT_BSTR;
  refToText.pbstrVal = &text;

  // A by-reference VARIANT only points at the caller's variable. Clearing it resets the type but
  // neither releases the object nor frees the string, which is why the text can still be read
  // below and is freed by hand.
  EXPECT_EQ(VariantClear(&refToObject), S_OK);
  EXPECT_EQ(VariantClear(&refToText), S_OK);
  EXPECT_EQ(refToObject.vt, VT_EMPTY);
  EXPECT_EQ(object.references(), 1u);
  EXPECT_EQ(TextOf(text), u"kept");
  SysFreeString(text);
}

TEST(VariantClear, RefusesATypeItCannotHold) {
  VARIANT v;
  VariantInit(&v);
  v.vt = 15;
  v.lVal = 99;
  EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
  EXPECT_EQ(v.vt, 15);
  EXPECT_EQ(v.lVal, 99);
}

TEST(VariantCopy, CopiesStringsDeeply) {
  // The explicit length of 3 keeps the zero in the middle; a copy that stopped at the first zero
  // would hold only "a".
  VariantHolder source = Str(std::u16string_view(u"a\0b", 3));
  VariantHolder dest;
  ASSERT_EQ(VariantCopy(dest.get(), source.get()), S_OK);
  ASSERT_EQ(dest->vt, VT_BSTR);
  EXPECT_NE(dest->bstrVal, source->bstrVal);
  EXPECT_EQ(TextOf(dest->bstrVal), std::u16string(u"a\0b", 3));
  // Writing to the copy must not show in the source, which proves that the two buffers are
  // separate.
  dest->bstrVal[0] = u'z';
  EXPECT_EQ(source->bstrVal[0], u'a');
}

TEST(VariantCopy, ReferencesInterfacesAndReleasesWhatTheDestinationHeld) {
  CountingDispatch copied;
  CountingDispatch replaced;
  {
    VariantHolder source = Dispatch(&copied);
    VariantHolder dest = Unknown(&replaced);
    ASSERT_EQ(VariantCopy(dest.get(), source.get()), S_OK);
    EXPECT_EQ(dest->pdispVal, static_cast<IDispatch*>(&copied));
    // One reference is the object's own, one belongs to the source and one to the destination,
    // which makes 3. The replaced object is back at 1 because the copy released what the
    // destination held before.
    EXPECT_EQ(copied.references(), 3u);
    EXPECT_EQ(replaced.references(), 1u);
  }
  EXPECT_EQ(copied.references(), 1u);
}

TEST(VariantCopy, CopiesArraysDeeply) {
  VariantHolder source;
  source->vt = VT_ARRAY | VT_I4;
  source->parray = SafeArrayCreateVector(VT_I4, 0, 2);
  LONG index = 1;
  LONG value = 42;
  ASSERT_EQ(SafeArrayPutElement(source->parray, &index, &value), S_OK);

  VariantHolder dest;
  ASSERT_EQ(VariantCopy(dest.get(), source.get()), S_OK);
  ASSERT_EQ(dest->vt, VT_ARRAY | VT_I4);
  EXPECT_NE(dest->parray, source->parray);
  LONG copiedValue = 0;
  ASSERT_EQ(SafeArrayGetElement(dest->parray, &index, &copiedValue), S_OK);
  EXPECT_EQ(copiedValue, 42);
}

TEST(VariantCopy, CopiesAReferenceAsAReference) {
  LONG value = 5;
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_I4;
  byRef.plVal = &value;
  VariantHolder dest;
  ASSERT_EQ(VariantCopy(dest.get(), &byRef), S_OK);
  EXPECT_EQ(dest->vt, VT_BYREF | VT_I4);
  EXPECT_EQ(dest->plVal, &value);
}

TEST(VariantCopyInd, CopiesTheReferredValue) {
  BSTR text = SysAllocString(u"referred");
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_BSTR;
  byRef.pbstrVal = &text;
  VariantHolder dest;
  ASSERT_EQ(VariantCopyInd(dest.get(), &byRef), S_OK);
  ASSERT_EQ(dest->vt, VT_BSTR);
  EXPECT_NE(dest->bstrVal, text);
  EXPECT_EQ(TextOf(dest->bstrVal), u"referred");
  SysFreeString(text);
}

TEST(VariantCopyInd, RefusesAReferenceToAReferenceVariant) {
  VariantHolder inner = I4(1);
  VARIANT middle;
  VariantInit(&middle);
  middle.vt = VT_BYREF | VT_VARIANT;
  middle.pvarVal = inner.get();
  // This takes over the type of middle and is then pointed at it, giving the chain outer, middle,
  // inner. The value that outer refers to is itself a reference, and that second step is refused.
  VARIANT outer = middle;
  outer.pvarVal = &middle;
  VariantHolder dest = I4(9);
  EXPECT_EQ(VariantCopyInd(dest.get(), &outer), E_INVALIDARG);
  // The failed copy must leave the destination's old type and value in place.
  EXPECT_EQ(Describe(*dest), "VT_I4 9");
}

}  // namespace
