// The argument check every wrapper class runs before a write or a call
// reaches the host: a count rule and, per position, a type rule. A position's
// value is coerced to its type in place, or must already have it (Exactly),
// and may first have to pass a test of the value the script gave (a key must
// be a value at all, a listener name a plain identifier).
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <span>
#include <vector>

#include "engine/cef_string.h"
#include "platform/com/com.h"

// A position the check leaves as the script gave it.
inline constexpr VARTYPE kAnyType = VT_EMPTY;
// A count rule without a largest count.
inline constexpr std::size_t kNoMaximumCount = std::numeric_limits<std::size_t>::max();

// How one position is checked.
struct ArgumentType {
  using ValueTest = bool (*)(const VARIANT& value);

  constexpr ArgumentType() = default;
  // Coerced in place to |coerced_to| (kAnyType: left as it is).
  constexpr ArgumentType(VARTYPE coerced_to) : type(coerced_to) {}
  constexpr ArgumentType(VARTYPE type, bool exact, ValueTest accepts) : type(type), exact(exact), accepts(accepts) {}

  VARTYPE type = kAnyType;
  // The value must have |type| already; it is not coerced.
  bool exact = false;
  // Tests the value as the script gave it, before any coercion; null: none.
  ValueTest accepts = nullptr;
};

// A position that must already be of |type|, and pass |accepts| when given.
constexpr ArgumentType Exactly(VARTYPE type, ArgumentType::ValueTest accepts = nullptr) {
  return ArgumentType(type, true, accepts);
}
// A position coerced to |type| once the value as given has passed |accepts|.
constexpr ArgumentType CoercedIf(VARTYPE type, ArgumentType::ValueTest accepts) {
  return ArgumentType(type, false, accepts);
}

// The rule of one member of a hand-written class: a count from min_count to
// max_count and the types of the first positions (the rest taken as given).
struct ArgumentRule {
  static constexpr std::size_t kTypedPositions = 5;
  std::size_t min_count = 0;
  std::size_t max_count = 0;
  std::array<ArgumentType, kTypedPositions> types{};
};

// True when the count lies in [min_count, max_count] and every present
// position passes its type. Positions before a failing one stay converted;
// positions beyond the list of types are not touched.
bool ArgsMatch(std::vector<VARIANT>& args, std::size_t min_count, std::size_t max_count,
               std::span<const ArgumentType> types);
inline bool ArgsMatch(std::vector<VARIANT>& args, std::size_t min_count, std::size_t max_count,
                      std::initializer_list<ArgumentType> types) {
  return ArgsMatch(args, min_count, max_count, std::span<const ArgumentType>(types.begin(), types.size()));
}
inline bool ArgsMatch(std::vector<VARIANT>& args, const ArgumentRule& rule) {
  return ArgsMatch(args, rule.min_count, rule.max_count, rule.types);
}

// Sets the exception text every refused check gives the script.
void RefuseArguments(CefString& exception);
