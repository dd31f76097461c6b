/*
 * Loads a page from a file into a frame and drives it to its end across two threads. StartLoad
 * reads the file on the UI thread and posts CommitDocument to the renderer thread, which replaces
 * the old document, runs the page's scripts and then loads its inner frames one at a time. Each
 * inner frame goes through StartLoad again, and its done callback resumes the parent. A shared
 * FrameLoad travels through the posted tasks; steps test current() because a script or the host
 * may have started another load meanwhile. Dropped or not, a load has to reach EndLoad, or the
 * browser's running count never falls back.
 */
#include "engine/internal/page_loader.h"

#include <map>
#include <memory>

#include "engine/internal/browser_events.h"
#include "engine/internal/console_log.h"
#include "engine/internal/document.h"
#include "engine/internal/engine_core.h"
#include "engine/internal/engine_threads.h"
#include "engine/internal/file_url.h"
#include "engine/internal/html_document.h"
#include "engine/internal/html_nesting.h"
#include "engine/internal/script_engine.h"
#include "engine/internal/v8_context_impl.h"

namespace engine {
namespace {

// One load of one frame, handed from step to step.
struct FrameLoad {
  CefRefPtr<FrameImpl> frame;
  // Value from BeginLoad; current() compares it with the frame to detect that this load has been
  // superseded.
  std::uint64_t generation = 0;
  FileLocation location;
  std::string html;
  // May be empty. For an inner frame it continues the parent's chain, so it has to run even when
  // the load fails.
  std::function<void()> done;
  bool ended = false;  // UI thread
  // Inner frames of the new document and their src, loaded one after the
  // other once the document's own scripts have run.
  std::vector<std::pair<CefRefPtr<FrameImpl>, std::string>> inner_frames;
  std::size_t next_inner_frame = 0;

