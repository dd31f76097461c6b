/*
 * Logs each login or logout request in calls_, in call order, and answers 0.
 */
#include "host/stand_ins/account.h"

namespace stand_in {

int StandInAccount::AccountLogin(int mode, const QString& user, const QString& source) {
  // The two-argument arg fills %2 and %3 together, so a %3 inside user stays as text.
  calls_.push_back(QStringLiteral("login(%1,%2,%3)").arg(mode).arg(user, source));
  return 0;
}

int StandInAccount::AccountLogout() {
  calls_.push_back(QStringLiteral("logout"));
  return 0;
}

int StandInAccount::AccountLoginWithCode(const QString& first, const QString& second, bool flag) {
  calls_.push_back(
      QStringLiteral("code(%1,%2,%3)").arg(first, second, flag ? QStringLiteral("true") : QStringLiteral("false")));
  return 0;
}

}  // namespace stand_in
