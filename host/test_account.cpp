/*
 * Answers each account call with 0 and appends its name and arguments to calls_ in call order; a
 * login with 1, "a" and "b" adds "login(1,a,b)".
 */
#include "host/test_account.h"

namespace testhost {

int TestAccount::AccountLogin(int mode, const QString& user, const QString& source) {
  calls_.push_back(QStringLiteral("login(%1,%2,%3)").arg(mode).arg(user, source));
  return 0;
}

int TestAccount::AccountLogout() {
  calls_.push_back(QStringLiteral("logout"));
  return 0;
}

int TestAccount::AccountLoginWithCode(const QString& first, const QString& second, bool flag) {
  calls_.push_back(
      QStringLiteral("code(%1,%2,%3)").arg(first, second, flag ? QStringLiteral("true") : QStringLiteral("false")));
  return 0;
}

}  // namespace testhost
