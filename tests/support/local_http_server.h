// A small HTTP/1.1 server on 127.0.0.1 for the transfer tests. It runs on a
// thread of its own from construction to destruction, serves one
// connection at a time, answers each request with what the test's handler
// returns and closes the connection after it, and records every request it
// read. Requests are bounded (headers and body sizes); nothing listens
// beyond the loopback address. A test may make it misbehave: send bytes of
// its own making, send a body slowly, answer before reading a request's
// body, or not answer at all.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace http_test {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct ReceivedRequest {
  QByteArray method;
  QByteArray target;  // as the request line gives it: path and query
  HeaderList headers;
  QByteArray body;

  // The first header of that name (compared without case), or empty.
  QByteArray Header(const QByteArray& name) const;
};

struct CannedReply {
  int status = 200;
  QByteArray reason = "OK";
  HeaderList headers;
  QByteArray body;
  // Without a length the body ends when the connection closes.
  bool send_length = true;
  // After the reply the connection stays open until the client closes it.
  bool hold_open = false;
  // When not empty, sent as they are in place of the reply the fields above
  // make.
  QByteArray raw;
  // When not zero, the body goes out one byte at a time, each after this
  // pause.
  int pause_before_each_body_byte_ms = 0;
};

// A reply of |status| and |reason| with |headers| and |body|.
CannedReply Reply(int status, QByteArray reason, HeaderList headers, QByteArray body);

class LocalHttpServer {
 public:
  using Handler = std::function<CannedReply(const ReceivedRequest&)>;

  // Listens on 127.0.0.1 at a free port before it returns (port 0 in Url
  // when it could not).
  explicit LocalHttpServer(Handler handler);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // "http://127.0.0.1:<port><path>"
  QString Url(const QString& path) const;
  std::vector<ReceivedRequest> Requests() const;

  // While held, a request that has been read waits for its answer until
  // ReleaseReplies (or the server's end).
  void HoldReplies();
  void ReleaseReplies();

  // From now on a request is answered once its headers and |bytes| bytes of
  // its body have been read: the rest is left unread (the request records
  // what was read), and closing the connection with bytes unread resets it.
  void AnswerAfterBodyBytes(qsizetype bytes);

 private:
  void WaitWhileHeld();

  Handler handler_;
  std::atomic<bool> stop_{false};
  // Negative: the whole body is read.
  std::atomic<qsizetype> answer_after_body_bytes_{-1};
  quint16 port_ = 0;
  mutable std::mutex requests_lock_;
  std::vector<ReceivedRequest> requests_;
  std::mutex hold_lock_;
  std::condition_variable hold_changed_;
  bool held_ = false;
  std::thread thread_;
};

}  // namespace http_test
