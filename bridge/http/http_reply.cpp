/*
 * Runs one GET or POST over a socket of its own. Connect opens the socket, SendRequest writes the
 * request once the connection is ready, and Receive feeds arriving bytes to the reader and hands
 * body pieces to the caller through body_. A redirect drops the socket and goes back to Connect
 * with a new reader. Completion, failure, timeout and abort() end in Finish. Signals run the
 * caller's code, which may abort the reply, so isFinished() is checked again after those emitted
 * while receiving.
 */
#include "bridge/http/http_reply.h"

#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpSocket>

#include <QHash>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "bridge/http/connection_leftover.h"
#include "bridge/http/http_redirect.h"

namespace {

QNetworkReply::NetworkError ErrorOfSocket(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
      return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
      return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
      return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SslHandshakeFailedError:
      return QNetworkReply::SslHandshakeFailedError;
    default:
      return QNetworkReply::UnknownNetworkError;
  }
}

// Applied to replies that arrived whole: a complete 404 still ends in an error, though its body
// has been delivered.
QNetworkReply::NetworkError ErrorOfStatus(int status) {
  if (status >= 500) return QNetworkReply::UnknownServerError;
  if (status >= 400) return QNetworkReply::UnknownContentError;
  return QNetworkReply::NoError;
}

}  // namespace

ZHttpReply::ZHttpReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QByteArray upload,
                       QObject* parent)
    : QNetworkReply(parent), operation_(operation), upload_(std::move(upload)) {
  setOperation(operation);
  setRequest(request);
  setUrl(request.url());
  // Unbuffered makes reads go straight to readData instead of through a buffer of QIODevice's.
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  idle_timer_.setSingleShot(true);
  connect(&idle_timer_, &QTimer::timeout, this,
          [this] { Finish(TimeoutError, QStringLiteral("No byte went either way within the idle limit")); });
  QTimer::singleShot(0, this, [this] { Connect(); });
}

ZHttpReply::~ZHttpReply() {
  // The socket is a child, deleted only by the QObject destructor, when this class's members are
  // gone; a signal from it must not reach them.
  if (socket_) socket_->disconnect(this);
}

void ZHttpReply::abort() { Finish(OperationCanceledError, QStringLiteral("Operation canceled")); }

qint64 ZHttpReply::bytesAvailable() const { return QNetworkReply::bytesAvailable() + body_.size(); }

qint64 ZHttpReply::readData(char* data, qint64 most) {
  // 0 means that nothing is there yet, -1 that nothing will come. Body bytes left when the reply
  // finishes can still be read.
  if (body_.isEmpty()) return isFinished() ? -1 : 0;
  const qsizetype count = static_cast<qsizetype>(std::min<qint64>(most, body_.size()));
  std::memcpy(data, body_.constData(), count);
  body_.remove(0, count);
  return count;
}

void ZHttpReply::Connect() {
  // abort() may have come before the event loop got here.
  if (isFinished()) return;
  const QUrl target = url();
  encrypted_ = target.scheme() == QStringLiteral("https");
  if (encrypted_ && !QSslSocket::supportsSsl()) {
    Finish(UnknownNetworkError, QStringLiteral("HTTPS is not available"));
    return;
  }
  QSslSocket* tls = nullptr;
  if (encrypted_) {
    tls = new QSslSocket(this);
    socket_ = tls;
    // The request waits for the handshake, not just for the connection.
    connect(tls, &QSslSocket::encrypted, this, &ZHttpReply::SendRequest);
  } else {
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, [this] {
      // The descriptor exists only once connected. A TLS socket gets no duplicate, as reading one
      // would give encrypted bytes.
      leftover_ = std::make_unique<ConnectionLeftover>(socket_->socketDescriptor());
      SendRequest();
    });
  }
  connect(socket_, &QIODevice::readyRead, this, &ZHttpReply::ReceiveAvailable);
  connect(socket_, &QIODevice::bytesWritten, this, &ZHttpReply::RestartIdleTimer);
  connect(socket_, &QAbstractSocket::errorOccurred, this, &ZHttpReply::SocketFailed);
  // The server closing the connection is also the normal end of a body without a declared length;
  // SocketFailed tells the cases apart.
  connect(socket_, &QAbstractSocket::disconnected, this,
          [this] { SocketFailed(QAbstractSocket::RemoteHostClosedError); });
  RestartIdleTimer();
  if (tls) {
    tls->connectToHostEncrypted(target.host(), target.port(443));
  } else {
    socket_->connectToHost(target.host(), target.port(80));
  }
}

