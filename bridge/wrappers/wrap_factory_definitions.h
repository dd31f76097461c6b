// The bodies of the wrap-factory templates declared in wrap_factories.h. Only
// the generated factory families include this header: they see every wrapper
// class and instantiate each factory a class has explicitly.
#pragma once

#include "bridge/wrappers/wrap_factories.h"
#include "platform/com/com_ref.h"

namespace wrap_factory_detail {

// When host answers T's interface, WrapObject<T> with host itself (not the
// answer: the wrapper queries again at every call) and true; the answer's
// reference is released after the wrapping.
template <class T>
bool WrapIfAnswers(CefRefPtr<CefV8Value>& out, IUnknown* host) {
  const ComRef<typename T::Interface> answer = QueryAs<typename T::Interface>(host);
  if (!answer) return false;
  WrapObject<T>(out, host);
  return true;
}

}  // namespace wrap_factory_detail

// A new T holding host (its constructor takes a reference); the script object
// keeps the wrapper alive once the local reference is dropped.
template <class T>
void WrapObject(CefRefPtr<CefV8Value>& out, IUnknown* host) {
  if (host == nullptr) {
    out = CefV8Value::CreateNull();
    return;
  }
  CefRefPtr<T> wrapper = new T(host);
  wrapper->CreateObject(out);
}

// The first class, in order, whose interface host answers; null if none.
template <class... Classes>
void QueryAndWrap(CefRefPtr<CefV8Value>& out, IUnknown* host) {
  if (!(wrap_factory_detail::WrapIfAnswers<Classes>(out, host) || ...)) {
    out = CefV8Value::CreateNull();
  }
}

template <class... Classes>
void WrapFactory(CefRefPtr<CefV8Value>& out, IUnknown* host) {
  if constexpr (sizeof...(Classes) == 1) {
    WrapObject<Classes...>(out, host);
  } else {
    QueryAndWrap<Classes...>(out, host);
  }
}

template <class T>
void CrossWrapFactory(CefRefPtr<CefV8Value>& out, IUnknown* host) {
  WrapFactory<T>(out, host);
}
