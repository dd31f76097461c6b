// window.ORBCloudService: the signed-in user of the host suite's cloud
// account, over the account object the host application hands out
// (ZxApplication::GetAccount, which may give none).
//
// The members run on the host thread; without an account UserInfo reports
// nobody signed in and the other members do nothing.
#pragma once

#include <vector>

#include "bridge/wrappers/table_wrapper.h"
#include "engine/cef_string.h"

class ZJSCloudService : public ZJSTableWrapper {
 public:
  static constexpr char kClassName[] = "ZJSCloudService";

  ZJSCloudService();

  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override;

  // The user information as JSON, asked of the host anew (host thread).
  static CefString UserInfoJson();

 private:
  // The members by dispatch index (cloud_service.cpp).
  static const MemberRow kMembers[];

  // Host thread.
  void GetUserInfo(VARIANT* result);
  void Login(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void Logout(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void LoginWithLoginCode(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
};

// A new window.ORBCloudService for the page whose context is current
// (renderer thread); the script object owns the wrapper.
// The window's factory of that property, in the WrapFactoryFn form; the host
// pointer is not used.
void CreateCloudServiceObject(CefRefPtr<CefV8Value>& out, IUnknown* host_pointer);
