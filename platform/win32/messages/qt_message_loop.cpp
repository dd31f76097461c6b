#include "platform/win32/messages/qt_message_loop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/win32/messages/message_delivery.h"
#include "platform/win32/messages/message_queue.h"
#include "platform/win32/messages/qt_loop_round.h"

namespace win32_internal {

namespace {

// Qt's event-loop levels at which a GetMessageW or PeekMessageW of this
// thread is running a round of Qt's work; innermost last.
thread_local std::vector<int> retrievalRoundLevels;

int CurrentLoopLevel() { return QThread::currentThread()->loopLevel(); }

bool InsideRetrievalRound() {
  return !retrievalRoundLevels.empty() && retrievalRoundLevels.back() == CurrentLoopLevel();
}

QEvent::Type PumpEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// Lives on the host thread as a child of the application object. When the
// queue gets something to deliver, a pump event is posted to it (at most one
// at a time); Qt delivers that event in whichever of its loops runs, and the
// pump then dispatches the queue's messages.
class QueuePump : public QObject, public QueueWakeHook {
 public:
  explicit QueuePump(std::shared_ptr<MessageQueue> queue)
      : QObject(QCoreApplication::instance()), queue_(std::move(queue)) {
    queue_->SetWakeHook(this);
    queue_->WakeHookIfWorkLeft();
  }
  ~QueuePump() override { queue_->SetWakeHook(nullptr); }

  void QueueHasWork() override {
    if (!pumpEventPosted_.exchange(true)) QCoreApplication::postEvent(this, new QEvent(PumpEventType()));
  }

  bool event(QEvent* event) override {
    if (event->type() != PumpEventType()) return QObject::event(event);
    pumpEventPosted_.store(false);
    // Inside a retrieval's round the retrieval itself takes the messages.
    if (!InsideRetrievalRound()) DispatchPendingMessagesForQtLoop();
    return true;
  }

 private:
  const std::shared_ptr<MessageQueue> queue_;
  std::atomic<bool> pumpEventPosted_{false};
};

}  // namespace

void RunQtRound(bool wait) {
  struct RoundScope {
    RoundScope() { retrievalRoundLevels.push_back(CurrentLoopLevel()); }
    ~RoundScope() { retrievalRoundLevels.pop_back(); }
  } scope;
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

}  // namespace win32_internal

bool JoinMessageQueueWithQtEventLoop() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || application->thread() != QThread::currentThread()) return false;
  const auto queue = win32_internal::CurrentThreadQueuePtr();
  if (!queue->HasWakeHook()) new win32_internal::QueuePump(queue);
  return true;
}

namespace {
void JoinWhenApplicationStarts() { JoinMessageQueueWithQtEventLoop(); }
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(JoinWhenApplicationStarts)