void ZHttpReply::SendRequest() {
  RestartIdleTimer();
  const QUrl target = url();
  const bool post = operation_ == QNetworkAccessManager::PostOperation;
  QByteArray path = target.path(QUrl::FullyEncoded).toLatin1();
  if (path.isEmpty()) path = "/";
  if (target.hasQuery()) path += '?' + target.query(QUrl::FullyEncoded).toLatin1();
  QByteArray head = QByteArray(post ? "POST " : "GET ") + path +
                    " HTTP/1.1\r\nHost: " + target.authority(QUrl::FullyEncoded | QUrl::RemoveUserInfo).toLatin1() +
                    "\r\n";
  for (const QByteArray& name : request().rawHeaderList()) {
    // A POST that a redirect made a GET has no body to describe.
    const bool describes_body = name.compare("Content-Type", Qt::CaseInsensitive) == 0 ||
                                name.compare("Content-Length", Qt::CaseInsensitive) == 0;
    if (!post && describes_body) continue;
    head += name + ": " + request().rawHeader(name) + "\r\n";
  }
  // A length set by the caller was copied with the other fields above and must not appear twice.
  if (post && !request().hasRawHeader("Content-Length")) {
    head += "Content-Length: " + QByteArray::number(upload_.size()) + "\r\n";
  }
  head += "Accept-Encoding: identity\r\nConnection: close\r\n\r\n";
  socket_->write(head);
  if (post) socket_->write(upload_);
}

void ZHttpReply::ReceiveAvailable() { Receive(socket_->readAll()); }

void ZHttpReply::Receive(QByteArrayView bytes) {
  RestartIdleTimer();
  // One call may bring the end of the head and part of the body, so the state before it shows
  // whether the head is new.
  const bool had_head = reader_.HasHead();
  QByteArray piece;
  reader_.Take(bytes, piece);
  // Comes before the check for malformed input, so a head that was read is acted on even if the
  // body after it is broken. When TakeHead returns true, the piece is discarded.
  if (!had_head && reader_.HasHead() && TakeHead()) return;
  if (reader_.state() == HttpReplyReader::State::kMalformed) {
    Finish(ProtocolFailure, QStringLiteral("The reply breaks the rules of HTTP"));
    return;
  }
  if (!piece.isEmpty()) {
    body_ += piece;
    body_received_ += piece.size();
    emit readyRead();
    if (isFinished()) return;
    emit downloadProgress(body_received_, reader_.content_length());
    if (isFinished()) return;
  }
  if (reader_.state() == HttpReplyReader::State::kComplete) {
    Finish(ErrorOfStatus(reader_.status()), QString::fromLatin1(reader_.reason()));
  }
}

bool ZHttpReply::TakeHead() {
  const std::optional<Redirect> redirect =
      RedirectOf(url(), operation_, reader_.status(), reader_.FieldValues("Location"), redirects_);
  if (redirect && redirect->refusal == NoError) {
    ++redirects_;
    // The old socket goes first, because Connect overwrites socket_. Connect and SendRequest read
    // url() and operation_, so both are set before it runs.
    DropSocket();
    setUrl(redirect->url);
    operation_ = redirect->operation;
    setOperation(operation_);
    if (operation_ != QNetworkAccessManager::PostOperation) upload_.clear();
    reader_ = HttpReplyReader();
    Connect();
    return true;
  }
  // The head is published before a redirect is refused, so the caller can still see its status and
  // fields.
  PublishHead();
  emit metaDataChanged();
  if (isFinished()) return true;
  if (redirect) {
    Finish(redirect->refusal, QStringLiteral("The redirect is not followed"));
    return true;
  }
  // Nothing here decodes a body, so encoded bytes would otherwise pass for the content.
  const QByteArray encoding = rawHeader("Content-Encoding").trimmed().toLower();
  if (!encoding.isEmpty() && encoding != "identity") {
    Finish(ProtocolFailure, QStringLiteral("The body is encoded"));
    return true;
  }
  return false;
}

