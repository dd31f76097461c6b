/*
 * Keeps the latest console messages in a bounded log shared by the whole process, and hands each
 * new one to stderr, to an optional listener and to the browser it belongs to. Errors and uncaught
 * script exceptions are first made into an entry, then take the same path through
 * WriteConsoleMessage, the one place that appends. The log's mutex guards both the queue and the
 * listener, while the echo flag is atomic and read outside that lock.
 */
#include "engine/internal/console_log.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

#include "engine/internal/script_engine.h"
#include "engine/internal/script_stop.h"

namespace engine {
namespace {

struct ConsoleLog {
  std::mutex mutex;
  std::deque<CefConsoleMessage> messages;
  std::function<void(const CefConsoleMessage&)> listener;
};

ConsoleLog& Log() {
  static ConsoleLog* log = new ConsoleLog;  // used until the process ends
  return *log;
}

std::atomic<bool> g_echo{true};

const char* LevelName(CefConsoleLevel level) {
  switch (level) {
    case CefConsoleLevel::kDebug:
      return "DEBUG";
    case CefConsoleLevel::kLog:
      return "LOG";
    case CefConsoleLevel::kInfo:
      return "INFO";
    case CefConsoleLevel::kWarning:
      return "WARNING";
    case CefConsoleLevel::kError:
      return "ERROR";
  }
  return "LOG";
}

}  // namespace

void SetConsoleEcho(bool echo) { g_echo = echo; }

void WriteConsoleError(std::string message, std::string source, int browser_id) {
  CefConsoleMessage entry;
  entry.level = CefConsoleLevel::kError;
  entry.message = std::move(message);
  entry.source = std::move(source);
  entry.browser_id = browser_id;
  WriteConsoleMessage(std::move(entry));
}

void WriteConsoleMessage(CefConsoleMessage message) {
  // Copied under the lock but called after it is released, so a listener may read the log or write
  // to it without deadlocking on the mutex. A listener replaced meanwhile on another thread can
  // still receive this message.
  std::function<void(const CefConsoleMessage&)> listener;
  {
    ConsoleLog& log = Log();
    std::lock_guard lock(log.mutex);
    // Copied, not moved, as the message is still needed for the echo, the listener and the
    // browser.
    log.messages.push_back(message);
    while (log.messages.size() > kConsoleLogCapacity) log.messages.pop_front();
    listener = log.listener;
  }
  if (g_echo) {
    std::fprintf(stderr, "[CONSOLE %s] %s (%s:%d)\n", LevelName(message.level), message.message.c_str(),
                 message.source.c_str(), message.line);
  }
  if (listener) listener(message);
  ForwardConsoleMessage(message);
}

void ReportUncaughtException(v8::Local<v8::Context> context, v8::TryCatch& try_catch) {
  // A terminated script has no ordinary exception to describe, so it is reported as a stop and
  // adds no entry here.
  if (try_catch.HasTerminated()) {
    ReportScriptStop(context);
    return;
  }
  v8::Isolate* isolate = context->GetIsolate();
  v8::HandleScope scope(isolate);
  v8::Context::Scope context_scope(context);
  CefConsoleMessage entry;
  entry.level = CefConsoleLevel::kError;
  v8::Local<v8::Value> stack;
  // A thrown value that is not an object has no stack, so the exception itself is used: "throw 5"
  // becomes "Uncaught 5".
  if (try_catch.StackTrace(context).ToLocal(&stack) && stack->IsString()) {
    entry.message = "Uncaught " + ToUtf8(isolate, stack);
  } else if (!try_catch.Exception().IsEmpty()) {
    entry.message = "Uncaught " + ToUtf8(isolate, try_catch.Exception());
  } else {
    entry.message = "Uncaught exception";
  }
  v8::Local<v8::Message> message = try_catch.Message();
  if (!message.IsEmpty()) {
    entry.source = ScriptNameText(isolate, message->GetScriptResourceName()).ToString();
    entry.line = message->GetLineNumber(context).FromMaybe(0);
  }
  entry.browser_id = BrowserIdOfContext(context);
  WriteConsoleMessage(std::move(entry));
}

}  // namespace engine

std::vector<CefConsoleMessage> CefEngineConsoleMessages() {
  engine::ConsoleLog& log = engine::Log();
  std::lock_guard lock(log.mutex);
  // The copy is made before the guard unlocks, so the caller gets a consistent list, oldest
  // message first.
  return {log.messages.begin(), log.messages.end()};
}

void CefEngineClearConsoleMessages() {
  engine::ConsoleLog& log = engine::Log();
  std::lock_guard lock(log.mutex);
  log.messages.clear();
}

void CefEngineSetConsoleListener(std::function<void(const CefConsoleMessage&)> listener) {
  engine::ConsoleLog& log = engine::Log();
  std::lock_guard lock(log.mutex);
  // An empty function turns the listener off, since WriteConsoleMessage tests it before the call.
  log.listener = std::move(listener);
}
