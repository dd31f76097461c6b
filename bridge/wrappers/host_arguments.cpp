#include "bridge/wrappers/host_arguments.h"

namespace {

std::size_t Length(const char16_t* text) {
  std::size_t n = 0;
  while (text[n] != u'\0') ++n;
  return n;
}

}  // namespace

VariantHolder ArgumentOr(const std::vector<VARIANT>& args, std::size_t position, const VARIANT& fallback) {
  return VariantHolder(position < args.size() ? args[position] : fallback);
}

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
