// The process's one service and one add-in page for the benchmarks, and the
// ways to reach the page: script runs started by the host thread, and work
// on the renderer thread in the page's context as during the page's set-up.
//
// Page variables: t, a wrapper of a test object (ZjTestObject) whose Value
// reads 1.
#pragma once

#include <v8.h>

#include <chrono>
#include <functional>
#include <string>

#include "bridge/service/js_api_service.h"
#include "engine/cef_v8.h"
#include "host/stand_ins/host_object.h"
#include "tests/support/test_object.h"

namespace bench {

class World {
 public:
  static World& Get();

  // ExecuteScript of |text| in the page, on the host thread.
  int Execute(const std::string& text);
  // Renderer thread, in the page's context with its browser current.
  void InPage(const std::function<void(CefRefPtr<CefV8Context>)>& work) { InPageOf(page, work); }
  // The same in the page of |browser_id|.
  void InPageOf(int browser_id, const std::function<void(CefRefPtr<CefV8Context>)>& work);
  // The same, with V8's view of the context in a handle scope.
  void InPageV8(const std::function<void(v8::Isolate*, v8::Local<v8::Context>)>& work);
  // Writes a trivial add-in "<name>" (an empty page) and opens it with
  // CreateRibbon; returns the browser id.
  int OpenTrivialAddin(const std::string& name);

  stand_in::StandInHost* host;
  ZJSApiService* service;
  bridge_test::TestObject* object;
  int page = -1;

 private:
  World();
  std::string folder_;
};

double Seconds(std::chrono::steady_clock::duration d);
// The process's resident memory now.
long ResidentKilobytes();
double NanosecondsSince(std::chrono::steady_clock::time_point start);

}  // namespace bench
