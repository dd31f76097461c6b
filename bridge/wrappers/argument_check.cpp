/*
 * Checks the count first, then tests and converts the values in place from the first position on,
 * and stops at the first one refused.
 */
#include "bridge/wrappers/argument_check.h"

#include "bridge/wrappers/message_texts.h"
#include "bridge/wrappers/variant_helpers.h"

namespace {

bool Passes(VARIANT& value, const ArgumentType& rule) {
  // The test comes before the coercion, which could turn an unwanted value, such as a number, into
  // one that passes.
  if (rule.accepts != nullptr && !rule.accepts(value)) return false;
  if (rule.type == kAnyType) return true;
  if (rule.exact) return value.vt == rule.type;
  return IsOrCoerceVariant(&value, rule.type);
}

}  // namespace

bool ArgsMatch(std::vector<VARIANT>& args, std::size_t min_count, std::size_t max_count,
               std::span<const ArgumentType> types) {
  if (args.size() < min_count || args.size() > max_count) return false;
  for (std::size_t position = 0; position < types.size() && position < args.size(); ++position) {
    if (!Passes(args[position], types[position])) return false;
  }
  return true;
}

void RefuseArguments(CefString& exception) { exception = kArgumentsIncorrectText; }
