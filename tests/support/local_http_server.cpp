/*
 * Answers HTTP requests from a test with canned replies, using blocking Qt sockets that live on
 * one background thread. For each connection the thread parses the request, records it, waits
 * while replies are held, then writes what the handler returns and closes. Recording comes before
 * the wait, so a test can hold replies, see the request in Requests and only then release it. The
 * handler runs on the server thread, so state it shares with the test needs its own
 * synchronisation. The stop flag and body limit are atomics, while the record and the held flag
 * each have a mutex.
 */
#include "tests/support/local_http_server.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace http_test {
namespace {

constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
constexpr qsizetype kMaxBodyBytes = 16 * 1024 * 1024;
// How long one read or write may stall before the connection is dropped: a
// safety net against a client that went away, not a measure of anything.
constexpr int kStallMilliseconds = 30000;
// How often the accepting loop looks at the stop request.
constexpr int kAcceptPollMilliseconds = 20;

// Reads a request's head and, of its body, all of it or at most
// |most_body_bytes| when that is not negative.
std::optional<ReceivedRequest> ReadRequest(QTcpSocket& socket, qsizetype most_body_bytes) {
  QByteArray data;
  qsizetype header_end = -1;
  // The search covers all data gathered so far, so a blank line split between two reads is still
  // found.
  while ((header_end = data.indexOf("\r\n\r\n")) < 0) {
    if (data.size() > kMaxHeaderBytes || !socket.waitForReadyRead(kStallMilliseconds)) return std::nullopt;
    data += socket.readAll();
  }
  ReceivedRequest request;
  const QList<QByteArray> lines = data.left(header_end).split('\n');
  const QList<QByteArray> request_line = lines.value(0).trimmed().split(' ');
  if (request_line.size() != 3) return std::nullopt;
  request.method = request_line[0];
  request.target = request_line[1];
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon > 0) request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
  }
  bool has_length = false;
  qsizetype length = request.Header("Content-Length").toLongLong(&has_length);
  // With a limit of 10 and a Content-Length of 100, length becomes 10. Without that header it
  // becomes 0 and the recorded body is empty.
  if (most_body_bytes >= 0) {
    length = has_length ? qMin(length, most_body_bytes) : 0;
    has_length = true;
  }
  if (has_length && (length < 0 || length > kMaxBodyBytes)) return std::nullopt;
  // The read that completed the head may already hold body bytes; the 4 skips the blank line's
  // "\r\n\r\n".
  request.body = data.mid(header_end + 4);
  while (has_length && request.body.size() < length) {
    if (!socket.waitForReadyRead(kStallMilliseconds)) return std::nullopt;
    request.body += socket.readAll();
  }
  if (has_length) request.body.truncate(length);
  return request;
}

bool Send(QTcpSocket& socket, const QByteArray& data) {
  // write only queues the data. No event loop runs on this thread, so the wait below is what moves
  // it out.
  socket.write(data);
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(kStallMilliseconds)) return false;
  }
  return true;
}

void WriteReply(QTcpSocket& socket, const CannedReply& reply) {
  QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  if (reply.send_length) head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  if (!reply.raw.isEmpty()) {
    Send(socket, reply.raw);
  } else if (reply.pause_before_each_body_byte_ms > 0) {
    bool sent = Send(socket, head);
    // The first failed write ends the loop, so a departed client does not cost the remaining
    // pauses.
    for (qsizetype i = 0; sent && i < reply.body.size(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(reply.pause_before_each_body_byte_ms));
      sent = Send(socket, reply.body.mid(i, 1));
    }
  } else {
    Send(socket, head + reply.body);
  }
  if (reply.hold_open) socket.waitForDisconnected(kStallMilliseconds);
  socket.disconnectFromHost();
  if (socket.state() != QAbstractSocket::UnconnectedState) socket.waitForDisconnected(kStallMilliseconds);
}

}  // namespace

CannedReply Reply(int status, QByteArray reason, HeaderList headers, QByteArray body) {
  CannedReply reply;
  reply.status = status;
  reply.reason = std::move(reason);
  reply.headers = std::move(headers);
  reply.body = std::move(body);
  return reply;
}

// An absent header gives an empty value, on which toLongLong reports failure; ReadRequest learns
// that way that no length was sent.
QByteArray ReceivedRequest::Header(const QByteArray& name) const {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return QByteArray();
}

LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
  std::promise<quint16> listening;
  std::future<quint16> port = listening.get_future();
  thread_ = std::thread([this, listening = std::move(listening)]() mutable {
    // Created inside the thread because Qt sockets belong to the thread that makes them.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
      listening.set_value(0);
      return;
    }
    listening.set_value(server.serverPort());
    while (!stop_) {
      if (!server.waitForNewConnection(kAcceptPollMilliseconds)) continue;
      while (QTcpSocket* connection = server.nextPendingConnection()) {
        std::unique_ptr<QTcpSocket> socket(connection);
        std::optional<ReceivedRequest> request = ReadRequest(*socket, answer_after_body_bytes_);
        // An unreadable request is neither recorded nor answered; destroying the socket closes the
        // connection.
        if (!request) continue;
        {
          std::lock_guard guard(requests_lock_);
          requests_.push_back(*request);
        }
        WaitWhileHeld();
        WriteReply(*socket, handler_(*request));
      }
    }
  });
  // Blocks until the thread has tried to listen, so Url has its port once construction ends.
  port_ = port.get();
}

LocalHttpServer::~LocalHttpServer() {
  // Must precede the join: a thread waiting in WaitWhileHeld would otherwise never finish.
  ReleaseReplies();
  stop_ = true;
  thread_.join();
}

QString LocalHttpServer::Url(const QString& path) const {
  // The path goes in last, so a "%20" in it is not taken for a placeholder.
  return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

std::vector<ReceivedRequest> LocalHttpServer::Requests() const {
  std::lock_guard guard(requests_lock_);
  return requests_;
}

void LocalHttpServer::HoldReplies() {
  std::lock_guard guard(hold_lock_);
  held_ = true;
}

void LocalHttpServer::ReleaseReplies() {
  {
    std::lock_guard guard(hold_lock_);
    held_ = false;
  }
  hold_changed_.notify_all();
}

void LocalHttpServer::AnswerAfterBodyBytes(qsizetype bytes) { answer_after_body_bytes_ = bytes; }

void LocalHttpServer::WaitWhileHeld() {
  std::unique_lock lock(hold_lock_);
  // The predicate returns at once when nothing is held and absorbs spurious wakeups.
  hold_changed_.wait(lock, [this] { return !held_; });
}

}  // namespace http_test
