/*
 * Checks the conversion between script values and VARIANTs in both directions, and how a script
 * object leads back to the host object behind its wrapper. Most tests open a page and run their
 * body on the renderer thread inside a script callback, since V8 values need an entered context.
 * Small helpers assert that a conversion succeeded and hand back VARIANTs that the test must
 * clear. Arrays cross in either direction only when the caller asks for kWithArrays. The wrapper
 * tests follow ownership through the reference count of one host object, which has to outlive the
 * engine.
 */
#include "bridge/wrappers/value_conversion.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "bridge/wrappers/js_api_base.h"
#include "bridge/wrappers/member_table.h"
#include "bridge/wrappers/variant_helpers.h"
#include "bridge/wrappers/wrapper_identity.h"
#include "engine/cef_frame.h"
#include "engine/engine_testing.h"
#include "platform/com/safearray.h"
#include "platform/com/variant_holder.h"
#include "tests/support/counting_dispatch.h"
#include "tests/support/engine_test_support.h"

namespace {

// The named function gives the tests a global onOpen, which converts to its name, unlike an
// anonymous function.
const char kPage[] =
    "<script>"
    "function onOpen() {}"
    "</script>";

// A wrapper of a host object with no members of its own.
class TestWrapper : public ZJSApiBase {
 public:
  explicit TestWrapper(IUnknown* host_object) : ZJSApiBase(host_object) {}
  // There are no members whose arguments could be checked, so everything is accepted.
  bool CheckArgs(const CefString&, std::vector<VARIANT>&, CefString&) override { return true; }
  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override {
    out = table_;
    return out;
  }

 private:
  CefRefPtr<ZJSCefV8Handler> table_ = new ZJSCefV8Handler();
};

// The script object of a new wrapper of |host_object| in the current page.
CefRefPtr<CefV8Value> NewWrapperObject(IUnknown* host_object) {
  // This reference ends with the function. From then on the script object keeps the wrapper alive,
  // until garbage collection takes it; the test of the collected wrapper depends on that.
  CefRefPtr<ZJSApiBase> wrapper = new TestWrapper(host_object);
  CefRefPtr<CefV8Value> object;
  wrapper->CreateObject(object);
  return object;
}

// A plain object whose "InnerJSApiBase" is a copy of |source|'s.
CefRefPtr<CefV8Value> CopyOfToken(const CefRefPtr<CefV8Value>& source) {
  CefRefPtr<CefV8Value> copy = CefV8Value::CreateObject(nullptr);
  // Copies just the number. The copy can name the wrapper but does not keep it alive, which lets a
  // test hold a token longer than its wrapper.
  copy->SetValue("InnerJSApiBase", CefV8Value::CreateInt(source->GetValue("InnerJSApiBase")->GetIntValue()),
                 V8_PROPERTY_ATTRIBUTE_NONE);
  return copy;
}

// Takes the length from the BSTR, so a text with a null character inside is compared whole.
std::u16string BstrText(BSTR bstr) { return std::u16string(bstr, SysStringLen(bstr)); }

// Conversions expected to succeed.
VARIANT Converted(const CefRefPtr<CefV8Value>& value) {
  ConversionOutcome outcome = ConversionOutcome::kConverted;
  // The caller owns what is returned: a string or an interface reference in it has to be released
  // with VariantClear.
  VARIANT v = V8ToVariant(value, outcome);
  EXPECT_EQ(outcome, ConversionOutcome::kConverted);
  return v;
}
VARIANT ConvertedInterface(const CefRefPtr<CefV8Value>& object) {
  ConversionOutcome outcome = ConversionOutcome::kConverted;
  VARIANT v = InterfaceToVariant(object, outcome);
  EXPECT_EQ(outcome, ConversionOutcome::kConverted);
  return v;
}
std::vector<VARIANT> ConvertedArgs(const CefV8ValueList& arguments) {
  std::vector<VARIANT> out;
  EXPECT_EQ(ArgsToVariants(arguments, out), ConversionOutcome::kConverted);
  return out;
}
std::vector<VARIANT> ConvertedValue(const CefRefPtr<CefV8Value>& value, ValueConversion conversion) {
  std::vector<VARIANT> out;
  // A single value still comes back as a list, with that value as its one element.
  EXPECT_EQ(ArgsToVariants(value, conversion, out), ConversionOutcome::kConverted);
  return out;
}

// Runs |work| on the renderer thread inside a script callback of |browser|'s
// page.
void InPageOf(const CefRefPtr<CefBrowser>& browser, const std::function<void()>& work) {
  // The lambda uses the caller's variables by reference, so this relies on RunOn finishing the
  // work before it returns.
  engine_test::RunOn(TID_RENDERER, [&] {
    CefRefPtr<CefV8Context> context = browser->GetMainFrame()->GetV8Context();
    // Inside a lambda an ASSERT leaves the lambda and not the test, so code after InPage still
    // runs when one fails.
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->Enter());
    // The conversions happen inside a script callback, as in the runtime.
    CefRefPtr<CefV8Value> callback = CefV8Value::CreateFunction(
        "runTestCode",
        new engine_test::FunctionHandler([work](const CefV8ValueList&, CefRefPtr<CefV8Value>&, CefString&) {
          // work is captured by value because the function stays reachable from the page's global
          // object after this call has ended.
          work();
          return true;
        }));
    // Each call replaces the function that an earlier call stored under this name.
    context->GetGlobal()->SetValue("runTestCode", callback, V8_PROPERTY_ATTRIBUTE_NONE);
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    EXPECT_TRUE(context->Eval("runTestCode()", result, exception));
    // Balances the Enter above; the code run in between must not leave the context entered or
    // exited on its own.
    context->Exit();
  });
}

