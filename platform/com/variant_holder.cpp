/*
 * Wraps a COM VARIANT in an owning C++ object and builds ready-made VARIANTs on top of it. Each
 * holder owns whatever its value refers to, such as a string or an interface reference, and gives
 * it up through VariantClear or by detaching it. Moves go through Detach and MoveInto, which copy
 * the bytes and reset the source, so that ownership has one holder at a time. The factories mostly
 * pass through Make, which tags an empty holder and lets a small setter fill the matching union
 * member.
 */
#include "platform/com/variant_holder.h"

#include <limits>

#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"

VariantHolder::VariantHolder() { VariantInit(&value_); }

// Delegating first makes value_ a valid empty VARIANT. VariantCopy clears its destination before
// copying, so on raw memory it would try to free garbage.
VariantHolder::VariantHolder(const VARIANT& source) : VariantHolder() { VariantCopy(&value_, &source); }

VariantHolder::VariantHolder(const VariantHolder& other) : VariantHolder(other.value_) {}

VariantHolder& VariantHolder::operator=(const VariantHolder& other) {
  if (this != &other) VariantCopy(&value_, &other.value_);
  return *this;
}

// Takes the bytes without a new string or reference; the source is empty afterwards, so its
// destructor releases nothing.
VariantHolder::VariantHolder(VariantHolder&& other) noexcept : value_(other.Detach()) {}

VariantHolder& VariantHolder::operator=(VariantHolder&& other) noexcept {
  if (this != &other) other.MoveInto(&value_);
  return *this;
}

VariantHolder::~VariantHolder() { VariantClear(&value_); }

VARIANT VariantHolder::Detach() {
  const VARIANT value = value_;
  // VariantInit rather than VariantClear: clearing would free the string or release the object
  // that the returned bytes still refer to.
  VariantInit(&value_);
  return value;
}

void VariantHolder::MoveInto(VARIANT* target) {
  // Detached first: |target| may be what this holder holds a copy of.
  const VARIANT value = Detach();
  VariantClear(target);
  *target = value;
}

namespace make_variant {
namespace {

// The setter runs before Make returns, so the factories' lambdas can capture their parameters by
// reference.
template <typename Setter>
VariantHolder Make(VARTYPE vt, Setter set) {
  VariantHolder holder;
  holder->vt = vt;
  set(*holder);
  return holder;
}

}  // namespace

VariantHolder Empty() { return VariantHolder(); }
VariantHolder Null() {
  return Make(VT_NULL, [](VARIANT&) {});
}
VariantHolder I1(signed char value) {
  return Make(VT_I1, [&](VARIANT& v) { v.cVal = static_cast<CHAR>(value); });
}
VariantHolder UI1(BYTE value) {
  return Make(VT_UI1, [&](VARIANT& v) { v.bVal = value; });
}
VariantHolder I2(SHORT value) {
  return Make(VT_I2, [&](VARIANT& v) { v.iVal = value; });
}
VariantHolder UI2(USHORT value) {
  return Make(VT_UI2, [&](VARIANT& v) { v.uiVal = value; });
}
VariantHolder I4(LONG value) {
  return Make(VT_I4, [&](VARIANT& v) { v.lVal = value; });
}
VariantHolder UI4(ULONG value) {
  return Make(VT_UI4, [&](VARIANT& v) { v.ulVal = value; });
}
VariantHolder I8(LONGLONG value) {
  return Make(VT_I8, [&](VARIANT& v) { v.llVal = value; });
}
VariantHolder UI8(ULONGLONG value) {
  return Make(VT_UI8, [&](VARIANT& v) { v.ullVal = value; });
}
VariantHolder Int(INT value) {
  return Make(VT_INT, [&](VARIANT& v) { v.intVal = value; });
}
VariantHolder UInt(UINT value) {
  return Make(VT_UINT, [&](VARIANT& v) { v.uintVal = value; });
}
VariantHolder R4(float value) {
  return Make(VT_R4, [&](VARIANT& v) { v.fltVal = value; });
}
VariantHolder R8(double value) {
  return Make(VT_R8, [&](VARIANT& v) { v.dblVal = value; });
}
VariantHolder Bool(VARIANT_BOOL value) {
  return Make(VT_BOOL, [&](VARIANT& v) { v.boolVal = value; });
}
VariantHolder Error(SCODE value) {
  return Make(VT_ERROR, [&](VARIANT& v) { v.scode = value; });
}

VariantHolder Str(const WCHAR* text, std::size_t length) {
  if (text == nullptr) return Make(VT_BSTR, [](VARIANT& v) { v.bstrVal = nullptr; });
  // A length beyond UINT counts as a failed copy instead of being cut by the cast: 0x100000005
  // would otherwise become 5.
  BSTR copy = length > std::numeric_limits<UINT>::max() ? nullptr : SysAllocStringLen(text, static_cast<UINT>(length));
  // With length 0, a null copy still goes out as VT_BSTR, because a null BSTR reads as an empty
  // string.
  if (copy == nullptr && length > 0) return Error(E_OUTOFMEMORY);
  return Make(VT_BSTR, [&](VARIANT& v) { v.bstrVal = copy; });
}

VariantHolder Str(std::u16string_view text) { return Str(text.data(), text.size()); }

// The added reference is the one VariantClear releases when the holder ends; the caller keeps its
// own.
VariantHolder Dispatch(IDispatch* object) {
  if (object != nullptr) object->AddRef();
  return Make(VT_DISPATCH, [&](VARIANT& v) { v.pdispVal = object; });
}

VariantHolder Unknown(IUnknown* object) {
  if (object != nullptr) object->AddRef();
  return Make(VT_UNKNOWN, [&](VARIANT& v) { v.punkVal = object; });
}

}  // namespace make_variant
