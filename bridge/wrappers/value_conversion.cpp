#include "bridge/wrappers/value_conversion.h"

#include <climits>
#include <cstdint>
#include <string>

#include "bridge/wrappers/js_api_base.h"
#include "bridge/wrappers/message_texts.h"
#include "bridge/wrappers/wrapper_identity.h"
#include "engine/engine_script_control.h"
#include "platform/com/dispatch.h"
#include "platform/com/safearray.h"
#include "platform/com/variant_holder.h"

namespace {

VariantHolder StringVariant(const CefString& text) { return make_variant::Str(text.c_str(), text.length()); }

// A script array as a SAFEARRAY of VARIANT indexed from 1. An array longer
// than kLargestScriptArray is refused: a page's `a.length = 1e9` would
// otherwise make the host allocate and fill gigabytes.
VariantHolder ScriptArrayToVariant(const CefRefPtr<CefV8Value>& array, ConversionOutcome& outcome) {
  VariantHolder variant;
  // Lengths from 2^31 on read as negative numbers.
  const int length = array->GetArrayLength();
  if (length < 0 || length > kLargestScriptArray) {
    outcome = ConversionOutcome::kRefused;
    return variant;
  }
  SAFEARRAY* elements = SafeArrayCreateVector(VT_VARIANT, 1, static_cast<ULONG>(length));
  if (elements == nullptr) return variant;
  VARIANT* data = nullptr;
  SafeArrayAccessData(elements, reinterpret_cast<void**>(&data));
  // The elements start as VT_EMPTY and take over what each conversion made.
  // An element's getter that throws ends the conversion there.
  const bool rethrow = array->WillRethrowExceptions();
  array->SetRethrowExceptions(true);
  for (int i = 0; i < length && outcome == ConversionOutcome::kConverted; ++i) {
    CefRefPtr<CefV8Value> element = array->GetValue(i);
    if (array->HasException() || CefEngineScriptStopping()) {
      outcome = ConversionOutcome::kScriptThrew;
      break;
    }
    data[i] = V8ToVariant(element, outcome);
  }
  array->SetRethrowExceptions(rethrow);
  SafeArrayUnaccessData(elements);
  variant->vt = VT_ARRAY | VT_VARIANT;
  variant->parray = elements;
  if (outcome != ConversionOutcome::kConverted) variant = VariantHolder();
  return variant;
}

// One element of a one-dimensional array as a VARIANT of the array's element
// type; VT_EMPTY when it cannot be read.
VariantHolder ArrayElement(SAFEARRAY* elements, VARTYPE element_type, LONG index) {
  VariantHolder element;
  if (element_type == VT_VARIANT) {
    if (FAILED(SafeArrayGetElement(elements, &index, element.get()))) VariantInit(element.get());
    return element;
  }
  // Every other element type fits the eight bytes where a VARIANT keeps its
  // value (checked by the caller).
  if (SUCCEEDED(SafeArrayGetElement(elements, &index, &element->llVal))) element->vt = element_type;
  return element;
}

// A one-dimensional host array as a script array; null for any other.
CefRefPtr<CefV8Value> HostArrayToV8(SAFEARRAY* elements) {
  VARTYPE element_type = VT_EMPTY;
  LONG lower = 0;
  LONG upper = 0;
  if (SafeArrayGetDim(elements) != 1 || FAILED(SafeArrayGetVartype(elements, &element_type)) ||
      (element_type != VT_VARIANT && SafeArrayGetElemsize(elements) > sizeof(LONGLONG)) ||
      FAILED(SafeArrayGetLBound(elements, 1, &lower)) || FAILED(SafeArrayGetUBound(elements, 1, &upper))) {
    return CefV8Value::CreateNull();
  }
  const std::int64_t count = static_cast<std::int64_t>(upper) - lower + 1;
  if (count > INT_MAX) return CefV8Value::CreateNull();
  CefRefPtr<CefV8Value> array = CefV8Value::CreateArray(static_cast<int>(count));
  if (!array) return CefV8Value::CreateNull();
  for (int offset = 0; offset < count; ++offset) {
    array->SetValue(offset, VariantToV8(*ArrayElement(elements, element_type, lower + offset)));
  }
  return array;
}

}  // namespace

bool ConvertedForHost(ConversionOutcome outcome, CefString& exception) {
  if (outcome == ConversionOutcome::kRefused) exception = kArgumentsIncorrectText;
  return outcome == ConversionOutcome::kConverted;
}