class ValueConversionTest : public engine_test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    browser_ = OpenAndLoad(WritePage("index.html", kPage))->browser();
    ASSERT_TRUE(browser_);
  }

  void InPage(const std::function<void()>& work) { InPageOf(browser_, work); }

  // Evaluates in the context entered on this thread, so it can be used only from inside InPage. A
  // script that throws fails the test and names its code.
  static CefRefPtr<CefV8Value> Eval(const std::string& code) {
    CefRefPtr<CefV8Value> value;
    CefRefPtr<CefV8Exception> exception;
    EXPECT_TRUE(CefV8Context::GetCurrentContext()->Eval(code, value, exception)) << code;
    return value;
  }

  CefRefPtr<CefBrowser> browser_;
  // Outlives the engine, which releases the wrappers when it stops.
  CountingDispatch host_object_;
};

TEST_F(ValueConversionTest, ScriptValuesBecomeVariantsByTheFirstMatchingRow) {
  struct Row {
    const char* script;
    VARTYPE vt;
    LONG int_value;
    double real_value;
    std::u16string text;
  };
  // Whole numbers up to 32 bits keep their bits as I4: 2147483648 is 0x80000000 and reads as
  // INT_MIN, and 4294967295 is 0xFFFFFFFF and reads as -1. 4294967296 needs a 33rd bit and becomes
  // R8. Arrays, dates and plain objects are empty here because these are single-value conversions.
  const Row rows[] = {
      {"5", VT_I4, 5, 0, u""},
      {"-7", VT_I4, -7, 0, u""},
      {"2.5", VT_R8, 0, 2.5, u""},
      {"2147483648", VT_I4, INT_MIN, 0, u""},
      {"4294967295", VT_I4, -1, 0, u""},
      {"4294967296", VT_R8, 0, 4294967296.0, u""},
      {"'text'", VT_BSTR, 0, 0, u"text"},
      {"''", VT_BSTR, 0, 0, u""},
      {"'a\\u0000b'", VT_BSTR, 0, 0, std::u16string(u"a\0b", 3)},
      {"true", VT_BOOL, VARIANT_TRUE, 0, u""},
      {"false", VT_BOOL, VARIANT_FALSE, 0, u""},
      {"onOpen", VT_BSTR, 0, 0, u"onOpen"},
      {"(function () {})", VT_EMPTY, 0, 0, u""},
      {"undefined", VT_EMPTY, 0, 0, u""},
      {"null", VT_EMPTY, 0, 0, u""},
      {"[1, 2]", VT_EMPTY, 0, 0, u""},
      {"({a: 1})", VT_EMPTY, 0, 0, u""},
      {"new Date(0)", VT_EMPTY, 0, 0, u""},
      // A number that names no live wrapper is no wrapper.
      {"({InnerJSApiBase: 12345})", VT_EMPTY, 0, 0, u""},
      {"({InnerJSApiBase: 'x'})", VT_EMPTY, 0, 0, u""},
  };
  InPage([&] {
    for (const Row& row : rows) {
      VARIANT v = Converted(Eval(row.script));
      EXPECT_EQ(v.vt, row.vt) << row.script;
      if (v.vt == VT_I4 || v.vt == VT_BOOL) {
        // One column serves both types, since VARIANT_TRUE is -1 and stays -1 when widened to
        // LONG.
        EXPECT_EQ(v.vt == VT_I4 ? v.lVal : v.boolVal, row.int_value) << row.script;
      }
      if (v.vt == VT_R8) {
        EXPECT_EQ(v.dblVal, row.real_value) << row.script;
      }
      if (v.vt == VT_BSTR) {
        EXPECT_EQ(BstrText(v.bstrVal), row.text) << row.script;
      }
      VariantClear(&v);
    }
    // A null reference, as opposed to a script null, is accepted too and gives an empty VARIANT.
    EXPECT_EQ(Converted(nullptr).vt, VT_EMPTY);
  });
}

