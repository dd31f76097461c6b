// Internal: the share of Qt's work that GetMessageW and PeekMessageW do on the
// thread whose queue is joined with Qt's event loop.
#pragma once

namespace win32_internal {

// Runs one round of Qt's event processing (posted events, due timers, ready
// sockets) on the calling thread; with `wait`, blocks until there is Qt work
// or the queue gets a message. Messages of the queue are not dispatched
// during the round, except by a Qt event loop started inside it.
void RunQtRound(bool wait);

}  // namespace win32_internal
