// window.ORBCloudService: the signed-in user of the host suite's cloud
// account, over the account object the host application hands out
// (ZxApplication::GetAccount, which may give none).
//
//   0  UserInfo            get     compact JSON: {"logined":..,"userId":..,"userName":..}
//   1  Login               method  none
//   2  Logout              method  none
//   3  LoginWithLoginCode  method  text, text [, flag = true]
//
// The members run on the host thread; without an account UserInfo reports
// nobody signed in and the other members do nothing.
#pragma once

#include <vector>

#include "bridge/wrappers/js_api_base.h"
#include "engine/cef_string.h"

class ZJSCloudService : public ZJSApiBase {
 public:
  static constexpr char kClassName[] = "ZJSCloudService";

  enum MemberIndex : int {
    kUserInfo = 0,
    kLogin = 1,
    kLogout = 2,
    kLoginWithLoginCode = 3,
  };

  ZJSCloudService();

  bool GetProperty(const CefString& name, CefRefPtr<CefV8Value> object, VARIANT* result, CefString& exception) override;
  bool SetProperty(const CefString& name, CefRefPtr<CefV8Value> object, VARIANT* value, CefString& exception) override;
  bool CallMethod(const CefString& name, CefRefPtr<CefV8Value> object, std::vector<VARIANT>& args, VARIANT* result,
                  CefString& exception) override;
  CefRefPtr<CefV8Value>& CreateObject(CefRefPtr<CefV8Value>& out) override;
  bool CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) override;
  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override;

  // The user information as JSON, asked of the host anew (host thread).
  static CefString UserInfoJson();
};

// A new window.ORBCloudService for the page whose context is current
// (renderer thread); the script object owns the wrapper.
// The window's factory of that property, in the WrapFactoryFn form; the host
// pointer is not used.
void CreateCloudServiceObject(CefRefPtr<CefV8Value>& out, IUnknown* host_pointer);