  BrowserImpl* browser() const { return frame->browser(); }
  bool current() const { return frame->IsCurrentLoad(generation) && browser()->state() == BrowserImpl::State::kOpen; }
};

using LoadPtr = std::shared_ptr<FrameLoad>;

// The browser's count of running loads, for OnLoadingStateChange (UI).
std::map<int, int>& RunningLoads() {
  static std::map<int, int> loads;
  return loads;
}

// Just the step from 0 to 1 is announced. A page with one inner frame counts 1, 2, 1, 0, so the
// host sees a single start and a single stop.
void BeginBrowserLoad(BrowserImpl* browser) {
  if (RunningLoads()[browser->GetIdentifier()]++ > 0) return;
  browser->SetLoading(true);
  if (CefRefPtr<CefLoadHandler> handler = browser->LoadHandler()) {
    handler->OnLoadingStateChange(browser, true, false, false);
  }
}

// A missing entry means ForgetBrowserLoads came first, so there is nothing to count down. The
// entry is erased before the state test so that a closed browser leaves none behind.
void EndBrowserLoad(BrowserImpl* browser) {
  auto found = RunningLoads().find(browser->GetIdentifier());
  if (found == RunningLoads().end() || --found->second > 0) return;
  RunningLoads().erase(found);
  if (browser->state() != BrowserImpl::State::kOpen) return;
  browser->SetLoading(false);
  if (CefRefPtr<CefLoadHandler> handler = browser->LoadHandler()) {
    handler->OnLoadingStateChange(browser, false, false, false);
  }
}

// UI: tells the host's listener that a page of a browser's main frame
// opened nothing.
void ReportFailedMainFrameLoad(FrameImpl* frame, const std::string& url, const std::string& error) {
  if (!frame->IsMain()) return;
  CefBrowserEvent event;
  event.kind = CefBrowserEvent::Kind::kLoadFailed;
  event.browser_id = frame->browser()->GetIdentifier();
  event.url = url;
  event.error = error;
  ReportBrowserEvent(event);
}

// UI: the last step of every load, whatever happened to it.
void EndLoad(const LoadPtr& load) {
  // A second call must not lower the count or run done again.
  if (load->ended) return;
  load->ended = true;
  EndBrowserLoad(load->browser());
  if (load->done) load->done();
}

// The ended flag and the running count belong to the UI thread, so renderer steps finish a load
// through a task.
void PostEndLoad(const LoadPtr& load) {
  UiThread().Post([load] { EndLoad(load); });
}

void LoadNextInnerFrame(const LoadPtr& load);

void ReportTooDeeplyNested(int browser_id, const std::string& url) {
  WriteConsoleError("Failed to load page: its elements nest deeper than " + std::to_string(kMaxPageNesting) + " levels",
                    url, browser_id);
}

// Renderer: runs the page's scripts in document order and notes its inner
// frames.
void RunPage(const LoadPtr& load, Document* document) {
  v8::Isolate* isolate = ScriptIsolate();
  for (const PageItem& item : ParsePageItems(load->html)) {
    // The previous item's script may have navigated the frame or closed the browser; the document
    // may then be destroyed, so it is compared here before it is used.
    if (!load->current() || load->frame->document() != document) return;
    if (item.kind == PageItem::Kind::kFrame) {
      ResolvedLocation resolved = ResolveReference(load->location, item.src);
      // A src that can't be resolved is kept as written, leaving StartLoad to deal with it.
      const std::string url = resolved.location ? resolved.location->url : item.src;
      CefRefPtr<FrameImpl> inner = new FrameImpl(load->frame->browser(), load->frame, CefString(item.name));
      // The frame becomes a child at once, so later scripts of the page run with it in place,
      // though its own load waits.
      load->frame->children().push_back(inner);
      load->inner_frames.emplace_back(inner, url);
      continue;
    }
    if (!item.has_src) {
      document->Run(CefString(item.text), load->location.url, item.line);
    } else {
      ResolvedLocation resolved = ResolveReference(load->location, item.src);
      std::optional<std::string> code;
      if (resolved.location) code = ReadFileBytes(resolved.location->path);
      if (code) {
        document->Run(CefString(*code), resolved.location->url, 1);
      } else {
        // A missing script doesn't stop the page. A resolved path that can't be read gives
        // ERR_FILE_NOT_FOUND with the full URL; otherwise the resolver's error goes out with the
        // src as written.
        WriteConsoleError("Failed to load resource: net::" +
                              (resolved.location ? std::string("ERR_FILE_NOT_FOUND") : resolved.error.text),
                          resolved.location ? resolved.location->url : item.src, load->browser()->GetIdentifier());
      }
    }
    // The isolate's microtask policy is explicit, so promise callbacks queued by this script run
    // here, before the next script starts.
    v8::HandleScope scope(isolate);
    isolate->PerformMicrotaskCheckpoint();
  }
}

// Renderer: the new document of a load.
void CommitDocument(const LoadPtr& load) {
  // The load may have gone stale while the task was queued; the frame's present document is then
  // left alone.
  if (!load->current()) {
    PostEndLoad(load);
    return;
  }
  FrameImpl* frame = load->frame.get();
  // Goes before SetDocument so that the host hears of the old contexts' release before the new
  // context's creation.
  ReleaseFrameDocuments(frame);
  frame->SetDocument(std::make_unique<Document>(frame, load->location));
  Document* document = frame->document();
  v8::Isolate* isolate = ScriptIsolate();
  // The host gets the context before any page script runs, so whatever it adds to the global
  // object is there for them.
  if (CefRefPtr<CefRenderProcessHandler> handler = RenderProcessHandler()) {
    v8::HandleScope scope(isolate);
    v8::Local<v8::Context> context = document->context(isolate);
    v8::Context::Scope context_scope(context);
    handler->OnContextCreated(frame->browser(), frame, new V8ContextImpl(isolate, context));
  }
  RunPage(load, document);
  if (!load->current() || frame->document() != document) {
    PostEndLoad(load);
    return;
  }
  document->DispatchEvent("DOMContentLoaded");
  LoadNextInnerFrame(load);
}

// Renderer: the page's "load" listeners, once its inner frames have loaded.
void FinishDocument(const LoadPtr& load) {
  Document* document = load->frame->document();
  if (document) document->DispatchEvent("load");
  UiThread().Post([load] {
    // A "load" listener may have started another load: OnLoadEnd is then skipped, but EndLoad
    // still runs.
    if (load->current()) {
      if (CefRefPtr<CefLoadHandler> handler = load->browser()->LoadHandler()) {
        handler->OnLoadEnd(load->browser(), load->frame.get(), 200);
      }
    }
    EndLoad(load);
  });
}

// Starts one inner frame per call and returns. With two frames, the first call posts frame 0, its
// done callback leads to a second call that posts frame 1, and the third finds index 2 equal to
// the size and finishes the document.
void LoadNextInnerFrame(const LoadPtr& load) {
  if (!load->current()) {
    PostEndLoad(load);
    return;
  }
  while (load->next_inner_frame < load->inner_frames.size()) {
    auto [inner, url] = load->inner_frames[load->next_inner_frame++];
    // Frames invalidated since the page was parsed are passed over.
    if (!inner->IsValid()) continue;
    // Copied by name: clang 14 cannot capture structured bindings.
    UiThread().Post([load, inner = inner, url = url] {
      StartLoad(inner, url, [load] { RendererThread().Post([load] { LoadNextInnerFrame(load); }); });
    });
    return;
  }
  FinishDocument(load);
}

}  // namespace

// Runs on the UI thread and reads the file there. If the browser isn't open or the frame is
// invalid, done runs immediately, so a waiting parent still goes on.
void StartLoad(CefRefPtr<FrameImpl> frame, const std::string& url, std::function<void()> done) {
  BrowserImpl* browser = frame->browser();
  if (browser->state() != BrowserImpl::State::kOpen || !frame->IsValid()) {
    if (done) done();
    return;
  }
  auto load = std::make_shared<FrameLoad>();
  load->frame = frame;
  load->generation = frame->BeginLoad();
  load->done = std::move(done);
  BeginBrowserLoad(browser);

  ResolvedLocation resolved = ResolvePageUrl(url);
  std::optional<std::string> html;
  LocationError error = resolved.error;
  if (resolved.location) {
    load->location = *resolved.location;
    html = ReadFileBytes(resolved.location->path);
    if (!html) error = {ERR_FILE_NOT_FOUND, "ERR_FILE_NOT_FOUND"};
  }
  // Tested before the text reaches the parser; dropping html sends the load down the failure path
  // below.
  if (html && MayNestDeeperThan(*html, kMaxPageNesting)) {
    ReportTooDeeplyNested(browser->GetIdentifier(), load->location.url);
    html.reset();
    error = {ERR_FAILED, "ERR_FAILED"};
  }
  const CefString shown_url(resolved.location ? resolved.location->url : url);
  // Set before the load handler is called, for failed loads too.
  frame->SetURL(shown_url);
  CefRefPtr<CefLoadHandler> handler = browser->LoadHandler();
  if (!html) {
    if (handler) handler->OnLoadError(browser, frame.get(), error.code, CefString(error.text), shown_url);
    ReportFailedMainFrameLoad(frame.get(), shown_url.ToString(), error.text);
    // The frame's old document is gone, as with any load that reached it.
    RendererThread().Post([load] {
      if (load->current()) ReleaseFrameDocuments(load->frame.get());
      PostEndLoad(load);
    });
    return;
  }
  load->html = std::move(*html);
  if (handler) handler->OnLoadStart(browser, frame.get());
  RendererThread().Post([load] { CommitDocument(load); });
}

// Loads still running for this browser then find no entry in EndBrowserLoad and announce nothing.
void ForgetBrowserLoads(int browser_id) { RunningLoads().erase(browser_id); }

// Works from the innermost frames outwards. Inner frames are cancelled and invalidated, so their
// pending loads stop, while the given frame stays usable for its next document.
void ReleaseFrameDocuments(FrameImpl* frame) {
  for (const CefRefPtr<FrameImpl>& inner : frame->children()) {
    ReleaseFrameDocuments(inner.get());
    inner->CancelLoads();
    inner->Invalidate();
  }
  frame->children().clear();
  Document* document = frame->document();
  if (!document) return;
  if (CefRefPtr<CefRenderProcessHandler> handler = RenderProcessHandler()) {
    v8::Isolate* isolate = ScriptIsolate();
    v8::HandleScope scope(isolate);
    v8::Local<v8::Context> context = document->context(isolate);
    v8::Context::Scope context_scope(context);
    handler->OnContextReleased(frame->browser(), frame, new V8ContextImpl(isolate, context));
  }
  // The document goes last, because the handler above needs its context alive.
  frame->TakeDocument().reset();
}

void RunInFrame(FrameImpl* frame, const CefString& code, const CefString& script_url, int start_line) {
  if (!frame->IsValid()) return;
  if (Document* document = frame->document()) document->Run(code, script_url.ToString(), start_line);
}

}  // namespace engine
