// The network access manager of the transfers: an HTTP or HTTPS GET or POST
// gets a ZHttpReply (bridge/http/http_reply.h); any other request is left
// to Qt.
#pragma once

#include <QtNetwork/QNetworkAccessManager>

class ZHttpAccessManager : public QNetworkAccessManager {
 public:
  using QNetworkAccessManager::QNetworkAccessManager;

 protected:
  QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoing_data) override;
};