TEST_F(ValueConversionTest, ObjectWhoseLastOperationThrewGivesTheMessage) {
  InPage([&] {
    CefRefPtr<CefV8Value> object = Eval("({get broken() { throw new Error('boom'); }})");
    // The getter throws, so no value comes back and the exception stays recorded on the object.
    // That record is what changes the conversion below: without it a plain object would become
    // VT_EMPTY.
    EXPECT_FALSE(object->GetValue("broken"));
    ASSERT_TRUE(object->HasException());
    const CefString message = object->GetException()->GetMessage();
    VARIANT v = Converted(object);
    ASSERT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(BstrText(v.bstrVal), message.str());
    // Looks for the thrown text inside the message, because the engine may put words of its own
    // around it.
    EXPECT_NE(message.ToString().find("boom"), std::string::npos);
    VariantClear(&v);
  });
}

TEST_F(ValueConversionTest, ArgumentsAreConvertedInOrder) {
  InPage([&] {
    CefV8ValueList arguments = {Eval("1"), Eval("'two'"), Eval("undefined"), Eval("onOpen")};
    std::vector<VARIANT> variants = ConvertedArgs(arguments);
    ASSERT_EQ(variants.size(), 4u);
    EXPECT_EQ(variants[0].vt, VT_I4);
    EXPECT_EQ(variants[1].vt, VT_BSTR);
    // An undefined argument keeps its place as an empty VARIANT; dropping it would move onOpen to
    // the wrong position.
    EXPECT_EQ(variants[2].vt, VT_EMPTY);
    EXPECT_EQ(BstrText(variants[3].bstrVal), u"onOpen");
    for (VARIANT& v : variants) VariantClear(&v);

    std::vector<VARIANT> one = ConvertedValue(Eval("2.5"), ValueConversion::kSingleValues);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].vt, VT_R8);
    // No arguments give an empty list, not a list with one empty value.
    EXPECT_TRUE(ConvertedArgs(CefV8ValueList()).empty());
  });
}

