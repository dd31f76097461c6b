/*
 * Chooses by scheme and operation between this library's own reply class and Qt's.
 */
#include "bridge/http/http_access_manager.h"

#include <QIODevice>

#include "bridge/http/http_reply.h"

QNetworkReply* ZHttpAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                 QIODevice* outgoing_data) {
  const QString scheme = request.url().scheme();
  const bool http = scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
  if (!http || (operation != GetOperation && operation != PostOperation)) {
    return QNetworkAccessManager::createRequest(operation, request, outgoing_data);
  }
  // The upload is read whole here, so the reply owns its bytes and needs the device no more.
  return new ZHttpReply(operation, request, outgoing_data ? outgoing_data->readAll() : QByteArray(), this);
}
