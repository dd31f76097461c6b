#include "engine/internal/script_stop.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/engine_script_control.h"
#include "engine/internal/console_log.h"
#include "engine/internal/script_engine.h"

namespace engine {
namespace {

// How far the heap limit is raised each time the heap nears it: room for
// the stopped script to unwind and for the collection that follows.
constexpr std::size_t kUnwindHeadroom = 64 * 1024 * 1024;

// Stop requests from any thread, for the isolate while it serves them.
struct StopRequests {
  std::mutex mutex;
  v8::Isolate* isolate = nullptr;
  std::vector<std::function<bool()>> pending;
};

StopRequests& Requests() {
  static StopRequests* requests = new StopRequests;  // used until the process ends
  return *requests;
}

// The stop in progress; renderer thread only.
CefScriptStop g_stop = CefScriptStop::kNone;
bool g_stop_reported = false;

void ClearStop() {
  g_stop = CefScriptStop::kNone;
  g_stop_reported = false;
}

void Stop(v8::Isolate* isolate, CefScriptStop reason) {
  if (g_stop == CefScriptStop::kNone) g_stop = reason;
  isolate->TerminateExecution();
}

std::size_t OnNearHeapLimit(void* data, std::size_t current_limit, std::size_t) {
  Stop(static_cast<v8::Isolate*>(data), CefScriptStop::kOutOfMemory);
  return current_limit + kUnwindHeadroom;
}

// Runs on the renderer thread while it runs script.
void ServeStopRequests(v8::Isolate* isolate, void*) {
  std::vector<std::function<bool()>> requests;
  {
    std::lock_guard lock(Requests().mutex);
    requests.swap(Requests().pending);
  }
  for (const auto& confirm : requests) {
    if (confirm()) Stop(isolate, CefScriptStop::kRequested);
  }
}

}  // namespace

void StartScriptStops(v8::Isolate* isolate) {
  ClearStop();
  isolate->AddNearHeapLimitCallback(OnNearHeapLimit, isolate);
  // Once the heap has shrunk again, the limit goes back to where it began.
  isolate->AutomaticallyRestoreInitialHeapLimit();
  std::lock_guard lock(Requests().mutex);
  Requests().isolate = isolate;
}

void EndScriptStops() {
  std::vector<std::function<bool()>> dropped;
  {
    std::lock_guard lock(Requests().mutex);
    Requests().isolate = nullptr;
    dropped.swap(Requests().pending);
  }
  ClearStop();
}

void EndScriptStop(v8::Isolate* isolate) {
  if (g_stop == CefScriptStop::kNone) return;
  isolate->CancelTerminateExecution();
  ClearStop();
}

void ReportScriptStop(v8::Local<v8::Context> context) {
  if (g_stop == CefScriptStop::kNone || g_stop_reported) return;
  g_stop_reported = true;
  WriteConsoleError(
      g_stop == CefScriptStop::kOutOfMemory ? "Uncaught Error: Out of memory" : "Uncaught Error: Script stopped", "",
      BrowserIdOfContext(context));
}

}  // namespace engine

void CefEngineRequestScriptStop(std::function<bool()> confirm) {
  if (!confirm) return;
  engine::StopRequests& requests = engine::Requests();
  std::lock_guard lock(requests.mutex);
  if (!requests.isolate) return;
  requests.pending.push_back(std::move(confirm));
  requests.isolate->RequestInterrupt(engine::ServeStopRequests, nullptr);
}

bool CefEngineScriptStopping() {
  v8::Isolate* isolate = engine::ScriptIsolate();
  return isolate != nullptr && isolate->IsExecutionTerminating();
}

CefScriptStop CefEngineTakeScriptStop() {
  v8::Isolate* isolate = engine::ScriptIsolate();
  if (!isolate) return CefScriptStop::kNone;
  const CefScriptStop stop = engine::g_stop;
  engine::EndScriptStop(isolate);
  return stop;
}
