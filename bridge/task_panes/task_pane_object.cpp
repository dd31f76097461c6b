/*
 * Lets script show, size, dock, navigate and delete one host pane. The row table routes each
 * member to a handler, which asks the held object for the pane interface again at that call.
 * Visibility, docking and size go straight to the pane, whereas ID, Delete and Navigate also need
 * the task-pane service, which keeps the ids and finds the factory of the current main window.
 */
#include "bridge/task_panes/task_pane_object.h"

#include "bridge/service/js_api_service.h"
#include "bridge/task_panes/task_pane_service.h"
#include "bridge/wrappers/typed_interface.h"
#include "bridge/wrappers/variant_helpers.h"
#include "bridge/wrappers/wrap_factory_definitions.h"
#include "platform/com/variant_holder.h"

namespace {

// What a get gives when the host call leaves its out-value unset.
constexpr VARIANT_BOOL kVisibleUnset = VARIANT_TRUE;
constexpr LONG kDockPositionUnset = 2;
constexpr LONG kSizeUnset = -1;

ZJSTPService* TaskPaneService() {
  ZJSApiService* service = GetService();
  return service ? service->GetTPService() : nullptr;
}

}  // namespace

// Instantiated here, where the class and the template's definition are both visible, so that other
// files can link to it from the declaration alone.
template void WrapFactory<ZJSTaskPane>(CefRefPtr<CefV8Value>&, IUnknown*);

const MemberRow ZJSTaskPane::kMembers[] = {
    // true when the object is no pane
    ReadWriteRow("Visible", VT_BOOL, &ZJSTaskPane::GetVisible, &ZJSTaskPane::SetVisible),
    // closes the pane and has its factory forget it
    MethodRow("Delete", {0, 0}, &ZJSTaskPane::Delete),
    // the pane's id for GetTaskPane (0: no pane; no value once the pane is deleted)
    ReadOnlyRow("ID", &ZJSTaskPane::GetID),
    // URL [, second text]
    MethodRow("Navigate", {1, 2}, &ZJSTaskPane::Navigate),
    ReadWriteRow("DockPosition", VT_I4, &ZJSTaskPane::GetDockPosition, &ZJSTaskPane::SetDockPosition),
    ReadWriteRow("Width", VT_I4, &ZJSTaskPane::GetWidth, &ZJSTaskPane::SetWidth),
    ReadWriteRow("Height", VT_I4, &ZJSTaskPane::GetHeight, &ZJSTaskPane::SetHeight),
};

ZJSTaskPane::ZJSTaskPane(IUnknown* pane) : ZJSTableWrapper(pane, kMembers) {}

// The pointer carries no reference for the caller to release; Navigate takes one of its own for
// the length of its host call.
_CustomTaskPane* ZJSTaskPane::QueryTypedInterface() { return QueryBorrowed<_CustomTaskPane>(GetInterface()); }

CefRefPtr<ZJSCefV8Handler>& ZJSTaskPane::GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) {
  if (ZJSApiService* service = GetService()) service->FindOrCreateMemberTable(out, kClassName);
  return out;
}

void ZJSTaskPane::GetVisible(VARIANT* result) {
  // Unlike the docking and size getters, this one also answers when the object is no pane: the
  // preset true then reaches the page.
  VARIANT_BOOL visible = kVisibleUnset;
  if (_CustomTaskPane* pane = QueryTypedInterface()) pane->get_Visible(&visible);
  SetVariantBool(result, visible);
}

void ZJSTaskPane::SetVisible(const VARIANT& value) {
  // The setters read the union without testing vt, so the field must match the type in the
  // member's row: boolVal for VT_BOOL here, lVal for the VT_I4 rows.
  if (_CustomTaskPane* pane = QueryTypedInterface()) pane->put_Visible(value.boolVal);
}

void ZJSTaskPane::GetID(VARIANT* result) {
  _CustomTaskPane* pane = QueryTypedInterface();
  // A pane that is no longer registered (deleted) has no id.
  ZJSTPService* service = TaskPaneService();
  const int id = pane && service ? service->PaneId(pane) : 0;
  // Three outcomes: no pane gives 0, a registered pane gives its id, and a pane without an id, or
  // with no service to ask, leaves the result unset.
  if (pane == nullptr || id != 0) make_variant::I4(id).MoveInto(result);
}

void ZJSTaskPane::GetDockPosition(VARIANT* result) {
  LONG position = kDockPositionUnset;
  if (_CustomTaskPane* pane = QueryTypedInterface()) {
    pane->get_DockPosition(&position);
    make_variant::I4(position).MoveInto(result);
  }
}

void ZJSTaskPane::SetDockPosition(const VARIANT& value) {
  if (_CustomTaskPane* pane = QueryTypedInterface()) pane->put_DockPosition(value.lVal);
}

// The member pointer selects get_Width or get_Height, so both sizes share one rule: -1 when the
// pane leaves the value unset, no result when there is no pane.
void ZJSTaskPane::GetSize(VARIANT* result, HRESULT (_CustomTaskPane::*read)(LONG*)) {
  LONG size = kSizeUnset;
  if (_CustomTaskPane* pane = QueryTypedInterface()) {
    (pane->*read)(&size);
    make_variant::I4(size).MoveInto(result);
  }
}

void ZJSTaskPane::GetWidth(VARIANT* result) { GetSize(result, &_CustomTaskPane::get_Width); }

void ZJSTaskPane::SetWidth(const VARIANT& value) {
  if (_CustomTaskPane* pane = QueryTypedInterface()) pane->put_Width(value.lVal);
}

void ZJSTaskPane::GetHeight(VARIANT* result) { GetSize(result, &_CustomTaskPane::get_Height); }

void ZJSTaskPane::SetHeight(const VARIANT& value) {
  if (_CustomTaskPane* pane = QueryTypedInterface()) pane->put_Height(value.lVal);
}

void ZJSTaskPane::Delete(std::vector<VARIANT>&, VARIANT*, CefString&) {
  _CustomTaskPane* pane = QueryTypedInterface();
  ZJSTPService* service = TaskPaneService();
  if (pane == nullptr) return;
  // The pane is deleted while the service still holds its references. DeleteTaskPane then takes it
  // out of the factory and forgets its id, after which ID on this object gives no value.
  pane->Delete();
  if (service) service->DeleteTaskPane(pane);
}

void ZJSTaskPane::Navigate(std::vector<VARIANT>& args, VARIANT*, CefString&) {
  _CustomTaskPane* pane = QueryTypedInterface();
  ZJSTPService* service = TaskPaneService();
  // This form of CurrentFactory does not ask the window to make a factory, so Navigate has no
  // effect in a window where none has been loaded yet.
  IZJSCTPFactory* factory = service ? service->CurrentFactory() : nullptr;
  // A URL without a string form navigates nowhere.
  const BSTR url = VariantAsBSTR(&args[0]);
  if (factory == nullptr || url == nullptr) return;
  // The second text is optional; when it is left out the factory gets null for it.
  const BSTR second = args.size() > 1 ? VariantAsBSTR(&args[1]) : nullptr;
  // Held while the host navigates it.
  const ComRef<_CustomTaskPane> held(pane);
  factory->NavigatePane(held.get(), url, second);
}
