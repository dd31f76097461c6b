/*
 * Links a page's script object to the event service through one table of members. Registering,
 * removing and Cancel go to the shared ZJSApiEvent and have no effect, or read as false, when
 * there is no service. CreateApiEventArgObj takes another path: it redeems a token for a host
 * object and wraps it with the factory of its kind. The script text of a listener call uses that
 * member's name, so the two must stay in step.
 */
#include "bridge/events/api_event_object.h"

#include <string>

#include "bridge/browsers/browser_registry.h"
#include "bridge/events/api_event.h"
#include "bridge/events/event_arg_tokens.h"
#include "bridge/service/js_api_service.h"
#include "bridge/service/script_identifier.h"
#include "bridge/wrappers/variant_helpers.h"
#include "bridge/wrappers/wrap_factories.h"
#include "bridge/wrappers/wrapper_identity.h"

// The wrapper classes whose factories these members store (made by the
// presentation family).
class ZjPresPresentation;
class ZjPresDocumentWindow;

namespace {

std::u16string StringOf(const VARIANT& text) {
  // The length comes from the BSTR itself, so embedded null characters are kept; a null BSTR
  // counts as the empty string.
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
  // The kind arrives from script as a plain number, so it is compared with the enumerators' values
  // and may match none.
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
  // A missing or non-integer argument reads as 0: a token passed as the string "7" is not
  // converted.
  if (position >= arguments.size() || !arguments[position] || !arguments[position]->IsInt()) return 0;
  return arguments[position]->GetIntValue();
}

ZJSApiEvent* EventService() {
  ZJSApiService* service = GetService();
  return service ? service->GetApiEvent() : nullptr;
}

}  // namespace

// The constructor and the shared handler both use this table, so a row's index means the same
// member in both. Only the Add row tests the name; removing an unknown name matches nothing in the
// service.
const MemberRow ZJSApiEventV8Object::kMembers[] = {
    // event name, listener -> none
    MethodRow("AddApiEventListener", {2, 2, {VT_BSTR, Exactly(VT_BSTR, IsListenerName)}},
              &ZJSApiEventV8Object::AddListener),
    MethodRow("RemoveApiEventListener", {2, 2, {VT_BSTR, Exactly(VT_BSTR)}}, &ZJSApiEventV8Object::RemoveListener),
    ReadWriteRow("Cancel", VT_BOOL, &ZJSApiEventV8Object::GetCancel, &ZJSApiEventV8Object::SetCancel),
    // token, kind -> wrapper or null
    RendererMethodRow("CreateApiEventArgObj", &ZJSApiEventV8Object::CreateEventArgObject),
};

ZJSApiEventV8Object::ZJSApiEventV8Object() : ZJSTableWrapper(nullptr, kMembers) {}

CefRefPtr<ZJSCefV8Handler>& ZJSApiEventV8Object::GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) {
  // Without a service, out is returned as it came in.
  if (ZJSApiService* service = GetService()) {
    service->FindOrCreateMemberTable(out, kClassName,
                                     []() -> ZJSCefV8Handler* { return new ZJSTableHandler(kMembers); });
  }
  return out;
}

void ZJSApiEventV8Object::GetCancel(VARIANT* result) {
  ZJSApiEvent* events = EventService();
  // Script cannot tell an unanswered event from one answered false, since both read as false.
  const bool cancel = events && events->GetCancelState() == ZJSApiEvent::kCancelTrue;
  SetVariantBool(result, cancel ? VARIANT_TRUE : VARIANT_FALSE);
}

void ZJSApiEventV8Object::SetCancel(const VARIANT& value) {
  if (ZJSApiEvent* events = EventService()) {
    // Assigning false is an answer too: it stores kCancelFalse, which makes a cancellable firing
    // write VARIANT_FALSE over the host's value.
    events->SetCancelState(value.boolVal != VARIANT_FALSE ? ZJSApiEvent::kCancelTrue : ZJSApiEvent::kCancelFalse);
  }
}

void ZJSApiEventV8Object::AddListener(std::vector<VARIANT>& args, VARIANT*, CefString&) {
  // The page is never named by an argument: the id comes from ServiceCurrentBrowserId here and in
  // RemoveListener, so both address the same entry.
  if (ZJSApiEvent* events = EventService())
    events->AddListener(StringOf(args[0]), ServiceCurrentBrowserId(), StringOf(args[1]));
}

void ZJSApiEventV8Object::RemoveListener(std::vector<VARIANT>& args, VARIANT*, CefString&) {
  if (ZJSApiEvent* events = EventService()) {
    events->RemoveListener(StringOf(args[0]), ServiceCurrentBrowserId(), StringOf(args[1]));
  }
}

void ZJSApiEventV8Object::CreateEventArgObject(const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval) {
  const int token = IntegerArgument(arguments, 0);
  const int kind = IntegerArgument(arguments, 1);
  // Set first, so each early return below gives script null. An unknown kind returns before Redeem
  // is called and leaves the token alone.
  retval = CefV8Value::CreateNull();
  const WrapFactoryFn factory = EventArgFactory(kind);
  if (factory == nullptr) return;
  // Only the page the token was issued to can redeem it.
  const ComRef<IUnknown> argument = PendingEventArgs::Instance().Redeem(token, kind, CurrentContextBrowserId());
  if (!argument) return;
  // The local reference holds the host object while the factory wraps it.
  factory(retval, argument.get());
}

void CreateApiEventObject(CefRefPtr<CefV8Value>& out, IUnknown*) {
  CefRefPtr<ZJSApiEventV8Object> event_object = new ZJSApiEventV8Object();
  event_object->CreateObject(out);
}
