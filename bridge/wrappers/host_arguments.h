// What the generated wrappers hand the host for arguments that need more than
// a read of the checked VARIANT: copies of VARIANT arguments, objects queried
// for a typed interface, and string defaults that must be real BSTRs. Each
// holder frees what it made when the call is over (VARIANTs are held in a
// VariantHolder).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/com/com.h"
#include "platform/com/com_ref.h"
#include "platform/com/variant_holder.h"

// A copy of a VARIANT argument, or of |fallback| when the script omitted the
// position; the host gets it by value or by address.
VariantHolder ArgumentOr(const std::vector<VARIANT>& args, std::size_t position, const VARIANT& fallback);

// The object argument asked for Interface; null when the argument holds no
// object or the object lacks the interface. The answer's reference is
// released when the call is over.
template <class Interface>
class QueriedArgument {
 public:
  explicit QueriedArgument(const VARIANT& source) { Query(source); }
  QueriedArgument(const std::vector<VARIANT>& args, std::size_t position) {
    if (position < args.size()) Query(args[position]);
  }
  QueriedArgument(const QueriedArgument&) = delete;
  QueriedArgument& operator=(const QueriedArgument&) = delete;

  Interface* get() const { return typed_.get(); }

 private:
  // The check coerced the value to VT_DISPATCH or VT_UNKNOWN; both keep the
  // pointer in the same place.
  void Query(const VARIANT& source) { typed_ = QueryAs<Interface>(source.punkVal); }

  ComRef<Interface> typed_;
};

// A string argument: the script's BSTR (lent, not copied) when the position is
// present, otherwise a BSTR made from the literal default and freed afterwards.
class StringArgument {
 public:
  explicit StringArgument(const char16_t* literal);
  StringArgument(const std::vector<VARIANT>& args, std::size_t position, const char16_t* literal);
  StringArgument(const StringArgument&) = delete;
  StringArgument& operator=(const StringArgument&) = delete;

  BSTR get() const { return value_; }

 private:
  BSTR value_ = nullptr;
  BstrHolder owned_;
};

// An out-parameter the host writes that nobody reads; freed afterwards.
class ScratchString {
 public:
  ScratchString() = default;
  ScratchString(const ScratchString&) = delete;
  ScratchString& operator=(const ScratchString&) = delete;
  BSTR* address() { return value_.Receive(); }

 private:
  BstrHolder value_;
};
