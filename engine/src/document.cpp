/*
 * Gives a page its V8 context and owns what belongs to that page: timers, event listeners and
 * compiled layouts. Native code gets from a context to its Document through an embedder slot,
 * while delayed tasks carry only the document's id and look it up in a table of live documents. A
 * timer goes from AddTimer through Schedule to a renderer task, which calls FireTimer and, for an
 * interval, schedules again. Script may release the document while one of its methods is running,
 * so the methods that call script check for that before they touch members again.
 */
#include "engine/internal/document.h"

#include <unordered_map>

#include "engine/internal/console_log.h"
#include "engine/internal/engine_threads.h"
#include "engine/internal/script_engine.h"

namespace engine {
namespace {

// Embedder data slot of a context that points to its Document.
constexpr int kDocumentSlot = 1;

// Holds plain pointers and owns nothing: the constructor adds an entry and the destructor removes
// it.
std::unordered_map<std::uint32_t, Document*>& LiveDocuments() {
  static std::unordered_map<std::uint32_t, Document*> documents;  // renderer thread only
  return documents;
}

std::uint32_t NextDocumentId() {
  static std::uint32_t next = 0;  // renderer thread only
  // Starts at 1 and counts up, so a late timer task of a released document does not hit a newer
  // one.
  return ++next;
}

}  // namespace

Document::Document(FrameImpl* frame, FileLocation location)
    : id_(NextDocumentId()), frame_(frame), location_(std::move(location)) {
  v8::Isolate* isolate = ScriptIsolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = v8::Context::New(isolate);
  // The slot and the table entry are set before InstallPageEnvironment, so anything it calls can
  // already find the document.
  context->SetAlignedPointerInEmbedderData(kDocumentSlot, this);
  context_.Reset(isolate, context);
  LiveDocuments()[id_] = this;
  InstallPageEnvironment(context, this);
}

Document::~Document() {
  LiveDocuments().erase(id_);
  v8::Isolate* isolate = ScriptIsolate();
  v8::HandleScope scope(isolate);
  // Script objects can keep the context alive after the document is gone. With the slot cleared,
  // FromContext returns null for it instead of a dangling pointer.
  context_.Get(isolate)->SetAlignedPointerInEmbedderData(kDocumentSlot, nullptr);
  // Timers and listeners go with the document; pending timer tasks find no
  // document and do nothing.
  timers_.clear();
  listeners_.clear();
  // The layouts' objects may outlive the document, and hold their compiled
  // layouts: what they hold of the context goes now.
  for (auto& [serial, compiled] : layouts_) compiled->Forget();
  layouts_.clear();
  context_.Reset();
  // As a browser does when a page goes: V8 collects its context sooner.
  isolate->ContextDisposedNotification();
}

Document* Document::FromContext(v8::Local<v8::Context> context) {
  // A context created elsewhere may have no such slot, and reading past the last field is not
  // allowed.
  if (context.IsEmpty() || context->GetNumberOfEmbedderDataFields() <= kDocumentSlot) return nullptr;
  return static_cast<Document*>(context->GetAlignedPointerFromEmbedderData(kDocumentSlot));
}

Document* Document::Current() {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || !isolate->InContext()) return nullptr;
  // Asked for at nearly every script access: beneath a native callback the
  // callback's handle scope takes the context's handle.
  if (InNativeCallback()) return FromContext(isolate->GetCurrentContext());
  v8::HandleScope scope(isolate);
  return FromContext(isolate->GetCurrentContext());
}

Document* Document::Find(std::uint32_t id) {
  auto it = LiveDocuments().find(id);
  return it == LiveDocuments().end() ? nullptr : it->second;
}

void Document::Run(const CefString& code, const std::string& url, int line) {
  v8::Isolate* isolate = ScriptIsolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = context_.Get(isolate);
  v8::Context::Scope context_scope(context);
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Script> script;
  // A failed compilation leaves the script empty and its exception in try_catch, so the check
  // below reports syntax errors and runtime errors alike.
  if (CompileScript(context, code, url, line).ToLocal(&script)) {
    script->Run(context).IsEmpty();  // the result is not used
  }
  if (try_catch.HasCaught()) ReportUncaughtException(context, try_catch);
}

