// ComRef<Interface>: owns one reference to a COM object and releases it when
// it goes. Copies take a reference of their own; a move hands the reference
// over and leaves the source null.
//
//   ComRef<IRibbonUI> ui = ComRef<IRibbonUI>::Adopt(made);  // takes |made|'s reference
//   ComRef<IRibbonUI> kept(borrowed);                       // adds one
//   ComRef<IRibbonControl> control = QueryAs<IRibbonControl>(object);
//   host->get_Item(1, slide.Receive());                     // an out-parameter's
//   *out = kept.Share();                                    // one for a caller
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/com/unknown.h"

template <class Interface>
class ComRef {
 public:
  ComRef() = default;
  ComRef(std::nullptr_t) {}
  // Shares |object|: adds a reference of its own.
  explicit ComRef(Interface* object) : object_(object) {
    if (object_ != nullptr) object_->AddRef();
  }
  // Takes over the reference its caller holds to |object|.
  [[nodiscard]] static ComRef Adopt(Interface* object) {
    ComRef adopted;
    adopted.object_ = object;
    return adopted;
  }

  ComRef(const ComRef& other) : ComRef(other.object_) {}
  ComRef(ComRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  // From a reference to a derived class or interface.
  template <class Derived>
  requires(std::is_convertible_v<Derived*, Interface*> && !std::is_same_v<Derived, Interface>)
      ComRef(const ComRef<Derived>& other)
      : ComRef(other.get()) {}
  template <class Derived>
  requires(std::is_convertible_v<Derived*, Interface*> && !std::is_same_v<Derived, Interface>)
      ComRef(ComRef<Derived>&& other)
  noexcept : object_(other.Detach()) {}
  ComRef& operator=(ComRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComRef() { Reset(); }

  Interface* get() const { return object_; }
  Interface* operator->() const { return object_; }
  Interface& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // Releases the reference held, if any; the ComRef is null afterwards.
  void Reset() {
    if (Interface* held = std::exchange(object_, nullptr)) held->Release();
  }
  // The object with a new reference for a caller (an out-parameter); null
  // when none is held.
  [[nodiscard]] Interface* Share() const {
    if (object_ != nullptr) object_->AddRef();
    return object_;
  }
  // The reference, handed to a caller that releases it from now on; the
  // ComRef is null afterwards.
  [[nodiscard]] Interface* Detach() { return std::exchange(object_, nullptr); }
  // Releases what is held and gives the address an out-parameter writes a
  // new reference to.
  Interface** Receive() {
    Reset();
    return &object_;
  }
  // The object's answer for Other, with its own reference; null when none
  // is held or the object has no such interface.
  template <class Other>
  ComRef<Other> Query() const;

  friend bool operator==(const ComRef& held, const Interface* object) { return held.object_ == object; }

 private:
  Interface* object_ = nullptr;
};

// |object|'s answer for Interface (its kIidOf), with a reference; null when
// |object| is null or refuses.
template <class Interface>
ComRef<Interface> QueryAs(IUnknown* object) {
  if (object == nullptr) return nullptr;
  void* answer = nullptr;
  if (FAILED(object->QueryInterface(kIidOf<Interface>, &answer))) return nullptr;
  return ComRef<Interface>::Adopt(static_cast<Interface*>(answer));
}

template <class Interface>
template <class Other>
ComRef<Other> ComRef<Interface>::Query() const {
  return QueryAs<Other>(object_);
}
