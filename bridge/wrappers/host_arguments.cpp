/*
 * Supplies a call's argument when the script gave it and the default otherwise, choosing by
 * whether the position lies within args.
 */
#include "bridge/wrappers/host_arguments.h"

VariantHolder ArgumentOr(const std::vector<VARIANT>& args, std::size_t position, const VARIANT& fallback) {
  return VariantHolder(position < args.size() ? args[position] : fallback);
}

StringArgument::StringArgument(const char16_t* literal) : owned_(BstrHolder::Adopt(SysAllocString(literal))) {
  value_ = owned_.get();
}

StringArgument::StringArgument(const std::vector<VARIANT>& args, std::size_t position, const char16_t* literal) {
  if (position < args.size()) {
    // Read without a look at vt: the value must already be a BSTR, and args must outlive this
    // object.
    value_ = args[position].bstrVal;
  } else {
    owned_ = BstrHolder::Adopt(SysAllocString(literal));
    value_ = owned_.get();
  }
}