TEST_F(ValueConversionTest, VariantsBecomeScriptValuesByTheirWholeType) {
  enum class Kind { kNull, kInt, kUInt, kBool };
  struct Row {
    const char* name;
    VARTYPE vt;
    std::uint64_t bits;
    Kind kind;
    double number;  // kInt, kUInt, kDouble; kBool: 1 for true
  };
  // The same bits differ by type: 0xFFFE is -2 as I2 and 65534 as UI2. The 64-bit types keep their
  // low 32 bits, so 0x100000005 gives 5 and 0xFFFFFFFF80000000 gives 2147483648. Any nonzero bool
  // is true, not just VARIANT_TRUE. The remaining types give null even with a usable value, and
  // VT_BYREF is not stripped from I4.
  const Row rows[] = {
      {"empty", VT_EMPTY, 0, Kind::kNull, 0},
      {"null", VT_NULL, 0, Kind::kNull, 0},
      {"I2 -2", VT_I2, 0xFFFE, Kind::kInt, -2},
      {"I4", VT_I4, 0xFFFFFFF9, Kind::kInt, -7},
      {"UI2", VT_UI2, 0xFFFE, Kind::kUInt, 65534},
      {"UI4", VT_UI4, 0xFFFFFFFF, Kind::kUInt, 4294967295.0},
      {"I8 low bits", VT_I8, 0x100000005, Kind::kInt, 5},
      {"UI8 low bits", VT_UI8, 0xFFFFFFFF80000000, Kind::kUInt, 2147483648.0},
      {"bool -1", VT_BOOL, 0xFFFF, Kind::kBool, 1},
      {"bool 1", VT_BOOL, 1, Kind::kBool, 1},
      {"bool 0", VT_BOOL, 0, Kind::kBool, 0},
      {"UI1", VT_UI1, 7, Kind::kNull, 0},
      {"I1", VT_I1, 7, Kind::kNull, 0},
      {"INT", VT_INT, 7, Kind::kNull, 0},
      {"UINT", VT_UINT, 7, Kind::kNull, 0},
      {"CY", VT_CY, 7, Kind::kNull, 0},
      {"DATE", VT_DATE, 0, Kind::kNull, 0},
      {"ERROR", VT_ERROR, 0x80020004, Kind::kNull, 0},
      {"DISPATCH", VT_DISPATCH, 0, Kind::kNull, 0},
      {"UNKNOWN", VT_UNKNOWN, 0, Kind::kNull, 0},
      {"I4 by reference", VT_I4 | VT_BYREF, 0, Kind::kNull, 0},
  };
  InPage([&] {
    for (const Row& row : rows) {
      VARIANT v;
      VariantInit(&v);
      v.vt = row.vt;
      // Fills all 8 bytes of the value at once; a narrower field then reads the low bytes, as the
      // platform is little-endian.
      v.ullVal = row.bits;
      CefRefPtr<CefV8Value> value = VariantToV8(v);
      ASSERT_TRUE(value) << row.name;
      switch (row.kind) {
        case Kind::kNull:
          EXPECT_TRUE(value->IsNull()) << row.name;
          break;
        case Kind::kInt:
          // An ASSERT, since reading the number is pointless once the script type is wrong.
          ASSERT_TRUE(value->IsInt()) << row.name;
          EXPECT_EQ(value->GetIntValue(), row.number) << row.name;
          break;
        case Kind::kUInt:
          ASSERT_TRUE(value->IsUInt()) << row.name;
          EXPECT_EQ(value->GetUIntValue(), row.number) << row.name;
          break;
        case Kind::kBool:
          ASSERT_TRUE(value->IsBool()) << row.name;
          EXPECT_EQ(value->GetBoolValue(), row.number != 0) << row.name;
          break;
      }
    }

    VARIANT real;
    VariantInit(&real);
    real.vt = VT_R4;
    real.fltVal = 0.5f;
    // 0.5 and 2.25 are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(VariantToV8(real)->GetDoubleValue(), 0.5);
    SetVariantDouble(&real, 2.25);
    EXPECT_EQ(VariantToV8(real)->GetDoubleValue(), 2.25);

    VARIANT text;
    VariantInit(&text);
    SetVariantString(&text, u"ab\0cd", 5);
    CefRefPtr<CefV8Value> string = VariantToV8(text);
    ASSERT_TRUE(string->IsString());
    EXPECT_EQ(string->GetStringValue().str(), u"ab");
    VariantClear(&text);
    SetVariantString(&text, static_cast<const WCHAR*>(nullptr));
    EXPECT_EQ(VariantToV8(text)->GetStringValue().str(), u"");
  });
}

