// A frame's loaded document on the renderer thread: its script context with
// the page environment (window, timers, console, load listeners).
#pragma once

#include <v8.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/cef_ref_ptr.h"
#include "engine/cef_string.h"
#include "engine/internal/file_url.h"

namespace engine {

class CompiledLayout;
class FrameImpl;

class Document {
 public:
  // Makes the document's context and its page environment.
  Document(FrameImpl* frame, FileLocation location);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // The document of a context, null once the context was released.
  static Document* FromContext(v8::Local<v8::Context> context);
  // The document of the current context (renderer thread); null outside a
  // context or in a context of no document.
  static Document* Current();
  // The live document with this id, or null.
  static Document* Find(std::uint32_t id);

  std::uint32_t id() const { return id_; }
  FrameImpl* frame() const { return frame_; }
  const FileLocation& location() const { return location_; }
  v8::Local<v8::Context> context(v8::Isolate* isolate) const { return context_.Get(isolate); }

  // Runs |code| in the context; an uncaught exception goes to the console
  // log. |line| is 1-based.
  void Run(const CefString& code, const std::string& url, int line);
  // Calls the listeners registered for |type| in registration order.
  void DispatchEvent(const char* type);

  // Timers of setTimeout and setInterval.
  int AddTimer(v8::Local<v8::Value> callback, std::vector<v8::Local<v8::Value>> arguments, int delay_ms, bool repeat);
  void ClearTimer(int timer_id);

  // Listeners of addEventListener and removeEventListener.
  void AddListener(const std::string& type, v8::Local<v8::Function> listener);
  void RemoveListener(const std::string& type, v8::Local<v8::Function> listener);

  // Object layouts as compiled for this context, by the layouts' serials
  // (object_layout.cpp); null when none is stored. They go with the
  // document.
  CefRefPtr<CompiledLayout> Layout(std::uint64_t serial) const;
  void StoreLayout(std::uint64_t serial, CefRefPtr<CompiledLayout> compiled);

 private:
  struct Timer {
    v8::Global<v8::Value> callback;  // a function, or a code string
    std::vector<v8::Global<v8::Value>> arguments;
    int delay_ms = 0;
    bool repeat = false;
  };

  void Schedule(int timer_id, int delay_ms);
  void FireTimer(int timer_id);

  const std::uint32_t id_;
  FrameImpl* const frame_;
  const FileLocation location_;
  v8::Global<v8::Context> context_;
  std::map<int, Timer> timers_;
  int next_timer_id_ = 1;
  std::map<std::string, std::vector<v8::Global<v8::Function>>> listeners_;
  std::unordered_map<std::uint64_t, CefRefPtr<CompiledLayout>> layouts_;
};

// Installs window, console, the timer functions and the listener functions
// into a new context of |document|.
void InstallPageEnvironment(v8::Local<v8::Context> context, Document* document);

}  // namespace engine
