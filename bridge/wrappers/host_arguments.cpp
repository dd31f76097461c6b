#include "bridge/wrappers/host_arguments.h"

namespace {

std::size_t Length(const char16_t* text) {
  std::size_t n = 0;
  while (text[n] != u'\0') ++n;
  return n;
}

}  // namespace

VARIANT EmptyVariant() {
  VARIANT v;
  VariantInit(&v);
  return v;
}

VARIANT LongVariant(LONG value) {
  VARIANT v = EmptyVariant();
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT IntVariant(INT value) {
  VARIANT v = EmptyVariant();
  v.vt = VT_INT;
  v.intVal = value;
  return v;
}

VARIANT ULongVariant(ULONG value) {
  VARIANT v = EmptyVariant();
  v.vt = VT_UI4;
  v.ulVal = value;
  return v;
}

VARIANT FloatVariant(float value) {
  VARIANT v = EmptyVariant();
  v.vt = VT_R4;
  v.fltVal = value;
  return v;
}

VARIANT DoubleVariant(double value) {
  VARIANT v = EmptyVariant();
  v.vt = VT_R8;
  v.dblVal = value;
  return v;
}

VARIANT BoolVariant(VARIANT_BOOL value) {
  VARIANT v = EmptyVariant();
  v.vt = VT_BOOL;
  v.boolVal = value;
  return v;
}

ArgumentCopy::ArgumentCopy(const VARIANT& source) : value(EmptyVariant()) {
  VariantCopy(&value, &source);
}

ArgumentCopy::ArgumentCopy(const std::vector<VARIANT>& args, std::size_t position,
                           const VARIANT& fallback)
    : value(EmptyVariant()) {
  VariantCopy(&value, position < args.size() ? &args[position] : &fallback);
}

ArgumentCopy::~ArgumentCopy() { VariantClear(&value); }

StringArgument::StringArgument(const char16_t* literal)
    : owned_(SysAllocStringLen(literal, static_cast<UINT>(Length(literal)))) {
  value_ = owned_;
}

StringArgument::StringArgument(const std::vector<VARIANT>& args, std::size_t position,
                               const char16_t* literal) {
  if (position < args.size()) {
    value_ = args[position].bstrVal;
  } else {
    owned_ = SysAllocStringLen(literal, static_cast<UINT>(Length(literal)));
    value_ = owned_;
  }
}

StringArgument::~StringArgument() { SysFreeString(owned_); }

ScratchString::~ScratchString() { SysFreeString(value_); }

ScratchVariant::ScratchVariant() : value_(EmptyVariant()) {}

ScratchVariant::~ScratchVariant() { VariantClear(&value_); }
