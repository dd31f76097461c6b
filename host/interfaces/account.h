// The signed-in account object that the host application hands out
// (ZxApplication::GetAccount): the user's information, login, logout and
// login with a login code. Called on the host thread.
//
// The operations' positions in the object's table of operations, counted
// from 0, are part of the binary contract with the host: 11, 14, 16 and 21.
// Every other position exists and does nothing here. The object is owned by
// the host; it has no virtual destructor, so that the positions are exact.
#pragma once

#include <QString>

#include "host/interfaces/vel/zorb_user_info.h"

#define ZX_ACCOUNT_UNUSED_OPERATION(position) \
  virtual void UnusedOperation##position() {}

class ZxAccount {
 public:
  ZX_ACCOUNT_UNUSED_OPERATION(0)
  ZX_ACCOUNT_UNUSED_OPERATION(1)
  ZX_ACCOUNT_UNUSED_OPERATION(2)
  ZX_ACCOUNT_UNUSED_OPERATION(3)
  ZX_ACCOUNT_UNUSED_OPERATION(4)
  ZX_ACCOUNT_UNUSED_OPERATION(5)
  ZX_ACCOUNT_UNUSED_OPERATION(6)
  ZX_ACCOUNT_UNUSED_OPERATION(7)
  ZX_ACCOUNT_UNUSED_OPERATION(8)
  ZX_ACCOUNT_UNUSED_OPERATION(9)
  ZX_ACCOUNT_UNUSED_OPERATION(10)
  // Position 11: the signed-in user's information (nobody signed in: a
  // default-constructed one).
  virtual ZORBUserInfo AccountUserInfo() = 0;
  ZX_ACCOUNT_UNUSED_OPERATION(12)
  ZX_ACCOUNT_UNUSED_OPERATION(13)
  // Position 14: starts a login.
  virtual int AccountLogin(int mode, const QString& user, const QString& source) = 0;
  ZX_ACCOUNT_UNUSED_OPERATION(15)
  // Position 16.
  virtual int AccountLogout() = 0;
  ZX_ACCOUNT_UNUSED_OPERATION(17)
  ZX_ACCOUNT_UNUSED_OPERATION(18)
  ZX_ACCOUNT_UNUSED_OPERATION(19)
  ZX_ACCOUNT_UNUSED_OPERATION(20)
  // Position 21: a login with a login code.
  virtual int AccountLoginWithCode(const QString& first, const QString& second, bool flag) = 0;

 protected:
  ~ZxAccount() = default;
};

#undef ZX_ACCOUNT_UNUSED_OPERATION
