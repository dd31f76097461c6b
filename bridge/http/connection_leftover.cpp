/*
 * Duplicates a socket's descriptor and later drains it without blocking; when there is no
 * duplicate, the result is empty.
 */
#include "bridge/http/connection_leftover.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

ConnectionLeftover::ConnectionLeftover(qintptr descriptor)
    : descriptor_(descriptor < 0 ? -1 : ::fcntl(static_cast<int>(descriptor), F_DUPFD_CLOEXEC, 0)) {}

ConnectionLeftover::~ConnectionLeftover() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

QByteArray ConnectionLeftover::Take() {
  QByteArray bytes;
  char buffer[64 * 1024];
  while (descriptor_ >= 0 && bytes.size() < kMostBytes) {
    const ssize_t count = ::recv(descriptor_, buffer, sizeof buffer, MSG_DONTWAIT);
    // Zero means the peer has closed; a negative count means an error or nothing waiting.
    if (count <= 0) break;
    bytes.append(buffer, count);
  }
  return bytes;
}
