// The stand-in host's signed-in account: a user information a test sets
// (nobody signed in until then) and a record of the logins and logouts it
// was asked for, one text per call:
//   "login(<mode>,<user>,<source>)", "logout", "code(<first>,<second>,<flag>)"
// with the flag as true or false. Host thread only.
#pragma once

#include <QString>
#include <vector>

#include "host/interfaces/account.h"

namespace stand_in {

class StandInAccount : public ZxAccount {
 public:
  StandInAccount() = default;
  ~StandInAccount() = default;

  ZORBUserInfo AccountUserInfo() override { return user_; }
  int AccountLogin(int mode, const QString& user, const QString& source) override;
  int AccountLogout() override;
  int AccountLoginWithCode(const QString& first, const QString& second, bool flag) override;

  void set_user(const ZORBUserInfo& user) { user_ = user; }
  const std::vector<QString>& calls() const { return calls_; }

 private:
  ZORBUserInfo user_;
  std::vector<QString> calls_;
};

}  // namespace stand_in