// The text of a SAFEARRAY of VARIANT's elements ("I4:1,BSTR:'a',EMPTY"),
// after its lower bound ("1:").
std::string VariantArrayText(SAFEARRAY* elements) {
  LONG lower = 0;
  // Starts below lower, so the loop does not run if the bounds can't be read. An array without
  // elements, such as one from 1 to 0, likewise gives just "1:".
  LONG upper = -1;
  SafeArrayGetLBound(elements, 1, &lower);
  SafeArrayGetUBound(elements, 1, &upper);
  std::string text = std::to_string(lower) + ":";
  for (LONG index = lower; index <= upper; ++index) {
    // A new holder for each round, because SafeArrayGetElement stores a copy that has to be
    // released before the next one.
    VariantHolder element;
    SafeArrayGetElement(elements, &index, element.get());
    if (index > lower) text += ",";
    switch (element->vt) {
      case VT_EMPTY:
        text += "EMPTY";
        break;
      case VT_I4:
        text += "I4:" + std::to_string(element->lVal);
        break;
      case VT_R8:
        // std::to_string writes six decimals, which is why the expected text says 2.500000.
        text += "R8:" + std::to_string(element->dblVal);
        break;
      case VT_BOOL:
        text += "BOOL:" + std::to_string(element->boolVal);
        break;
      case VT_BSTR:
        text += "BSTR:'" + CefString(BstrText(element->bstrVal)).ToString() + "'";
        break;
      case VT_DISPATCH:
        text += "DISPATCH";
        break;
      default:
        text += "VT" + std::to_string(element->vt);
        break;
    }
  }
  return text;
}

