// base::Bind: binds a function or a member function to leading arguments and
// gives a base::Callback over the remaining ones.
//
//   base::Closure c = base::Bind(&Session::CloseAll, session, true);
//   base::Callback<void(int)> d = base::Bind(&Report, std::string("x"));
//
// Bound arguments are copied into the callback. A member function's receiver
// that is a raw pointer to a reference-counted object (AddRef/Release) is held
// by a reference for the life of the callback; base::Unretained(p) binds a
// receiver or pointer without a reference, base::ConstRef(x) binds a reference
// to x (which must outlive the callback).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/base/callback.h"
#include "engine/cef_ref_ptr.h"

namespace base {

template <typename T>
class UnretainedWrapper {
 public:
  explicit UnretainedWrapper(T* p) : p_(p) {}
  T* get() const { return p_; }

 private:
  T* p_;
};

template <typename T>
class ConstRefWrapper {
 public:
  explicit ConstRefWrapper(const T& r) : p_(&r) {}
  const T& get() const { return *p_; }

 private:
  const T* p_;
};

template <typename T>
UnretainedWrapper<T> Unretained(T* p) {
  return UnretainedWrapper<T>(p);
}
template <typename T>
ConstRefWrapper<T> ConstRef(const T& r) {
  return ConstRefWrapper<T>(r);
}

namespace bind_internal {

template <typename... T>
struct TypeList {};

// Drops the first N types of a list.
template <std::size_t N, typename List>
struct DropTypes {
  using Type = List;
};
template <std::size_t N, typename Head, typename... Tail>
requires(N > 0) struct DropTypes<N, TypeList<Head, Tail...>> {
  using Type = typename DropTypes<N - 1, TypeList<Tail...>>::Type;
};

// Signature of a bindable function: return type and parameter list; for a
// member function the receiver counts as the first parameter.
template <typename F>
struct FunctionTraits;
template <typename R, typename... P>
struct FunctionTraits<R (*)(P...)> {
  using Return = R;
  using Params = TypeList<P...>;
  static constexpr bool kIsMethod = false;
};
template <typename R, typename C, typename... P>
struct FunctionTraits<R (C::*)(P...)> {
  using Return = R;
  using Params = TypeList<C*, P...>;
  static constexpr bool kIsMethod = true;
};
template <typename R, typename C, typename... P>
struct FunctionTraits<R (C::*)(P...) const> {
  using Return = R;
  using Params = TypeList<const C*, P...>;
  static constexpr bool kIsMethod = true;
};

template <typename T>
concept RefCounted = requires(T* p) {
  p->AddRef();
  p->Release();
};

// How a bound argument is stored: a decayed copy; a method's receiver that
// is a raw pointer to a reference-counted object is held by a reference.
template <typename T>
struct ReceiverStorage {
  using Type = T;
};
template <RefCounted T>
struct ReceiverStorage<T*> {
  using Type = CefRefPtr<T>;
};

// What a stored argument passes to the function.
template <typename T>
T& Unwrap(T& value) {
  return value;
}
template <typename T>
T* Unwrap(UnretainedWrapper<T>& value) {
  return value.get();
}
template <typename T>
const T& Unwrap(ConstRefWrapper<T>& value) {
  return value.get();
}
template <typename T>
T* Unwrap(CefRefPtr<T>& value) {
  return value.get();
}

template <typename R, typename F, typename Stored, typename Unbound>
struct Binder;

template <typename R, typename F, typename... Stored, typename... Unbound>
struct Binder<R, F, std::tuple<Stored...>, TypeList<Unbound...>> {
  using CallbackType = Callback<R(Unbound...)>;

  template <typename... Bound>
  static CallbackType Make(F function, Bound&&... bound) {
    auto state = std::make_shared<std::tuple<Stored...>>(std::forward<Bound>(bound)...);
    return CallbackType(std::function<R(Unbound...)>([function, state](Unbound... args) -> R {
      return std::apply(
          [&](auto&... stored) -> R {
            return std::invoke(function, Unwrap(stored)..., std::forward<Unbound>(args)...);
          },
          *state);
    }));
  }
};

template <typename F, typename... Bound>
struct BindTraits {
  using Traits = FunctionTraits<F>;
  using Unbound = typename DropTypes<sizeof...(Bound), typename Traits::Params>::Type;

  template <std::size_t I, typename T>
  using StoredAt =
      std::conditional_t<Traits::kIsMethod && I == 0, typename ReceiverStorage<std::decay_t<T>>::Type, std::decay_t<T>>;

  template <typename Seq>
  struct StoredTuple;
  template <std::size_t... I>
  struct StoredTuple<std::index_sequence<I...>> {
    using Type = std::tuple<StoredAt<I, std::tuple_element_t<I, std::tuple<Bound...>>>...>;
  };

  using Stored = typename StoredTuple<std::index_sequence_for<Bound...>>::Type;
  using BinderType = Binder<typename Traits::Return, F, Stored, Unbound>;
};

}  // namespace bind_internal

template <typename F, typename... Bound>
typename bind_internal::BindTraits<F, Bound&&...>::BinderType::CallbackType Bind(F function, Bound&&... bound) {
  using Traits = bind_internal::BindTraits<F, Bound&&...>;
  return Traits::BinderType::Make(function, std::forward<Bound>(bound)...);
}

}  // namespace base
