/*
 * Asks the user first and passes the stop request on only after OK; the condition goes along
 * unevaluated, because the wait may end while the box is open.
 */
#include "bridge/service/unresponsive_script.h"

#include <utility>

#include <QString>

#include "bridge/service/message_boxes.h"
#include "engine/engine_script_control.h"

namespace {

constexpr char kUnresponsiveRunQuestion[] =
    "A script of an add-in has been running for a long time without using the application. It may have stopped "
    "responding.\n\nStop the script?";

}  // namespace

void OfferToStopScript(std::function<bool()> still_stuck) {
  if (!ShowConfirmMessageBox(QString::fromUtf8(kUnresponsiveRunQuestion))) return;
  CefEngineRequestScriptStop(std::move(still_stuck));
}
