// The wrap-factory shapes. A factory turns a host interface pointer that a
// member returned into the script value of a new wrapper object (or script
// null). The bodies are in wrap_factory_definitions.h; each generated family
// instantiates the factories its classes have, one line each, so a class
// without a given factory simply has no such function.
//
//   WrapObject<T>            makes the T wrapper and its script object
//   WrapFactory<T>           what member tables store: WrapObject<T> unchanged
//   QueryAndWrap<T>          WrapObject<T> only when the object answers T's
//                            interface, else null
//   QueryAndWrap<A, B>       the first of A and B whose interface the object
//                            answers, else null; WrapFactory<A, B> stores it
//   CrossWrapFactory<T>      one model's adapter to the other model's WrapFactory<T>
#pragma once

#include "bridge/wrappers/member_table.h"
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
