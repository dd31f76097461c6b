// Internal: delivering sent messages and handing messages across threads.
#pragma once

#include "platform/win32/messages/message_queue.h"

namespace win32_internal {

// Owning thread: delivers the sent messages waiting in `queue`.
void DeliverSentMessages(MessageQueue& queue);

// Hands a message (or a destroy request) to the thread of `target` and waits
// for its result, delivering the messages sent to the calling thread
// meanwhile. 0 when that thread ends first.
LRESULT SendToOtherThread(MessageQueue& target, SentMessage::Kind kind, HWND hwnd, UINT message, WPARAM wParam,
                          LPARAM lParam);

// Qt's event loop serves the calling thread's queue: delivers the sent
// messages, then dispatches the posted messages that were waiting when it
// started (a message posted meanwhile waits for the next round). WM_QUIT stays
// in the queue for a message loop of this layer.
void DispatchPendingMessagesForQtLoop();

}  // namespace win32_internal
