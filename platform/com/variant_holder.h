// VariantHolder: one VARIANT that starts empty and clears what it holds when
// it goes. Copies are deep (VariantCopy); a move hands the value over and
// leaves the source empty.
//
// make_variant: VARIANTs of one type and value, made by value as holders
// (make_variant::I4(5), make_variant::Str(u"text")).
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/com/variant.h"

class VariantHolder {
 public:
  VariantHolder();
  // A deep copy of |source|.
  explicit VariantHolder(const VARIANT& source);
  VariantHolder(const VariantHolder& other);
  VariantHolder& operator=(const VariantHolder& other);
  VariantHolder(VariantHolder&& other) noexcept;
  VariantHolder& operator=(VariantHolder&& other) noexcept;
  ~VariantHolder();

  VARIANT* get() { return &value_; }
  const VARIANT* get() const { return &value_; }
  VARIANT& operator*() { return value_; }
  const VARIANT& operator*() const { return value_; }
  VARIANT* operator->() { return &value_; }
  const VARIANT* operator->() const { return &value_; }

  // The value for a caller that owns it from now on; the holder is left
  // empty.
  VARIANT Detach();
  // Clears |target| and gives it this value; the holder is left empty.
  void MoveInto(VARIANT* target);

 private:
  VARIANT value_;
};

namespace make_variant {

VariantHolder Empty();
VariantHolder Null();
VariantHolder I1(signed char value);
VariantHolder UI1(BYTE value);
VariantHolder I2(SHORT value);
VariantHolder UI2(USHORT value);
VariantHolder I4(LONG value);
VariantHolder UI4(ULONG value);
VariantHolder I8(LONGLONG value);
VariantHolder UI8(ULONGLONG value);
VariantHolder Int(INT value);
VariantHolder UInt(UINT value);
VariantHolder R4(float value);
VariantHolder R8(double value);
// VT_BOOL holding |value| unchanged: pass VARIANT_TRUE or VARIANT_FALSE (a
// C++ bool would be 1 for true).
VariantHolder Bool(VARIANT_BOOL value);
VariantHolder Bool(bool value) = delete;
VariantHolder Error(SCODE value);
// VT_BSTR holding a copy of |length| units at |text| (embedded nulls kept);
// a null |text| gives VT_BSTR with a null string. When the copy cannot be
// made for a non-empty text, VT_ERROR with E_OUTOFMEMORY.
VariantHolder Str(const WCHAR* text, std::size_t length);
VariantHolder Str(std::u16string_view text);
// VT_DISPATCH / VT_UNKNOWN holding |object| with a reference of its own
// (null allowed).
VariantHolder Dispatch(IDispatch* object);
VariantHolder Unknown(IUnknown* object);

}  // namespace make_variant
