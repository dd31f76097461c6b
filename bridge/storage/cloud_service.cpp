/*
 * Gives page scripts an object for the host's account: its user data as JSON text, and calls to
 * log in and out. The member rows tie script names to the methods, and each method fetches the
 * account anew from the host application, so none is kept between calls. Without an account the
 * methods that log in or out do nothing and set no exception.
 */
#include "bridge/storage/cloud_service.h"

#include <QCoreApplication>
#include <QString>

#include "bridge/service/host_application.h"
#include "bridge/service/js_api_service.h"
#include "bridge/wrappers/variant_helpers.h"
#include "engine/cef_parser.h"
#include "engine/cef_values.h"
#include "host/interfaces/account.h"
#include "host/interfaces/vel/zorb_user_info.h"
#include "host/interfaces/vel/zx_application.h"
#include "platform/com/bstr_qstring.h"
#include "platform/win32/wide_text.h"

namespace {

// Null when there is no host application; callers check before use.
ZxAccount* Account() {
  ZxApplication* application = HostApplication();
  return application ? application->GetAccount() : nullptr;
}

// A text argument; a value without a string form gives an empty text.
QString TextOf(VARIANT& argument) { return QStringFromBstr(VariantAsBSTR(&argument)); }

}  // namespace

const MemberRow ZJSCloudService::kMembers[] = {
    // Compact JSON: {"logined":..,"userId":..,"userName":..}
    ReadOnlyRow("UserInfo", &ZJSCloudService::GetUserInfo),
    MethodRow("Login", {0, 0}, &ZJSCloudService::Login),
    MethodRow("Logout", {0, 0}, &ZJSCloudService::Logout),
    // text, text [, flag = true]
    MethodRow("LoginWithLoginCode", {2, 3}, &ZJSCloudService::LoginWithLoginCode),
};

ZJSCloudService::ZJSCloudService() : ZJSTableWrapper(nullptr, kMembers) {}

CefRefPtr<ZJSCefV8Handler>& ZJSCloudService::GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) {
  // Without a service, the caller's reference is returned as it came in.
  if (ZJSApiService* service = GetService()) service->FindOrCreateMemberTable(out, kClassName);
  return out;
}

CefString ZJSCloudService::UserInfoJson() {
  // Without an account the default-made info is written, so the text has its three keys either
  // way.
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

void ZJSCloudService::GetUserInfo(VARIANT* result) {
  const CefString json = UserInfoJson();
  // The pointer is into the local text, which lives until this call has returned.
  SetVariantString(result, reinterpret_cast<const WCHAR*>(json.c_str()), json.length());
}

void ZJSCloudService::Login(std::vector<VARIANT>&, VARIANT*, CefString&) {
  if (ZxAccount* account = Account()) account->AccountLogin(0, QString(), QStringLiteral("orb"));
}

void ZJSCloudService::Logout(std::vector<VARIANT>&, VARIANT*, CefString&) {
  if (ZxAccount* account = Account()) account->AccountLogout();
}

void ZJSCloudService::LoginWithLoginCode(std::vector<VARIANT>& args, VARIANT*, CefString&) {
  ZxAccount* account = Account();
  if (account == nullptr) return;
  // The size is tested before the third argument is read: two arguments give size 2, below 3, so
  // the flag is true; with three, only a false value turns it off.
  const bool flag = args.size() < 3 || VariantToBool(&args[2]) != VARIANT_FALSE;
  account->AccountLoginWithCode(TextOf(args[0]), TextOf(args[1]), flag);
}

void CreateCloudServiceObject(CefRefPtr<CefV8Value>& out, IUnknown*) {
  // This reference keeps the wrapper alive while CreateObject runs.
  CefRefPtr<ZJSCloudService> service = new ZJSCloudService();
  service->CreateObject(out);
}