TEST_F(ValueConversionTest, ScriptArraysBecomeVariantArraysOnlyWhenTheMemberCarriesArrays) {
  InPage([&] {
    CefRefPtr<CefV8Value> wrapper = NewWrapperObject(&host_object_);
    // Makes the wrapper a global variable, so that the script text of a row can name it.
    CefV8Context::GetCurrentContext()->GetGlobal()->SetValue("wrapper", wrapper, V8_PROPERTY_ATTRIBUTE_NONE);
    struct Row {
      const char* script;
      std::string elements;  // "" when the value is not an array
    };
    // The arrays made for the host start at index 1, hence the "1:" in front. The hole in the
    // second row still counts as an element, so its six positions are kept.
    const Row rows[] = {
        {"[1, 'two', true, 2.5, -0.5]", "1:I4:1,BSTR:'two',BOOL:-1,R8:2.500000,R8:-0.500000"},
        // Elements convert as single values: arrays, plain objects, holes and
        // anonymous functions inside become empty.
        {"[[1, 2], {a: 1}, , undefined, null, function () {}]", "1:EMPTY,EMPTY,EMPTY,EMPTY,EMPTY,EMPTY"},
        {"[onOpen, wrapper]", "1:BSTR:'onOpen',DISPATCH"},
        {"[]", "1:"},
    };
    for (const Row& row : rows) {
      std::vector<VARIANT> single = ConvertedValue(Eval(row.script), ValueConversion::kSingleValues);
      // Without kWithArrays the same script array becomes one empty VARIANT, with no SAFEARRAY to
      // clear.
      EXPECT_EQ(single[0].vt, VT_EMPTY) << row.script;
      std::vector<VARIANT> arrays = ConvertedValue(Eval(row.script), ValueConversion::kWithArrays);
      ASSERT_EQ(arrays.size(), 1u);
      ASSERT_EQ(arrays[0].vt, VT_ARRAY | VT_VARIANT) << row.script;
      EXPECT_EQ(SafeArrayGetDim(arrays[0].parray), 1u);
      EXPECT_EQ(VariantArrayText(arrays[0].parray), row.elements) << row.script;
      VariantClear(&arrays[0]);
    }
    // Everything else converts as a single value.
    std::vector<VARIANT> text = ConvertedValue(Eval("'x'"), ValueConversion::kWithArrays);
    EXPECT_EQ(text[0].vt, VT_BSTR);
    VariantClear(&text[0]);
    // Having a length does not make an object an array.
    EXPECT_EQ(ConvertedValue(Eval("({length: 2})"), ValueConversion::kWithArrays)[0].vt, VT_EMPTY);
    // A page's array length does not size a host allocation past the bound:
    // a longer array is refused, whatever its elements.
    std::vector<VARIANT> longest =
        ConvertedValue(Eval("var a = []; a.length = 1 << 20; a"), ValueConversion::kWithArrays);
    // 1 << 20 is 1048576, the longest array that is still accepted.
    EXPECT_EQ(longest[0].vt, VT_ARRAY | VT_VARIANT);
    VariantClear(&longest[0]);
    // The first is one element past the bound. The last is the greatest length a script array can
    // have, and would read as -1 in a signed 32-bit number.
    for (const char* too_long : {"var b = []; b.length = (1 << 20) + 1; b", "var c = []; c.length = 1e9; c",
                                 "var d = []; d.length = 4294967295; d"}) {
      // Starts with an element in the list, so that the empty list below shows that a refusal also
      // removes what was there before.
      std::vector<VARIANT> refused = {make_variant::I4(1).Detach()};
      EXPECT_EQ(ArgsToVariants(Eval(too_long), ValueConversion::kWithArrays, refused), ConversionOutcome::kRefused)
          << too_long;
      EXPECT_TRUE(refused.empty()) << too_long;
    }
    EXPECT_EQ(ConvertedValue(nullptr, ValueConversion::kWithArrays)[0].vt, VT_EMPTY);
  });
}

// A one-dimensional SAFEARRAY of |vt| from |lower|, with |count| elements
// that |fill| stores.
VARIANT HostArray(VARTYPE vt, LONG lower, ULONG count, const std::function<void(SAFEARRAY*)>& fill) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_ARRAY | vt;
  // The element type given here must agree with the one in variant.vt. The caller owns the array
  // and frees it by clearing the VARIANT.
  variant.parray = SafeArrayCreateVector(vt, lower, count);
  fill(variant.parray);
  return variant;
}

