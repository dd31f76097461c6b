/*
 * A copyable value of login flag, id and name; the flag is true exactly when built from an id and
 * name, even empty ones, and copies carry it along.
 */
#include "host/interfaces/vel/zorb_user_info.h"

ZORBUserInfo::ZORBUserInfo() : logined_(false) {}

ZORBUserInfo::ZORBUserInfo(const QString& user_id, const QString& user_name)
    : logined_(true), user_id_(user_id), user_name_(user_name) {}

ZORBUserInfo::ZORBUserInfo(const ZORBUserInfo& other) = default;

ZORBUserInfo& ZORBUserInfo::operator=(const ZORBUserInfo& other) = default;

ZORBUserInfo::~ZORBUserInfo() = default;

bool ZORBUserInfo::logined() const { return logined_; }

QString ZORBUserInfo::userId() const { return user_id_; }

QString ZORBUserInfo::userName() const { return user_name_; }
