// PendingRibbonResults: the results of the ribbon callbacks in progress. A
// callback issues a token for its result VARIANT and the page it runs in,
// the page's script hands its value back with window.JS2Variant(token,
// value), and the callback withdraws the token when it returns.
//
// A token is a positive integer, never an address; it is honoured only for
// the page it was issued to and only while it is pending. Nested callbacks
// issue further tokens while the first is pending, so the table has a lock
// of its own.
#pragma once

#include <QString>

#include <map>
#include <mutex>
#include <optional>

#include "platform/com/variant.h"

using RibbonResultToken = int;

class PendingRibbonResults {
 public:
  static PendingRibbonResults& Instance();

  // A new token for |result| (may be null: the value is then dropped),
  // to be redeemed by the page of |browser_id| with the value of its
  // function |callback|. Tokens are issued in increasing order and are
  // never 0.
  RibbonResultToken Issue(VARIANT* result, int browser_id, const QString& callback = QString());
  void Withdraw(RibbonResultToken token);
  // Copies |value| into the result of |token| when the token is pending,
  // was issued to |browser_id| and has a result VARIANT; true when it did.
  bool Deliver(RibbonResultToken token, int browser_id, const VARIANT& value);
  // The callback whose result |token| stands for, when the token is pending
  // and was issued to |browser_id|.
  std::optional<QString> CallbackOf(RibbonResultToken token, int browser_id);

 private:
  struct Pending {
    VARIANT* result;
    int browser_id;
    QString callback;
  };

  std::mutex lock_;
  std::map<RibbonResultToken, Pending> pending_;
  RibbonResultToken last_issued_ = 0;
};