TEST_F(ValueConversionTest, OneDimensionalHostArraysBecomeScriptArraysOnlyWhenTheMemberCarriesArrays) {
  VARIANT variants = HostArray(VT_VARIANT, 0, 5, [](SAFEARRAY* elements) {
    VARIANT* data = nullptr;
    // Locks the array and gives direct access to its elements. Each access needs its
    // SafeArrayUnaccessData, since a locked array can't be destroyed.
    SafeArrayAccessData(elements, reinterpret_cast<void**>(&data));
    data[0].vt = VT_I4;
    data[0].lVal = 5;
    SetVariantString(&data[1], u"a");
    SetVariantBool(&data[2], VARIANT_TRUE);
    data[3].vt = VT_ARRAY | VT_VARIANT;  // an array inside: null
    // The outer array now owns this inner one and frees it when it is cleared.
    data[3].parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    data[4].vt = VT_ERROR;
    SafeArrayUnaccessData(elements);
  });
  VARIANT reals = HostArray(VT_R8, 3, 2, [](SAFEARRAY* elements) {
    double values[] = {1.5, -2};
    for (LONG i = 0; i < 2; ++i) {
      // SafeArrayPutElement counts from the array's own lower bound, so the two values go to 3 and
      // 4.
      LONG index = 3 + i;
      SafeArrayPutElement(elements, &index, &values[i]);
    }
  });
  VARIANT strings = HostArray(VT_BSTR, 1, 2, [](SAFEARRAY* elements) {
    BSTR text = SysAllocString(u"x");
    // Fills the second element of an array that starts at 1. The first stays a null BSTR, which
    // the script sees as "".
    LONG index = 2;
    SafeArrayPutElement(elements, &index, text);
    // SafeArrayPutElement has stored its own copy of the string, so the original is still ours to
    // free.
    SysFreeString(text);
  });
  VARIANT empty = HostArray(VT_I4, 1, 0, [](SAFEARRAY*) {});
  SAFEARRAYBOUND bounds[] = {{2, 0}, {2, 0}};
  VARIANT two_dimensions;
  VariantInit(&two_dimensions);
  two_dimensions.vt = VT_ARRAY | VT_I4;
  two_dimensions.parray = SafeArrayCreate(VT_I4, 2, bounds);
  VARIANT by_reference;
  VariantInit(&by_reference);
  by_reference.vt = VT_ARRAY | VT_BYREF | VT_R8;
  // Borrows the array of reals and owns nothing, so it is left out of the clearing at the end.
  by_reference.pparray = &reals.parray;
  VARIANT no_array;
  VariantInit(&no_array);
  no_array.vt = VT_ARRAY | VT_VARIANT;
  struct Row {
    const char* name;
    // A reference, so the rows share the arrays with the variables above instead of looking like
    // second owners.
    const VARIANT& value;
    const char* with_arrays;  // JSON of what the script gets
  };
  const Row rows[] = {
      {"variants", variants, "[5,\"a\",true,null,null]"},
      {"reals from 3", reals, "[1.5,-2]"},
      {"strings, the first null", strings, "[\"\",\"x\"]"},
      {"no elements", empty, "[]"},
      {"two dimensions", two_dimensions, "null"},
      {"by reference", by_reference, "null"},
      {"no array", no_array, "null"},
  };
  InPage([&] {
    CefRefPtr<CefV8Value> global = CefV8Context::GetCurrentContext()->GetGlobal();
    for (const Row& row : rows) {
      // Without kWithArrays every row gives null, also those whose arrays could be converted.
      EXPECT_TRUE(VariantToV8(row.value, ValueConversion::kSingleValues)->IsNull()) << row.name;
      global->SetValue("seen", VariantToV8(row.value, ValueConversion::kWithArrays), V8_PROPERTY_ATTRIBUTE_NONE);
      // JSON shows the whole array in one comparison; a value that came back as null reads as
      // "null".
      EXPECT_EQ(Eval("JSON.stringify(seen)")->GetStringValue().ToString(), row.with_arrays) << row.name;
    }
    // Single values convert as they always do.
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    number.lVal = 7;
    EXPECT_EQ(VariantToV8(number, ValueConversion::kWithArrays)->GetIntValue(), 7);
  });
  for (VARIANT* v : {&variants, &reals, &strings, &empty, &two_dimensions}) VariantClear(v);
}

TEST_F(ValueConversionTest, WrapperObjectGivesItsHostInterface) {
  InPage([&] {
    CefRefPtr<CefV8Value> object = NewWrapperObject(&host_object_);
    ASSERT_TRUE(object);
    // Taken after the wrapper exists, so the reference held by the wrapper itself is already
    // included.
    const ULONG before = host_object_.references();
    for (auto convert : {&Converted, &ConvertedInterface}) {
      VARIANT v = convert(object);
      EXPECT_EQ(v.vt, VT_DISPATCH);
      EXPECT_EQ(v.pdispVal, &host_object_);
      // The VARIANT carries one reference of its own. Clearing it below brings the count back, so
      // the second converter starts from the same number.
      EXPECT_EQ(host_object_.references(), before + 1);
      VariantClear(&v);
    }
  });
}