void Document::DispatchEvent(const char* type) {
  auto found = listeners_.find(type);
  if (found == listeners_.end()) return;
  v8::Isolate* isolate = ScriptIsolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = context_.Get(isolate);
  v8::Context::Scope context_scope(context);
  // Listeners added while dispatching wait for the next event, as in a
  // browser; removed ones are skipped.
  std::vector<v8::Local<v8::Function>> snapshot;
  // The local handles keep the functions alive even if a listener removes them during the
  // dispatch.
  for (const auto& listener : found->second) snapshot.push_back(listener.Get(isolate));
  for (v8::Local<v8::Function> listener : snapshot) {
    // Compares through the context's slot, which the destructor clears, so no member is read once
    // the document is gone.
    if (Document::FromContext(context) != this) return;  // released by a listener
    // Looked up again each time, because the previous listener may have added or removed entries
    // and so moved the list's contents.
    auto& current = listeners_[type];
    bool still_registered = false;
    for (const auto& l : current) still_registered = still_registered || l.Get(isolate) == listener;
    if (!still_registered) continue;
    v8::Local<v8::Object> event = v8::Object::New(isolate);
    event->Set(context, v8::String::NewFromUtf8Literal(isolate, "type"), ToV8String(isolate, CefString(type)))
        .FromMaybe(false);
    v8::Local<v8::Value> argv[] = {event};
    // One for each listener, so an exception in one is reported and the next still runs.
    v8::TryCatch try_catch(isolate);
    listener->Call(context, context->Global(), 1, argv).IsEmpty();  // the result is not used
    if (try_catch.HasCaught()) ReportUncaughtException(context, try_catch);
  }
}

int Document::AddTimer(v8::Local<v8::Value> callback, std::vector<v8::Local<v8::Value>> arguments, int delay_ms,
                       bool repeat) {
  v8::Isolate* isolate = ScriptIsolate();
  const int timer_id = next_timer_id_++;
  Timer& timer = timers_[timer_id];
  // Held in persistent handles, as the callback and its arguments must outlast the caller's handle
  // scope. The callback may be a function or a value that FireTimer runs as source text.
  timer.callback.Reset(isolate, callback);
  for (v8::Local<v8::Value> argument : arguments) timer.arguments.emplace_back(isolate, argument);
  timer.delay_ms = delay_ms < 0 ? 0 : delay_ms;
  timer.repeat = repeat;
  Schedule(timer_id, timer.delay_ms);
  return timer_id;
}

// The task already posted is not cancelled: it runs, finds no entry in FireTimer and returns. An
// unknown id has no effect.
void Document::ClearTimer(int timer_id) { timers_.erase(timer_id); }

void Document::Schedule(int timer_id, int delay_ms) {
  // The task captures the id and not the document, which may be gone when the delay ends.
  const std::uint32_t document_id = id_;
  RendererThread().PostDelayed(
      [document_id, timer_id] {
        if (Document* document = Document::Find(document_id)) document->FireTimer(timer_id);
      },
      std::chrono::milliseconds(delay_ms));
}

void Document::FireTimer(int timer_id) {
  auto found = timers_.find(timer_id);
  if (found == timers_.end()) return;
  v8::Isolate* isolate = ScriptIsolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = context_.Get(isolate);
  v8::Context::Scope context_scope(context);
  // All that is needed later is copied out of the entry first, since the callback can clear this
  // timer or release the document.
  v8::Local<v8::Value> callback = found->second.callback.Get(isolate);
  std::vector<v8::Local<v8::Value>> argv;
  for (const auto& argument : found->second.arguments) argv.push_back(argument.Get(isolate));
  const bool repeat = found->second.repeat;
  const int delay_ms = found->second.delay_ms;
  const std::uint32_t document_id = id_;
  // A one-shot timer is gone before its callback runs, so clearing it from inside the callback
  // does nothing.
  if (!repeat) timers_.erase(found);
  if (callback->IsFunction()) {
    v8::TryCatch try_catch(isolate);
    callback.As<v8::Function>()
        ->Call(context, context->Global(), static_cast<int>(argv.size()), argv.data())
        .IsEmpty();  // the result is not used
    if (try_catch.HasCaught()) ReportUncaughtException(context, try_catch);
  } else {
    Run(ToCefString(isolate, callback), location_.url, 0);
  }
  // The callback may have cleared its interval or released the document.
  Document* self = Document::Find(document_id);
  // The next delay starts only after the callback returns: an interval of 100 ms whose callback
  // takes 30 ms runs about every 130 ms.
  if (repeat && self && self->timers_.count(timer_id)) self->Schedule(timer_id, delay_ms);
}

void Document::AddListener(const std::string& type, v8::Local<v8::Function> listener) {
  v8::Isolate* isolate = ScriptIsolate();
  auto& list = listeners_[type];
  for (const auto& existing : list) {
    // A function is kept once for each type, so adding it twice still gives one call per event.
    if (existing.Get(isolate) == listener) return;
  }
  list.emplace_back(isolate, listener);
}

void Document::RemoveListener(const std::string& type, v8::Local<v8::Function> listener) {
  v8::Isolate* isolate = ScriptIsolate();
  auto found = listeners_.find(type);
  if (found == listeners_.end()) return;
  auto& list = found->second;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->Get(isolate) == listener) {
      // Stopping at the first match is enough, since AddListener lets in no duplicates.
      list.erase(it);
      return;
    }
  }
}

CefRefPtr<CompiledLayout> Document::Layout(std::uint64_t serial) const {
  const auto found = layouts_.find(serial);
  return found == layouts_.end() ? nullptr : found->second;
}

void Document::StoreLayout(std::uint64_t serial, CefRefPtr<CompiledLayout> compiled) {
  layouts_[serial] = std::move(compiled);
}

}  // namespace engine
