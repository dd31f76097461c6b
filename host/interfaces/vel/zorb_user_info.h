// The signed-in user's information of the suite's core library. A
// default-constructed object reports that nobody is signed in.
#pragma once

#include <QString>

class ZORBUserInfo {
 public:
  ZORBUserInfo();
  ZORBUserInfo(const QString& user_id, const QString& user_name);
  ZORBUserInfo(const ZORBUserInfo& other);
  ZORBUserInfo& operator=(const ZORBUserInfo& other);
  ~ZORBUserInfo();

  bool logined() const;
  QString userId() const;
  QString userName() const;

 private:
  bool logined_;
  QString user_id_;
  QString user_name_;
};