TEST_F(ValueConversionTest, WrapperWithoutHostObjectGivesNullDispatch) {
  InPage([&] {
    VARIANT v = Converted(NewWrapperObject(nullptr));
    // The object is still recognised as a wrapper: it gives a null VT_DISPATCH, where a plain
    // object would give VT_EMPTY.
    EXPECT_EQ(v.vt, VT_DISPATCH);
    EXPECT_EQ(v.pdispVal, nullptr);
  });
}

TEST_F(ValueConversionTest, TokenOfACollectedWrapperNamesNoWrapper) {
  // Declared outside both callbacks, so that the copied token is still there after the wrapper has
  // been collected.
  CefRefPtr<CefV8Value> copy;
  InPage([&] {
    CefRefPtr<CefV8Value> object = NewWrapperObject(&host_object_);
    copy = CopyOfToken(object);
    // While the wrapper lives, the number alone is enough to find it, even on another object.
    VARIANT alive = Converted(copy);
    EXPECT_EQ(alive.vt, VT_DISPATCH);
    VariantClear(&alive);
  });
  // Runs after the callback has returned, when its local handle no longer holds the wrapper's
  // script object.
  engine_test::RunOn(TID_RENDERER, [] { CefEngineTestCollectGarbage(); });
  EXPECT_EQ(host_object_.references(), 1u);  // the wrapper has gone
  InPage([&] {
    EXPECT_EQ(Converted(copy).vt, VT_EMPTY);
    EXPECT_EQ(ConvertedInterface(copy).vt, VT_EMPTY);
    // Released here because V8 values belong to the renderer thread.
    copy = nullptr;
  });
}

TEST_F(ValueConversionTest, TokenOfAnotherPageNamesNoWrapper) {
  CefRefPtr<CefBrowser> other = OpenAndLoad(WritePage("other.html", kPage))->browser();
  ASSERT_TRUE(other);
  // Kept next to the copy so that the wrapper stays alive. The empty result in the other page then
  // comes from the page, not from a collected wrapper.
  CefRefPtr<CefV8Value> object;
  CefRefPtr<CefV8Value> copy;
  InPage([&] {
    object = NewWrapperObject(&host_object_);
    copy = CopyOfToken(object);
  });
  InPageOf(other, [&] { EXPECT_EQ(Converted(copy).vt, VT_EMPTY); });
  // Drops both handles on the renderer thread, where they were made, before the test's own thread
  // destroys the variables.
  engine_test::RunOn(TID_RENDERER, [&] {
    object = nullptr;
    copy = nullptr;
  });
}

TEST(IsInterfaceVariant, LooksThroughAReferredVariant) {
  VARIANT dispatch;
  VariantInit(&dispatch);
  // No interface pointer is set in any of these VARIANTs, so the answer has to come from their
  // types.
  dispatch.vt = VT_DISPATCH;
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  auto refer_to = [](VARIANT* target) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | VT_VARIANT;
    // Stores the address and makes no copy, so the target must outlive the row that refers to it.
    v.pvarVal = target;
    return v;
  };
  struct Row {
    const char* name;
    VARIANT value;
    bool expected;
  };
  VARIANT unknown = dispatch;
  unknown.vt = VT_UNKNOWN;
  VARIANT dispatch_by_reference = dispatch;
  dispatch_by_reference.vt = VT_DISPATCH | VT_BYREF;
  // VT_BYREF makes no difference to a dispatch type. A referred VARIANT is judged by its target,
  // so the same outer type gives true for dispatch and false for I4, and a null target gives false
  // instead of being followed.
  const Row rows[] = {
      {"dispatch", dispatch, true},
      {"unknown", unknown, true},
      {"dispatch by reference", dispatch_by_reference, true},
      {"variant referring to dispatch", refer_to(&dispatch), true},
      {"variant referring to I4", refer_to(&number), false},
      {"variant referring to nothing", refer_to(nullptr), false},
      {"I4", number, false},
  };
  for (const Row& row : rows) EXPECT_EQ(IsInterfaceVariant(row.value), row.expected) << row.name;
}

}  // namespace
