// The wrap-factory shapes. A factory turns a host interface pointer that a
// member returned into the script value of a new wrapper object (or script
// null). Each class's factories are explicit specialisations, generated per
// family; a class without a given factory simply has no specialisation.
//
//   WrapObject<T>            makes the T wrapper and its script object
//   WrapFactory<T>           what member tables store: WrapObject<T> unchanged
//   QueryAndWrap<T>          WrapObject<T> only when the object answers T's
//                            interface, else null
//   QueryAndWrap<A, B>       the first of A and B whose interface the object
//                            answers, else null; WrapFactory<A, B> stores it
//   CrossWrapFactory<T>      one model's adapter to the other model's WrapFactory<T>
#pragma once

#include "bridge/member_table.h"
#include "engine/cef_v8.h"
#include "platform/com/com.h"

template <class T>
void WrapObject(CefRefPtr<CefV8Value>& out, IUnknown* host);
template <class... Classes>
void WrapFactory(CefRefPtr<CefV8Value>& out, IUnknown* host);
template <class... Classes>
void QueryAndWrap(CefRefPtr<CefV8Value>& out, IUnknown* host);
template <class T>
void CrossWrapFactory(CefRefPtr<CefV8Value>& out, IUnknown* host);

// Bodies the generated specialisations share.
namespace wrap_factory_detail {

// A new T holding host (its constructor takes a reference); the script object
// keeps the wrapper alive once the local reference is dropped.
template <class T>
void MakeWrapper(CefRefPtr<CefV8Value>& out, IUnknown* host) {
  if (host == nullptr) {
    out = CefV8Value::CreateNull();
    return;
  }
  CefRefPtr<T> wrapper = new T(host);
  wrapper->CreateObject(out);
}

// When host answers T's interface, WrapObject<T> with host itself (not the
// answer: the wrapper queries again at every call) and true; the answer's
// reference is released after the wrapping.
template <class T>
bool WrapIfAnswers(CefRefPtr<CefV8Value>& out, IUnknown* host) {
  if (host == nullptr) return false;
  void* answer = nullptr;
  if (FAILED(host->QueryInterface(T::Interface::kIID, &answer)) || answer == nullptr) return false;
  WrapObject<T>(out, host);
  static_cast<IUnknown*>(answer)->Release();
  return true;
}

}  // namespace wrap_factory_detail
