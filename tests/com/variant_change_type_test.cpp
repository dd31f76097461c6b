/*
 * Checks VariantChangeType against two tables, one of conversions that succeed and one of
 * conversions that fail. Both tables are run twice: into a second VARIANT, and in place with one
 * VARIANT as source and destination. Results are compared as the text Describe gives, while values
 * that must stay as they were are also compared byte for byte. The tests after the tables cover
 * what a row can't express: sources held by reference, reference counts of interfaces, and null
 * against empty results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/com/com.h"
#include "tests/com/counting_object.h"
#include "tests/com/variant_text.h"

namespace {

// One conversion that must return S_OK. Rows may leave out flags, which is then 0; only the rows
// that want True and False as text set VARIANT_ALPHABOOL.
struct Success {
  Var source;
  VARTYPE target;
  Var expected;
  USHORT flags = 0;
};

// One conversion that must return the given error. There is no flags member, as the tests that use
// these rows pass 0.
struct Failure {
  Var source;
  VARTYPE target;
  HRESULT expected;
};

// Built on the first call and shared by both success tests, which work on a Var of their own and
// leave the rows alone. Some rows sit right at a limit: -0.4 fits VT_UI1 because it is rounded to
// 0 before the range is checked, and -2147483648.5 fits VT_I4 because the half goes to the even
// -2147483648. As text, 1e14 has 15 digits and is written out, while 1e15 would need 16 and turns
// into 1E+15.
const std::vector<Success>& Successes() {
  static const std::vector<Success> cases = {
      // Numeric text: blanks, signs, decimals and exponents, then rounded.
      {Str(u" 12 "), VT_I4, I4(12)},
      {Str(u"\t+7"), VT_I4, I4(7)},
      {Str(u"-42"), VT_I4, I4(-42)},
      {Str(u"1e3"), VT_I4, I4(1000)},
      {Str(u"1.5E+2"), VT_I4, I4(150)},
      {Str(u".5e1"), VT_I4, I4(5)},
      {Str(u"2.5"), VT_I4, I4(2)},
      {Str(u"3.5"), VT_I4, I4(4)},
      {Str(u" -2.5 "), VT_I4, I4(-2)},
      {Str(u"0.5"), VT_I4, I4(0)},
      {Str(u"0.5000001"), VT_I4, I4(1)},
      {Str(u"2147483647"), VT_I4, I4(std::numeric_limits<LONG>::max())},
      {Str(u"-2147483648"), VT_I4, I4(std::numeric_limits<LONG>::min())},
      {Str(u"18446744073709551615"), VT_UI8, UI8(std::numeric_limits<ULONGLONG>::max())},
      {Str(std::u16string_view(u"12\0abc", 6)), VT_I4, I4(12)},
      {Str(u"1e3"), VT_R8, R8(1000)},
      {Str(u" -1.25E-2 "), VT_R8, R8(-0.0125)},
      {Str(u"0.1"), VT_R4, R4(0.1f)},
      {Str(u"1e-400"), VT_R8, R8(0)},
      // Reals to integers: halves to even.
      {R8(2.5), VT_I4, I4(2)},
      {R8(3.5), VT_I4, I4(4)},
      {R8(-2.5), VT_I4, I4(-2)},
      {R8(-3.5), VT_I4, I4(-4)},
      {R8(2.4999), VT_I4, I4(2)},
      {R8(-0.4), VT_UI1, UI1(0)},
      {R4(1.5f), VT_I2, I2(2)},
      {R8(-2147483648.5), VT_I4, I4(std::numeric_limits<LONG>::min())},
      {R8(1.5), VT_R4, R4(1.5f)},
      // Integers between widths.
      {I4(255), VT_UI1, UI1(255)},
      {I4(-1), VT_I8, I8(-1)},
      {UI4(4000000000u), VT_I8, I8(4000000000)},
      {I2(-5), VT_INT, Int(-5)},
      {UI1(200), VT_UINT, UInt(200)},
      {I8(7), VT_R8, R8(7)},
      // Booleans to numbers: VARIANT_TRUE is -1, all ones for unsigned types.
      {Bool(true), VT_I4, I4(-1)},
      {Bool(false), VT_I4, I4(0)},
      {Bool(true), VT_I1, I1(-1)},
      {Bool(true), VT_UI1, UI1(255)},
      {Bool(true), VT_UI4, UI4(4294967295u)},
      {Bool(true), VT_R8, R8(-1)},
      // Numbers and text to booleans.
      {I4(5), VT_BOOL, Bool(true)},
      {R8(0.0), VT_BOOL, Bool(false)},
      {R8(0.25), VT_BOOL, Bool(true)},
      {Str(u"True"), VT_BOOL, Bool(true)},
      {Str(u"false"), VT_BOOL, Bool(false)},
      {Str(u"TRUE"), VT_BOOL, Bool(true)},
      {Str(u" 2 "), VT_BOOL, Bool(true)},
      {Str(u"0.0"), VT_BOOL, Bool(false)},
      // To text.
      {Bool(true), VT_BSTR, Str(u"-1")},
      {Bool(false), VT_BSTR, Str(u"0")},
      {Bool(true), VT_BSTR, Str(u"True"), VARIANT_ALPHABOOL},
      {Bool(false), VT_BSTR, Str(u"False"), VARIANT_ALPHABOOL},
      {I4(-42), VT_BSTR, Str(u"-42")},
      {UI8(std::numeric_limits<ULONGLONG>::max()), VT_BSTR, Str(u"18446744073709551615")},
      {I8(std::numeric_limits<LONGLONG>::min()), VT_BSTR, Str(u"-9223372036854775808")},
      {R8(0.1), VT_BSTR, Str(u"0.1")},
      {R8(1e20), VT_BSTR, Str(u"1E+20")},
      {R8(1e-5), VT_BSTR, Str(u"1E-05")},
      {R8(123.25), VT_BSTR, Str(u"123.25")},
      {R8(1.0 / 3), VT_BSTR, Str(u"0.333333333333333")},
      {R8(1e14), VT_BSTR, Str(u"100000000000000")},
      {R8(1e15), VT_BSTR, Str(u"1E+15")},
      {R8(-1.5), VT_BSTR, Str(u"-1.5")},
      {R4(0.1f), VT_BSTR, Str(u"0.1")},
      // From VT_EMPTY.
      {Empty(), VT_I4, I4(0)},
      {Empty(), VT_UI1, UI1(0)},
      {Empty(), VT_R8, R8(0)},
      {Empty(), VT_BOOL, Bool(false)},
      {Empty(), VT_BSTR, Str(u"")},
      // VT_ERROR gives its code as VT_I4.
      {Error(DISP_E_PARAMNOTFOUND), VT_I4, I4(DISP_E_PARAMNOTFOUND)},
      // To VT_EMPTY and VT_NULL; same type.
      {I4(5), VT_EMPTY, Empty()},
      {Str(u"x"), VT_NULL, Null()},
      {Null(), VT_NULL, Null()},
      {Str(u"abc"), VT_BSTR, Str(u"abc")},
  };
  return cases;
}

// Failures() holds a reference to this object until the program ends. The object is first built
// while that table is being built, so it is complete before the table and is destroyed after it;
// the row's last Release still finds it alive.
CountingObject& SharedObject() {
  static CountingObject object;
  return object;
}

// The code tells the reasons apart: a type mismatch for a value with no meaning in the target
// type, an overflow for a number too large or small for it, and a bad type for a target no
// conversion can have. 2147483647.5 overflows since the half goes to the even 2147483648, one
// above the largest LONG. Blanks are skipped around numbers but not around words, so " 2 " becomes
// a boolean and " True" does not.
const std::vector<Failure>& Failures() {
  static const std::vector<Failure> cases = {
      // Text that is no number.
      {Str(u"abc"), VT_I4, DISP_E_TYPEMISMATCH},
      {Str(u""), VT_I4, DISP_E_TYPEMISMATCH},
      {Str(u"   "), VT_I4, DISP_E_TYPEMISMATCH},
      {Str(u"1 2"), VT_I4, DISP_E_TYPEMISMATCH},
      {Str(u"1e"), VT_I4, DISP_E_TYPEMISMATCH},
      {Str(u"+"), VT_I4, DISP_E_TYPEMISMATCH},
      {Str(u"."), VT_R8, DISP_E_TYPEMISMATCH},
      {Str(u"0x10"), VT_I4, DISP_E_TYPEMISMATCH},
      {Str(u"abc"), VT_R8, DISP_E_TYPEMISMATCH},
      {Str(u"yes"), VT_BOOL, DISP_E_TYPEMISMATCH},
      {Str(u" True"), VT_BOOL, DISP_E_TYPEMISMATCH},
      // Out of range.
      {I4(300), VT_UI1, DISP_E_OVERFLOW},
      {I4(-1), VT_UI1, DISP_E_OVERFLOW},
      {UI1(200), VT_I1, DISP_E_OVERFLOW},
      {I8(-1), VT_UI8, DISP_E_OVERFLOW},
      {R8(1e10), VT_I4, DISP_E_OVERFLOW},
      {R8(2147483647.5), VT_I4, DISP_E_OVERFLOW},
      {R8(std::nan("")), VT_I4, DISP_E_OVERFLOW},
      {R8(1e300), VT_R4, DISP_E_OVERFLOW},
      {Str(u"1e10"), VT_I4, DISP_E_OVERFLOW},
      {Str(u"2147483648"), VT_I4, DISP_E_OVERFLOW},
      {Str(u"99999999999999999999999"), VT_I8, DISP_E_OVERFLOW},
      {Str(u"1e400"), VT_R8, DISP_E_OVERFLOW},
      // VT_NULL converts to nothing but itself.
      {Null(), VT_I4, DISP_E_TYPEMISMATCH},
      {Null(), VT_BSTR, DISP_E_TYPEMISMATCH},
      {Null(), VT_BOOL, DISP_E_TYPEMISMATCH},
      {Null(), VT_EMPTY, DISP_E_TYPEMISMATCH},
      // Errors and interfaces do not become scalars.
      {Error(DISP_E_PARAMNOTFOUND), VT_R8, DISP_E_TYPEMISMATCH},
      {Error(DISP_E_PARAMNOTFOUND), VT_BSTR, DISP_E_TYPEMISMATCH},
      {I4(1), VT_ERROR, DISP_E_TYPEMISMATCH},
      {Dispatch(&SharedObject()), VT_I4, DISP_E_TYPEMISMATCH},
      {I4(1), VT_DISPATCH, DISP_E_TYPEMISMATCH},
      // Types outside the coercions, and types no VARIANT has.
      {I4(1), VT_DATE, DISP_E_TYPEMISMATCH},
      {Str(u"abc"), VT_ARRAY | VT_UI1, DISP_E_TYPEMISMATCH},
      {I4(1), VT_SAFEARRAY, DISP_E_BADVARTYPE},
      {I4(1), VT_VARIANT, DISP_E_BADVARTYPE},
      {I4(1), VT_DECIMAL, DISP_E_BADVARTYPE},
      {I4(1), VT_BYREF | VT_I4, DISP_E_BADVARTYPE},
  };
  return cases;
}

// Byte-for-byte equality: a failed change must not touch the VARIANT at all.
bool SameBytes(const VARIANT& a, const VARIANT& b) { return std::memcmp(&a, &b, sizeof(VARIANT)) == 0; }

TEST(VariantChangeType, ConvertsIntoAnotherVariant) {
  for (const Success& c : Successes()) {
    // The loop reports failures from the same few lines for each row, so the trace names the row
    // at fault.
    SCOPED_TRACE(Describe(*c.source) + " -> vt " + std::to_string(c.target));
    Var source = c.source;
    // A plain copy of the structure, pointer included. It owns nothing and must not be cleared;
    // source still owns the string or reference.
    const VARIANT before = *source;
    // Starts with a string, so that the call has to replace a value in use and not just fill an
    // empty VARIANT.
    Var dest = Str(u"previous");
    ASSERT_EQ(VariantChangeType(dest.get(), source.get(), c.flags, c.target), S_OK);
    // Compared as text, because two equal strings lie at different addresses and their VARIANTs
    // differ in bytes.
    EXPECT_EQ(Describe(*dest), Describe(*c.expected));
    EXPECT_TRUE(SameBytes(*source, before));
  }
}

// Source and destination are the same VARIANT here, so the old value must be read in full before
// it is released or overwritten.
TEST(VariantChangeType, ConvertsInPlace) {
  for (const Success& c : Successes()) {
    SCOPED_TRACE(Describe(*c.source) + " -> vt " + std::to_string(c.target));
    Var v = c.source;
    ASSERT_EQ(VariantChangeType(v.get(), v.get(), c.flags, c.target), S_OK);
    EXPECT_EQ(Describe(*v), Describe(*c.expected));
  }
}

TEST(VariantChangeType, EmptyStringResultIsNotNull) {
  Var v;
  // A null BSTR also counts as an empty string and has length 0, so the pointer needs a check of
  // its own before the length.
  ASSERT_EQ(VariantChangeType(v.get(), v.get(), 0, VT_BSTR), S_OK);
  ASSERT_NE(v->bstrVal, nullptr);
  EXPECT_EQ(SysStringLen(v->bstrVal), 0u);
}

TEST(VariantChangeType, FailureLeavesBothVariantsUntouched) {
  for (const Failure& c : Failures()) {
    SCOPED_TRACE(Describe(*c.source) + " -> vt " + std::to_string(c.target));
    Var source = c.source;
    const VARIANT sourceBefore = *source;
    Var dest = Str(u"kept");
    const VARIANT destBefore = *dest;
    // A mismatch is recorded without ending the test, so the remaining rows still run.
    EXPECT_EQ(VariantChangeType(dest.get(), source.get(), 0, c.target), c.expected);
    EXPECT_TRUE(SameBytes(*source, sourceBefore));
    EXPECT_TRUE(SameBytes(*dest, destBefore));
    // Equal bytes only show that the pointer is the same. Reading the text also shows that the
    // string behind it was not changed.
    EXPECT_EQ(Describe(*dest), "VT_BSTR \"kept\"");
  }
}

TEST(VariantChangeType, FailureInPlaceLeavesTheVariantUntouched) {
  for (const Failure& c : Failures()) {
    SCOPED_TRACE(Describe(*c.source) + " -> vt " + std::to_string(c.target));
    Var v = c.source;
    const VARIANT before = *v;
    // Taken before the call, to be compared with what the VARIANT describes afterwards, contents
    // behind its pointer included.
    const std::string description = Describe(*v);
    EXPECT_EQ(VariantChangeType(v.get(), v.get(), 0, c.target), c.expected);
    EXPECT_TRUE(SameBytes(*v, before));
    EXPECT_EQ(Describe(*v), description);
  }
}

TEST(VariantChangeType, ReadsThroughAByReferenceVariant) {
  Var referred = Str(u" 12");
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_VARIANT;
  // Borrowed: byRef points at the VARIANT inside referred, which must outlive it and keeps
  // ownership of the string.
  byRef.pvarVal = referred.get();

  Var dest;
  ASSERT_EQ(VariantChangeType(dest.get(), &byRef, 0, VT_I4), S_OK);
  EXPECT_EQ(Describe(*dest), "VT_I4 12");

  // In place, the reference itself is replaced by the number 12. The VARIANT it pointed to must
  // keep its string, leading blank and all.
  ASSERT_EQ(VariantChangeType(&byRef, &byRef, 0, VT_R8), S_OK);
  EXPECT_EQ(Describe(byRef), "VT_R8 12");
  EXPECT_EQ(Describe(*referred), "VT_BSTR \" 12\"");
}

TEST(VariantChangeType, ReadsThroughAByReferenceScalar) {
  LONG value = -7;
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_I4;
  // The reference is to a local variable, so there is nothing for byRef to release.
  byRef.plVal = &value;
  Var dest;
  ASSERT_EQ(VariantChangeType(dest.get(), &byRef, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Describe(*dest), "VT_BSTR \"-7\"");
}

TEST(VariantChangeType, UnknownToDispatchQueriesTheObject) {
  CountingObject object;
  {
    Var v = Unknown(&object);
    // One reference is the object's own and one is held by v.
    ASSERT_EQ(object.references(), 2u);
    ASSERT_EQ(VariantChangeType(v.get(), v.get(), 0, VT_DISPATCH), S_OK);
    EXPECT_EQ(v->vt, VT_DISPATCH);
    // The cast gives the address of the object's IDispatch part, which is the pointer the query
    // has to hand out.
    EXPECT_EQ(v->pdispVal, static_cast<IDispatch*>(&object));
    EXPECT_EQ(object.references(), 2u);  // the query's reference replaced the old one
  }
  // Leaving the block destroys v, which gives its reference back.
  EXPECT_EQ(object.references(), 1u);
}

TEST(VariantChangeType, FailedQueryKeepsTheSourceAndItsReference) {
  CountingObject object(/*answersDispatch=*/false);
  {
    Var v = Unknown(&object);
    const VARIANT before = *v;
    // The object's own error comes through, not the type mismatch that other impossible
    // conversions give.
    EXPECT_EQ(VariantChangeType(v.get(), v.get(), 0, VT_DISPATCH), E_NOINTERFACE);
    EXPECT_TRUE(SameBytes(*v, before));
    // Still two: the failed query added no reference, and the one held by v was not released.
    EXPECT_EQ(object.references(), 2u);
  }
  EXPECT_EQ(object.references(), 1u);
}

// VT_EMPTY has no object to query, yet the change succeeds and gives a null pointer of the
// requested type.
TEST(VariantChangeType, EmptyBecomesANullInterface) {
  for (VARTYPE vt : {VT_DISPATCH, VT_UNKNOWN}) {
    Var v;
    ASSERT_EQ(VariantChangeType(v.get(), v.get(), 0, vt), S_OK);
    EXPECT_EQ(v->vt, vt);
    // pdispVal and punkVal share the same storage in the VARIANT, so this one check serves both
    // types.
    EXPECT_EQ(v->punkVal, nullptr);
  }
}

}  // namespace