void ZHttpReply::PublishHead() {
  setAttribute(QNetworkRequest::HttpStatusCodeAttribute, reader_.status());
  setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, QString::fromLatin1(reader_.reason()));
  // Fields of one name become one, their values joined as Qt's own replies
  // join them.
  RawHeaderList fields;
  // Maps a lower-case name to its place in the list; the first spelling and position are kept.
  QHash<QByteArray, qsizetype> field_of_name;
  for (const auto& [name, value] : reader_.headers()) {
    const QByteArray key = name.toLower();
    const auto same_name = field_of_name.constFind(key);
    if (same_name != field_of_name.constEnd()) {
      QByteArray& joined = fields[*same_name].second;
      // Cookies are joined by a line break because a cookie's own text may contain a comma, as in
      // its expiry date.
      if (!joined.isEmpty()) joined += key == "set-cookie" ? "\n" : ", ";
      joined += value;
    } else if (fields.size() < kMostPublishedFields || key == "content-disposition" || key == "content-length") {
      field_of_name.insert(key, fields.size());
      fields.append({name, value});
    }
  }
  // Qt takes a null value as removal of the field, so an empty field is passed as empty but not
  // null.
  for (const auto& [name, value] : fields) setRawHeader(name, value.isNull() ? QByteArray("") : value);
}

void ZHttpReply::SocketFailed(QAbstractSocket::SocketError error) {
  if (isFinished()) return;
  // Receive may follow a redirect and replace socket_, so the socket and its error text are kept
  // from before.
  QTcpSocket* failed = socket_;
  const QString text = failed->errorString();
  QByteArray rest = failed->readAll();
  // Bytes Qt had already read come first, then those still in the system's buffer.
  if (leftover_) rest += leftover_->Take();
  if (!rest.isEmpty()) {
    Receive(rest);
    if (isFinished() || socket_ != failed) return;
  }
  if (error == QAbstractSocket::RemoteHostClosedError) {
    // Completes only a body that runs to the close. With 10 of 20 declared bytes received, the
    // state stays as it was and the reply fails below.
    reader_.End();
    if (reader_.state() == HttpReplyReader::State::kComplete) {
      Finish(ErrorOfStatus(reader_.status()), QString::fromLatin1(reader_.reason()));
      return;
    }
  }
  Finish(ErrorOfSocket(error), text);
}

void ZHttpReply::Finish(NetworkError error, const QString& text) {
  if (isFinished()) return;
  idle_timer_.stop();
  // Dropped before the signals go out, so the caller's handlers run with the exchange already
  // over.
  DropSocket();
  if (error != NoError) {
    setError(error, text);
    emit errorOccurred(error);
  }
  setFinished(true);
  emit finished();
}

void ZHttpReply::DropSocket() {
  // The duplicate has to go as well, or the connection would stay open.
  leftover_.reset();
  if (!socket_) return;
  // abort() can emit disconnected, which would otherwise come back into SocketFailed.
  socket_->disconnect(this);
  socket_->abort();
  // The socket may be in the middle of emitting a signal.
  socket_->deleteLater();
  socket_ = nullptr;
}

void ZHttpReply::RestartIdleTimer() {
  // Without a positive timeout the timer never starts and the reply may wait without limit.
  const int limit = request().transferTimeout();
  if (limit > 0) idle_timer_.start(limit);
}
