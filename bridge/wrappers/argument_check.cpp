#include "bridge/wrappers/argument_check.h"

#include "bridge/wrappers/message_texts.h"
#include "bridge/wrappers/variant_helpers.h"

bool ArgsMatch(std::vector<VARIANT>& args, std::size_t min_count, std::size_t max_count,
               std::initializer_list<VARTYPE> types) {
  if (args.size() < min_count || args.size() > max_count) return false;
  std::size_t position = 0;
  for (VARTYPE type : types) {
    if (position >= args.size()) break;
    if (type != kAnyType && !IsOrCoerceVariant(&args[position], type)) return false;
    ++position;
  }
  return true;
}

void RefuseArguments(CefString& exception) { exception = kArgumentsIncorrectText; }
