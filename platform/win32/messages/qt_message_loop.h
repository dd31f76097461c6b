// The message queue of the thread that runs Qt's application object (the host
// thread) and Qt's event loop on that thread are one loop:
//
// - While that thread pumps its messages with GetMessageW or PeekMessageW,
//   Qt's work on the thread is served too: each call first runs one round of
//   Qt's event processing (posted events, due timers, ready sockets), and
//   GetMessageW waits in Qt's event dispatcher, so that a Qt event, a timer
//   or a socket ends its wait as a message does. The queue's own messages are
//   not dispatched during such a round (the caller takes them), except by a Qt
//   event loop that Qt's work itself starts.
// - While Qt's event loop runs on that thread (QCoreApplication::exec,
//   QEventLoop::exec, a modal dialog's exec), messages sent and posted to the
//   queue are delivered to their window procedures. Each round dispatches the
//   posted messages that were waiting when it began, so a message that posts
//   itself again waits for the next round and Qt's own work goes on. WM_QUIT
//   is left in the queue for a message loop of this layer.
// - Waiting (MsgWaitForMultipleObjects, WaitForSingleObject, ...) serves
//   neither: a Qt event posted meanwhile waits until the thread pumps again.
//
// Qt's own event dispatcher stays in place (it also serves the windowing
// system's events of QGuiApplication); the queue is joined to it when the
// QCoreApplication (or QGuiApplication, QApplication) is constructed, on the
// thread that constructs it, and parted from it when the application object
// is destroyed. Nothing needs to be called for this.
#pragma once

// Joins the calling thread's message queue with Qt's event loop on that
// thread. Called on its own when the QCoreApplication is constructed; calling
// it again does nothing. False when there is no QCoreApplication or the
// calling thread is not the one it lives in.
bool JoinMessageQueueWithQtEventLoop();
