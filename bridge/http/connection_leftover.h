// ConnectionLeftover: a second descriptor of a connected socket, so that
// what the server sent before it reset the connection can still be read
// once Qt has dropped the socket. A server that refuses an upload without
// reading it answers and closes; its system then resets the connection,
// Qt's next write fails, and Qt closes its descriptor without reading the
// answer that had already arrived. The connection lives on until this
// object ends too.
#pragma once

#include <QByteArray>
#include <QtGlobal>

class ConnectionLeftover {
 public:
  explicit ConnectionLeftover(qintptr descriptor);
  ~ConnectionLeftover();
  ConnectionLeftover(const ConnectionLeftover&) = delete;
  ConnectionLeftover& operator=(const ConnectionLeftover&) = delete;

  // The bytes that have arrived and are not read yet (at most
  // kMostBytes), without waiting for more.
  QByteArray Take();

  static constexpr qsizetype kMostBytes = 16 * 1024 * 1024;

 private:
  int descriptor_;
};
