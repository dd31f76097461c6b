// Test helpers: VARIANTs made from values, and a readable description of a
// VARIANT's type and value for comparisons ("VT_I4 5", "VT_BSTR \"abc\"").
#pragma once

#include <string>
#include <string_view>

#include "platform/com/com.h"

// Owns one VARIANT; copies are deep (VariantCopy).
class Var {
 public:
  Var() { VariantInit(&v_); }
  Var(const Var& other) : Var() { VariantCopy(&v_, &other.v_); }
  Var& operator=(const Var& other) {
    VariantCopy(&v_, &other.v_);
    return *this;
  }
  ~Var() { VariantClear(&v_); }

  VARIANT* get() { return &v_; }
  const VARIANT& operator*() const { return v_; }
  VARIANT* operator->() { return &v_; }

 private:
  VARIANT v_;
};

Var Empty();
Var Null();
Var I1(signed char value);
Var UI1(BYTE value);
Var I2(SHORT value);
Var UI2(USHORT value);
Var I4(LONG value);
Var UI4(ULONG value);
Var I8(LONGLONG value);
Var UI8(ULONGLONG value);
Var Int(INT value);
Var UInt(UINT value);
Var R4(float value);
Var R8(double value);
Var Bool(bool value);
Var Error(SCODE value);
// A BSTR of exactly these characters (embedded NULs kept).
Var Str(std::u16string_view text);
Var Dispatch(IDispatch* object);  // adds a reference
Var Unknown(IUnknown* object);    // adds a reference

std::string Describe(const VARIANT& v);
std::u16string TextOf(BSTR bstr);
