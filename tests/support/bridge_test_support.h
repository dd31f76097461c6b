// End-to-end support for tests of the runtime: the host thread (the test's
// main thread, running a ZxApplication whose loop is joined with the thread's
// message queue), a test host object, the service with the real engine
// threads, add-in folders written into a temporary folder, and ways to reach
// a page on the renderer thread outside any script run.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/service/js_api_service.h"
#include "engine/cef_v8.h"
#include "host/stand_ins/host_object.h"
#include "host/stand_ins/message_box_driver.h"
#include "tests/support/test_object.h"

namespace bridge_test {

// The process's ZxApplication, made on first use on the host thread.
ZxApplication& Application();

// Runs |work| on the renderer thread and waits for it (no script run may
// need the host thread meanwhile).
void OnRenderer(const std::function<void()>& work);
// Queues |work| on the renderer thread and returns at once.
void PostToRenderer(std::function<void()> work);
// Runs |work| in the main frame's context of a page, as OnRenderer does.
void InPage(int browser_id, const std::function<void(CefRefPtr<CefV8Context>)>& work);

// Pumps the host thread's messages and Qt's events until |done| holds; fails
// the test after a generous safety limit, so that a hang shows as a failure.
void PumpUntil(const std::function<bool()>& done, const char* what = "condition");

// Pumps the host thread until a task posted now to the engine's UI thread
// has run: whatever the UI thread had begun before is over.
void WaitForUiThread();

// A native function for pages: its calls run |body| on the renderer thread.
using NativeBody = std::function<void(const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& result)>;

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the service for |host_| (the fixture's SetUp does this once).
  void StartService();
  // Writes "<addins>/<name>/index.html" with |body| as the page's script
  // and opens it with CreateRibbon; returns the page's browser id.
  int OpenAddin(const std::string& name, const std::string& script);
  std::string addins_folder() const { return folder_.string() + "/"; }

  // Renderer thread, outside any run: puts a new wrapper of |object| on the
  // page's global object as |name|, made as during the page's set-up.
  void InjectObject(int browser_id, const std::string& name, TestObject* object);
  // Renderer thread, outside any run: puts a native function on the page.
  void InjectNative(int browser_id, const std::string& name, NativeBody body);
  // Renderer thread, outside any run: evaluates |code| in the page.
  void EvalInPage(int browser_id, const std::string& code);

  // ExecuteScript on the host thread.
  int Execute(int browser_id, const std::string& text, int queue_if_busy = 1, int force = 1);

  // The records of |object| as one string, joined by ",".
  static std::string Records(const TestObject& object);

  std::unique_ptr<stand_in::StandInHost> host_;
  ZJSApiService* service_ = nullptr;
  std::unique_ptr<MessageBoxDriver> boxes_;
  // The page object every add-in of OpenAddin gets as window.t.
  TestObject* object_ = nullptr;
  std::vector<IDispatch*> ribbons_;
  std::filesystem::path folder_;
};

}  // namespace bridge_test
