// ZHttpReply: the reply to one GET or POST over HTTP or HTTPS, exchanged on
// a connection of its own ("Connection: close") and read with
// HttpReplyReader. Unlike Qt's own HTTP replies it knows whether the body
// arrived whole (a body cut short or with broken framing is an error, never
// a finished download), keeps every header field the server sent, and
// reads an answer that the server gave before it had read the whole upload.
//
// It asks for the body as it is (Accept-Encoding: identity): a body in
// another encoding is an error. Redirects are followed as http_redirect.h
// says. The request's transfer timeout is an idle limit: when no byte has
// gone either way for that long, the reply ends with TimeoutError; a server
// that keeps sending, however slowly, is never cut.
//
// Host thread only. The exchange starts from the event loop, after the
// caller has connected to the reply's signals.
#pragma once

#include <QtNetwork/QAbstractSocket>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <QByteArray>
#include <QTimer>

#include <memory>

#include "bridge/http/http_reply_reader.h"

class ConnectionLeftover;
class QTcpSocket;

class ZHttpReply : public QNetworkReply {
 public:
  // Fields of more names than this are not all published: the time Qt's
  // header store takes grows with the square of their number. The names
  // past it are left out, but for Content-Disposition and Content-Length,
  // which the transfers read themselves.
  static constexpr qsizetype kMostPublishedFields = 10000;

  // |upload| is the body of a POST.
  ZHttpReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QByteArray upload,
             QObject* parent);
  ~ZHttpReply() override;

  void abort() override;
  qint64 bytesAvailable() const override;
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 most) override;

 private:
  void Connect();
  void SendRequest();
  void ReceiveAvailable();
  void Receive(QByteArrayView bytes);
  // The final reply's head has arrived: follows a redirect, or makes the
  // head the reply's. True when the exchange on this connection is over.
  bool TakeHead();
  void PublishHead();
  void SocketFailed(QAbstractSocket::SocketError error);
  // Ends the reply with |error| (NoError: it succeeded) and emits finished.
  void Finish(NetworkError error, const QString& text);
  void DropSocket();
  void RestartIdleTimer();

  QNetworkAccessManager::Operation operation_;
  QByteArray upload_;
  int redirects_ = 0;
  // A child of the reply; QSslSocket for https.
  QTcpSocket* socket_ = nullptr;
  bool encrypted_ = false;
  // Of a plain connection: what the server sent before it reset the
  // connection, readable after Qt has dropped the socket.
  std::unique_ptr<ConnectionLeftover> leftover_;
  HttpReplyReader reader_;
  qint64 body_received_ = 0;
  // Body bytes the caller has not read yet.
  QByteArray body_;
  QTimer idle_timer_;
};
