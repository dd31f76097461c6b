// base::Callback<R(Args...)>: a copyable handle to a bound function, made by
// base::Bind. Copies share the bound state. base::Closure takes no arguments.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace base {

template <typename Signature>
class Callback;

template <typename R, typename... Args>
class Callback<R(Args...)> {
 public:
  using RunType = R(Args...);

  Callback() = default;
  explicit Callback(std::function<R(Args...)> function)
      : function_(std::make_shared<const std::function<R(Args...)>>(std::move(function))) {}

  // Runs the bound function; the callback must not be null.
  R Run(Args... args) const { return (*function_)(std::forward<Args>(args)...); }

  bool is_null() const { return !function_; }
  void Reset() { function_.reset(); }
  // True when both are copies of one bound callback (or both null).
  bool Equals(const Callback& other) const { return function_ == other.function_; }

 private:
  std::shared_ptr<const std::function<R(Args...)>> function_;
};

using Closure = Callback<void()>;

}  // namespace base
