#include "bridge/service/unresponsive_script.h"

#include <algorithm>
#include <utility>

#include <QString>

#include "bridge/service/message_boxes.h"
#include "engine/engine_script_control.h"
#include "platform/win32/synchronization/waits.h"

namespace {

constexpr char kUnresponsiveRunQuestion[] =
    "A script of an add-in has been running for a long time without using the application. It may have stopped "
    "responding.\n\nStop the script?";

}  // namespace

DWORD MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
  return static_cast<DWORD>(std::clamp<long long>(left, 0, INFINITE - 1));
}

void OfferToStopScript(std::function<bool()> still_stuck) {
  if (!ShowConfirmMessageBox(QString::fromUtf8(kUnresponsiveRunQuestion))) return;
  CefEngineRequestScriptStop(std::move(still_stuck));
}

