#include "bridge/storage/cloud_service.h"

#include <QCoreApplication>
#include <QString>

#include "bridge/service/js_api_service.h"
#include "bridge/wrappers/argument_check.h"
#include "bridge/wrappers/variant_helpers.h"
#include "engine/cef_parser.h"
#include "engine/cef_values.h"
#include "host/interfaces/account.h"
#include "host/interfaces/vel/zorb_user_info.h"
#include "host/interfaces/vel/zx_application.h"

namespace {

ZxAccount* Account() {
  auto* application = static_cast<ZxApplication*>(QCoreApplication::instance());
  return application ? application->GetAccount() : nullptr;
}

// A text argument; a value without a string form gives an empty text.
QString TextOf(VARIANT& argument) {
  const BSTR text = VariantAsBSTR(&argument);
  return text ? QString::fromUtf16(text, SysStringLen(text)) : QString();
}

}  // namespace

ZJSCloudService::ZJSCloudService() : ZJSApiBase(nullptr) {}

CefRefPtr<CefV8Value>& ZJSCloudService::CreateObject(CefRefPtr<CefV8Value>& out) {
  if (GetMemberCount() == 0) {
    RegisterMember("UserInfo", MemberKind::kReadOnly, kUserInfo, nullptr);
    RegisterMember("Login", MemberKind::kMethod, kLogin, nullptr);
    RegisterMember("Logout", MemberKind::kMethod, kLogout, nullptr);
    RegisterMember("LoginWithLoginCode", MemberKind::kMethod, kLoginWithLoginCode, nullptr);
  }
  return ZJSApiBase::CreateObject(out);
}

CefRefPtr<ZJSCefV8Handler>& ZJSCloudService::GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) {
  if (ZJSApiService* service = GetService()) service->FindOrCreateMemberTable(out, kClassName);
  return out;
}

bool ZJSCloudService::CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) {
  bool accepted = false;
  switch (GetMemberIndex(name)) {
    case kLogin:
    case kLogout:
      accepted = ArgsMatch(args, 0, 0, {});
      break;
    case kLoginWithLoginCode:
      accepted = ArgsMatch(args, 2, 3, {});
      break;
    default:
      // UserInfo cannot be written.
      break;
  }
  if (!accepted) RefuseArguments(exception);
  return accepted;
}

CefString ZJSCloudService::UserInfoJson() {
  ZORBUserInfo info;
  if (ZxAccount* account = Account()) info = account->AccountUserInfo();
  CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
  dictionary->SetBool("logined", info.logined());
  dictionary->SetString("userId", CefString(info.userId()));
  dictionary->SetString("userName", CefString(info.userName()));
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDictionary(dictionary);
  return CefWriteJSON(value, JSON_WRITER_DEFAULT);
}

bool ZJSCloudService::GetProperty(const CefString& name, CefRefPtr<CefV8Value>, VARIANT* result, CefString&) {
  if (GetMemberIndex(name) != kUserInfo) return true;
  const CefString json = UserInfoJson();
  SetVariantString(result, reinterpret_cast<const WCHAR*>(json.c_str()), json.length());
  return true;
}

bool ZJSCloudService::SetProperty(const CefString&, CefRefPtr<CefV8Value>, VARIANT*, CefString&) { return true; }

bool ZJSCloudService::CallMethod(const CefString& name, CefRefPtr<CefV8Value>, std::vector<VARIANT>& args, VARIANT*,
                                 CefString&) {
  ZxAccount* account = Account();
  if (account == nullptr) return true;
  switch (GetMemberIndex(name)) {
    case kLogin:
      account->AccountLogin(0, QString(), QStringLiteral("orb"));
      break;
    case kLogout:
      account->AccountLogout();
      break;
    case kLoginWithLoginCode: {
      const bool flag = args.size() < 3 || VariantToBool(&args[2]) != VARIANT_FALSE;
      account->AccountLoginWithCode(TextOf(args[0]), TextOf(args[1]), flag);
      break;
    }
    default:
      break;
  }
  return true;
}

void CreateCloudServiceObject(CefRefPtr<CefV8Value>& out, IUnknown*) {
  CefRefPtr<ZJSCloudService> service = new ZJSCloudService();
  service->CreateObject(out);
}
