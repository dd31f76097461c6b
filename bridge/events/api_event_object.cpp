#include "bridge/events/api_event_object.h"

#include <string>

#include "bridge/browsers/browser_registry.h"
#include "bridge/events/api_event.h"
#include "bridge/events/event_arg_tokens.h"
#include "bridge/service/js_api_service.h"
#include "bridge/service/script_identifier.h"
#include "bridge/wrappers/argument_check.h"
#include "bridge/wrappers/variant_helpers.h"
#include "bridge/wrappers/wrap_factories.h"
#include "bridge/wrappers/wrapper_identity.h"

// The wrapper classes whose factories these members store (made by the
// presentation family).
class ZjPresPresentation;
class ZjPresDocumentWindow;

namespace {

std::u16string StringOf(const VARIANT& text) {
  return text.bstrVal ? std::u16string(text.bstrVal, SysStringLen(text.bstrVal)) : std::u16string();
}

// A listener Add takes: a plain identifier, since the name becomes the start
// of a script text. (The position must already be a string: a function's
// name or a name.)
bool IsListenerName(const VARIANT& listener) {
  return listener.vt == VT_BSTR && IsPlainScriptIdentifier(StringOf(listener));
}

// The wrap factory of an argument kind; null for a kind that names none.
WrapFactoryFn EventArgFactory(int kind) {
  switch (kind) {
    case static_cast<int>(EventArgKind::kPresentation):
      return WrapFactory<ZjPresPresentation>;
    case static_cast<int>(EventArgKind::kDocumentWindow):
      return WrapFactory<ZjPresDocumentWindow>;
    default:
      return nullptr;
  }
}

int IntegerArgument(const CefV8ValueList& arguments, std::size_t position) {
  if (position >= arguments.size() || !arguments[position] || !arguments[position]->IsInt()) return 0;
  return arguments[position]->GetIntValue();
}

int CurrentBrowserId() {
  ZJSApiService* service = GetService();
  ZJSBrowsersSession* session = service ? service->GetBrowsersSession() : nullptr;
  return session ? session->GetCurrentBrowserId() : -1;
}

ZJSApiEvent* EventService() {
  ZJSApiService* service = GetService();
  return service ? service->GetApiEvent() : nullptr;
}

}  // namespace

ZJSApiEventV8Object::ZJSApiEventV8Object() : ZJSApiBase(nullptr) {}

CefRefPtr<CefV8Value>& ZJSApiEventV8Object::CreateObject(CefRefPtr<CefV8Value>& out) {
  if (GetMemberCount() == 0) {
    RegisterMember("Cancel", MemberKind::kReadWrite, kCancel, nullptr);
    RegisterMember("AddApiEventListener", MemberKind::kMethod, kAddApiEventListener, nullptr);
    RegisterMember("RemoveApiEventListener", MemberKind::kMethod, kRemoveApiEventListener, nullptr);
    RegisterMember("CreateApiEventArgObj", MemberKind::kMethod, kCreateApiEventArgObj, nullptr);
  }
  return ZJSApiBase::CreateObject(out);
}

CefRefPtr<ZJSCefV8Handler>& ZJSApiEventV8Object::GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) {
  if (ZJSApiService* service = GetService()) {
    service->FindOrCreateMemberTable(out, kClassName,
                                     []() -> ZJSCefV8Handler* { return new ZJSApiEventV8ObjectHandler(); });
  }
  return out;
}

bool ZJSApiEventV8Object::CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) {
  bool accepted = false;
  switch (GetMemberIndex(name)) {
    case kAddApiEventListener:
      accepted = ArgsMatch(args, 2, 2, {VT_BSTR, Exactly(VT_BSTR, IsListenerName)});
      break;
    case kRemoveApiEventListener:
      accepted = ArgsMatch(args, 2, 2, {VT_BSTR, Exactly(VT_BSTR)});
      break;
    case kCancel:
      accepted = ArgsMatch(args, 1, 1, {VT_BOOL});
      break;
    default:
      break;
  }
  if (!accepted) RefuseArguments(exception);
  return accepted;
}

bool ZJSApiEventV8Object::GetProperty(const CefString& name, CefRefPtr<CefV8Value>, VARIANT* result, CefString&) {
  if (GetMemberIndex(name) != kCancel) return true;
  ZJSApiEvent* events = EventService();
  const bool cancel = events && events->GetCancelState() == ZJSApiEvent::kCancelTrue;
  SetVariantBool(result, cancel ? VARIANT_TRUE : VARIANT_FALSE);
  return true;
}

bool ZJSApiEventV8Object::SetProperty(const CefString& name, CefRefPtr<CefV8Value>, VARIANT* value, CefString&) {
  if (GetMemberIndex(name) != kCancel) return true;
  if (ZJSApiEvent* events = EventService()) {
    events->SetCancelState(value->boolVal != VARIANT_FALSE ? ZJSApiEvent::kCancelTrue : ZJSApiEvent::kCancelFalse);
  }
  return true;
}

bool ZJSApiEventV8Object::CallMethod(const CefString& name, CefRefPtr<CefV8Value>, std::vector<VARIANT>& args, VARIANT*,
                                     CefString&) {
  const int index = GetMemberIndex(name);
  if (index != kAddApiEventListener && index != kRemoveApiEventListener) return true;
  ZJSApiEvent* events = EventService();
  if (events == nullptr) return true;
  const std::u16string event = StringOf(args[0]);
  const std::u16string listener = StringOf(args[1]);
  if (index == kAddApiEventListener) {
    events->AddListener(event, CurrentBrowserId(), listener);
  } else {
    events->RemoveListener(event, CurrentBrowserId(), listener);
  }
  return true;
}

bool ZJSApiEventV8ObjectHandler::Execute(const CefString& name, CefRefPtr<CefV8Value> object,
                                         const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
                                         CefString& exception) {
  if (name != CefString("CreateApiEventArgObj")) {
    return ZJSCefV8Handler::Execute(name, object, arguments, retval, exception);
  }
  const int token = IntegerArgument(arguments, 0);
  const int kind = IntegerArgument(arguments, 1);
  retval = CefV8Value::CreateNull();
  const WrapFactoryFn factory = EventArgFactory(kind);
  if (factory == nullptr) return true;
  // Only the page the token was issued to can redeem it.
  IUnknown* argument = PendingEventArgs::Instance().Redeem(token, kind, CurrentContextBrowserId());
  if (argument == nullptr) return true;
  factory(retval, argument);
  argument->Release();
  return true;
}

void CreateApiEventObject(CefRefPtr<CefV8Value>& out, IUnknown*) {
  CefRefPtr<ZJSApiEventV8Object> event_object = new ZJSApiEventV8Object();
  event_object->CreateObject(out);
}