VARIANT V8ToVariant(const CefRefPtr<CefV8Value>& value, ConversionOutcome& outcome) {
  if (!value || outcome != ConversionOutcome::kConverted) return make_variant::Empty().Detach();
  if (value->IsString()) return StringVariant(value->GetStringValue()).Detach();
  if (value->IsBool()) return make_variant::Bool(value->GetBoolValue() ? VARIANT_TRUE : VARIANT_FALSE).Detach();
  // The same 32 bits: 2^31 and above arrive as negative numbers.
  if (value->IsUInt()) return make_variant::I4(static_cast<LONG>(value->GetUIntValue())).Detach();
  if (value->IsInt()) return make_variant::I4(value->GetIntValue()).Detach();
  if (value->IsDouble()) return make_variant::R8(value->GetDoubleValue()).Detach();
  if (!value->IsObject()) return make_variant::Empty().Detach();
  CefString function_name = value->IsFunction() ? value->GetFunctionName() : CefString();
  // A named callback: the host side runs it in the page by its name.
  if (!function_name.empty()) return StringVariant(function_name).Detach();
  if (value->HasException()) {
    CefRefPtr<CefV8Exception> exception = value->GetException();
    return StringVariant(exception ? exception->GetMessage() : CefString()).Detach();
  }
  // A wrapper's object gives its interface, any other object nothing.
  return InterfaceToVariant(value, outcome);
}

namespace {

// Gives |out| the conversion's VARIANTs, or clears them when it failed.
ConversionOutcome Finish(ConversionOutcome outcome, std::vector<VARIANT>& converted, std::vector<VARIANT>& out) {
  if (outcome != ConversionOutcome::kConverted) {
    for (VARIANT& v : converted) VariantClear(&v);
    converted.clear();
  }
  out = std::move(converted);
  return outcome;
}

}  // namespace

ConversionOutcome ArgsToVariants(const CefV8ValueList& arguments, std::vector<VARIANT>& out) {
  ConversionOutcome outcome = ConversionOutcome::kConverted;
  std::vector<VARIANT> variants;
  variants.reserve(arguments.size());
  for (const CefRefPtr<CefV8Value>& argument : arguments) {
    variants.push_back(V8ToVariant(argument, outcome));
    if (outcome != ConversionOutcome::kConverted) break;
  }
  return Finish(outcome, variants, out);
}

ConversionOutcome ArgsToVariants(const CefRefPtr<CefV8Value>& value, ValueConversion conversion,
                                 std::vector<VARIANT>& out) {
  ConversionOutcome outcome = ConversionOutcome::kConverted;
  std::vector<VARIANT> variants;
  if (conversion == ValueConversion::kWithArrays && value && value->IsArray()) {
    variants.push_back(ScriptArrayToVariant(value, outcome).Detach());
  } else {
    variants.push_back(V8ToVariant(value, outcome));
  }
  return Finish(outcome, variants, out);
}

VARIANT InterfaceToVariant(const CefRefPtr<CefV8Value>& object, ConversionOutcome& outcome) {
  // The token is looked up among the live wrappers of the calling page; a
  // number is never taken for an address.
  CefRefPtr<ZJSApiBase> wrapper = WrapperOfObject(object, outcome);
  if (!wrapper) return make_variant::Empty().Detach();
  // Object-model interfaces are dual: the held interface serves as the
  // IDispatch, also when the wrapper knows it only as IUnknown.
  return make_variant::Dispatch(static_cast<IDispatch*>(wrapper->GetInterface())).Detach();
}

CefRefPtr<CefV8Value> VariantToV8(const VARIANT& variant) {
  switch (variant.vt) {
    case VT_I2:
      return CefV8Value::CreateInt(variant.iVal);
    case VT_I4:
      return CefV8Value::CreateInt(variant.lVal);
    case VT_R4:
      return CefV8Value::CreateDouble(variant.fltVal);
    case VT_R8:
      return CefV8Value::CreateDouble(variant.dblVal);
    case VT_BSTR: {
      // Read up to the first null character.
      const WCHAR* text = variant.bstrVal;
      return CefV8Value::CreateString(CefString(text, text ? std::char_traits<WCHAR>::length(text) : 0));
    }
    case VT_BOOL:
      return CefV8Value::CreateBool(variant.boolVal != 0);
    case VT_UI2:
      return CefV8Value::CreateUInt(variant.uiVal);
    case VT_UI4:
      return CefV8Value::CreateUInt(variant.ulVal);
    case VT_I8:
      return CefV8Value::CreateInt(static_cast<int32>(static_cast<uint32>(variant.llVal)));
    case VT_UI8:
      return CefV8Value::CreateUInt(static_cast<uint32>(variant.ullVal));
    default:
      return CefV8Value::CreateNull();
  }
}

CefRefPtr<CefV8Value> VariantToV8(const VARIANT& variant, ValueConversion conversion) {
  if (conversion == ValueConversion::kWithArrays && (variant.vt & (VT_ARRAY | VT_BYREF)) == VT_ARRAY) {
    return HostArrayToV8(variant.parray);
  }
  return VariantToV8(variant);
}

bool IsInterfaceVariant(const VARIANT& variant) {
  const VARIANT* looked_at = &variant;
  if (variant.vt == (VT_BYREF | VT_VARIANT)) {
    looked_at = variant.pvarVal;
    if (!looked_at) return false;
  }
  const VARTYPE base = looked_at->vt & VT_TYPEMASK;
  return base == VT_DISPATCH || base == VT_UNKNOWN;
}
