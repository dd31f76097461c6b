#include "bridge/task_panes/task_pane_object.h"

#include "bridge/service/js_api_service.h"
#include "bridge/task_panes/task_pane_service.h"
#include "bridge/wrappers/argument_check.h"
#include "bridge/wrappers/typed_interface.h"
#include "bridge/wrappers/variant_helpers.h"
#include "bridge/wrappers/wrap_factory_definitions.h"

namespace {

// What a get gives when the host call leaves its out-value unset.
constexpr VARIANT_BOOL kVisibleUnset = VARIANT_TRUE;
constexpr LONG kDockPositionUnset = 2;
constexpr LONG kSizeUnset = -1;

void SetLong(VARIANT* result, LONG value) {
  VariantClear(result);
  result->vt = VT_I4;
  result->lVal = value;
}

ZJSTPService* TaskPaneService() {
  ZJSApiService* service = GetService();
  return service ? service->GetTPService() : nullptr;
}

}  // namespace

template void WrapFactory<ZJSTaskPane>(CefRefPtr<CefV8Value>&, IUnknown*);

ZJSTaskPane::ZJSTaskPane(IUnknown* pane) : ZJSApiBase(pane) {}

_CustomTaskPane* ZJSTaskPane::QueryTypedInterface() { return QueryBorrowed<_CustomTaskPane>(GetInterface()); }

CefRefPtr<CefV8Value>& ZJSTaskPane::CreateObject(CefRefPtr<CefV8Value>& out) {
  if (GetMemberCount() == 0) {
    RegisterMember("Visible", MemberKind::kReadWrite, kVisible, nullptr);
    RegisterMember("Delete", MemberKind::kMethod, kDelete, nullptr);
    RegisterMember("ID", MemberKind::kReadOnly, kID, nullptr);
    RegisterMember("Navigate", MemberKind::kMethod, kNavigate, nullptr);
    RegisterMember("DockPosition", MemberKind::kReadWrite, kDockPosition, nullptr);
    RegisterMember("Width", MemberKind::kReadWrite, kWidth, nullptr);
    RegisterMember("Height", MemberKind::kReadWrite, kHeight, nullptr);
  }
  return ZJSApiBase::CreateObject(out);
}

CefRefPtr<ZJSCefV8Handler>& ZJSTaskPane::GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) {
  if (ZJSApiService* service = GetService()) service->FindOrCreateMemberTable(out, kClassName);
  return out;
}

bool ZJSTaskPane::CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) {
  bool accepted = false;
  switch (GetMemberIndex(name)) {
    case kVisible:
      accepted = ArgsMatch(args, 1, 1, {VT_BOOL});
      break;
    case kDelete:
      accepted = ArgsMatch(args, 0, 0, {});
      break;
    case kNavigate:
      accepted = ArgsMatch(args, 1, 2, {});
      break;
    case kDockPosition:
    case kWidth:
    case kHeight:
      accepted = ArgsMatch(args, 1, 1, {VT_I4});
      break;
    default:
      // ID cannot be written.
      break;
  }
  if (!accepted) RefuseArguments(exception);
  return accepted;
}

bool ZJSTaskPane::GetProperty(const CefString& name, CefRefPtr<CefV8Value>, VARIANT* result, CefString&) {
  _CustomTaskPane* pane = QueryTypedInterface();
  switch (GetMemberIndex(name)) {
    case kVisible: {
      VARIANT_BOOL visible = kVisibleUnset;
      if (pane) pane->get_Visible(&visible);
      SetVariantBool(result, visible);
      break;
    }
    case kID: {
      // A pane that is no longer registered (deleted) has no id.
      ZJSTPService* service = TaskPaneService();
      const int id = pane && service ? service->PaneId(pane) : 0;
      if (pane == nullptr || id != 0) SetLong(result, id);
      break;
    }
    case kDockPosition: {
      LONG position = kDockPositionUnset;
      if (pane) {
        pane->get_DockPosition(&position);
        SetLong(result, position);
      }
      break;
    }
    case kWidth:
    case kHeight: {
      LONG size = kSizeUnset;
      if (pane) {
        if (GetMemberIndex(name) == kWidth) {
          pane->get_Width(&size);
        } else {
          pane->get_Height(&size);
        }
        SetLong(result, size);
      }
      break;
    }
    default:
      break;
  }
  return true;
}

bool ZJSTaskPane::SetProperty(const CefString& name, CefRefPtr<CefV8Value>, VARIANT* value, CefString&) {
  _CustomTaskPane* pane = QueryTypedInterface();
  if (pane == nullptr) return true;
  switch (GetMemberIndex(name)) {
    case kVisible:
      pane->put_Visible(value->boolVal);
      break;
    case kDockPosition:
      pane->put_DockPosition(value->lVal);
      break;
    case kWidth:
      pane->put_Width(value->lVal);
      break;
    case kHeight:
      pane->put_Height(value->lVal);
      break;
    default:
      break;
  }
  return true;
}

bool ZJSTaskPane::CallMethod(const CefString& name, CefRefPtr<CefV8Value>, std::vector<VARIANT>& args, VARIANT*,
                             CefString&) {
  _CustomTaskPane* pane = QueryTypedInterface();
  ZJSTPService* service = TaskPaneService();
  switch (GetMemberIndex(name)) {
    case kDelete:
      if (pane) {
        pane->Delete();
        if (service) service->DeleteTaskPane(pane);
      }
      break;
    case kNavigate: {
      IZJSCTPFactory* factory = service ? service->CurrentFactory() : nullptr;
      // A URL without a string form navigates nowhere.
      const BSTR url = VariantAsBSTR(&args[0]);
      if (factory == nullptr || url == nullptr) break;
      const BSTR second = args.size() > 1 ? VariantAsBSTR(&args[1]) : nullptr;
      if (pane) pane->AddRef();
      factory->NavigatePane(pane, url, second);
      if (pane) pane->Release();
      break;
    }
    default:
      break;
  }
  return true;
}
