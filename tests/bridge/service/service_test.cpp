// The service: creation, start-up, shut-down and a second start, the
// application function's name, CreateRibbon's paths and wait, the window's
// functions and objects, the binary layout of the host-facing interfaces and
// of the task record, and the message boxes of the window functions.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <mutex>

#include <QTimer>

#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/render_registry.h"
#include "bridge/ribbon/ribbon_bridge.h"
#include "bridge/wrappers/script_call_task.h"
#include "engine/cef_browser.h"
#include "engine/cef_frame.h"
#include "engine/cef_task.h"
#include "host/interfaces/vel/fast_alloc.h"
#include "tests/support/bridge_test_support.h"
#include "tests/support/host_window.h"

namespace bridge_test {
namespace {

using ServiceTest = BridgeTest;

// The function at |position| of an object's table of operations.
template <typename Function>
Function OperationAt(void* object, int position) {
  void** table = *static_cast<void***>(object);
  return reinterpret_cast<Function>(table[position]);
}

TEST_F(ServiceTest, ASecondCreationGivesTheSameServiceAndInitActsOnce) {
  EXPECT_EQ(CreateJSApiService(host_.get()), service_);
  EXPECT_EQ(service_->Init(host_.get()), 0);
  EXPECT_EQ(GetService(), service_);
  EXPECT_EQ(ApplicationInterface(), static_cast<IUnknown*>(static_cast<IDispatch*>(&host_->application())));
  // The window object holds the application's IDispatch; the kept
  // interface pointer holds no reference.
  EXPECT_EQ(host_->application().references(), 1);
}

struct KindCase {
  DWORD kind;
  const char* name;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class ApplicationFunctionTest : public ServiceTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ApplicationFunctionTest, IsNamedAfterTheApplicationKind) {
  service_->Shutdown();
  host_->set_application_kind(GetParam().kind);
  StartService();
  const int page = OpenAddin("demo", "");
  ASSERT_GT(page, 0);
  EXPECT_EQ(Execute(page,
                    "['PresApplication', 'OrbApplication', 'TavApplication', 'Application'].forEach("
                    "function (n) { if (typeof window[n] === 'function') t.Record(n); });"),
            0);
  EXPECT_EQ(Records(*object_), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ApplicationFunctionTest,
                         ::testing::Values(KindCase{0x800003DD, "PresApplication"},
                                           KindCase{0x800000F5, "OrbApplication"},
                                           KindCase{0x8000027F, "TavApplication"},
                                           KindCase{0x12345678, "Application"}));

TEST_F(ServiceTest, CreateRibbonWaitsForTheLoadedPageAndJoinsFolderAndNameDirectly) {
  struct PathCase {
    std::string folder;  // as the host passes it
    std::string name;
    std::string page_folder;  // where the page is written
  };
  const std::string root = folder_.string();
  const PathCase cases[] = {
      {root + "\\addins\\", "demo", root + "/addins/demo"},
      {root + "\\addins", "demo", root + "/addinsdemo"},
  };
  for (const PathCase& c : cases) {
    std::filesystem::create_directories(c.page_folder);
    // The page's script keeps its load going a while; the wait outlasts it.
    std::ofstream(c.page_folder + "/index.html")
        << "<script>var end = Date.now() + 50; while (Date.now() < end) {}</script>";
    const QString folder = QString::fromStdString(c.folder);
    const QString name = QString::fromStdString(c.name);
    IDispatch* ribbon = nullptr;
    const int id = service_->CreateRibbon(reinterpret_cast<LPCWSTR>(folder.utf16()),
                                          reinterpret_cast<LPCWSTR>(name.utf16()), &ribbon);
    ASSERT_GT(id, 0) << c.folder;
    ASSERT_NE(ribbon, nullptr);
    ribbons_.push_back(ribbon);
    CefRefPtr<CefBrowser> browser = service_->GetBrowsersSession()->GetBrowser(id);
    ASSERT_TRUE(browser);
    EXPECT_FALSE(browser->IsLoading());
    EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString().find(c.page_folder + "/index.html") != std::string::npos,
              true)
        << browser->GetMainFrame()->GetURL().ToString();
    auto* addin = static_cast<ZJSRibbon*>(ribbon);
    EXPECT_EQ(addin->ribbon_file().toStdString(), c.page_folder + "/ribbon.xml");
    EXPECT_EQ(addin->browser_id(), id);
  }
}

TEST_F(ServiceTest, CreateRibbonReturnsItsOwnPageWhileOtherBrowsersRegister) {
  const int first = OpenAddin("first", "");
  ASSERT_GT(first, 0);
  ZJSBrowsersSession* session = service_->GetBrowsersSession();
  CefRefPtr<CefBrowser> first_browser = session->GetBrowser(first);
  auto* first_ribbon = static_cast<ZJSRibbon*>(ribbons_[0]);
  // Another page registers again and again while the second add-in loads.
  QTimer other_registrations;
  QObject::connect(&other_registrations, &QTimer::timeout,
                   [&] { session->AddBrowser(first_ribbon->group_key(), first_browser); });
  other_registrations.start(0);
  const int second = OpenAddin("second", "var end = Date.now() + 30; while (Date.now() < end) {}");
  other_registrations.stop();
  ASSERT_GT(second, 0);
  EXPECT_NE(second, first);
  CefRefPtr<CefBrowser> second_browser = session->GetBrowser(second);
  ASSERT_TRUE(second_browser);
  EXPECT_FALSE(second_browser->IsLoading());
  EXPECT_NE(second_browser->GetMainFrame()->GetURL().ToString().find("/second/index.html"), std::string::npos);
}

// Renderer thread, outside any run and any page set-up: puts a new wrapper
// of |object| on the page as |name|; its class table is the one kept for no
// browser.
void PutWrapperMadeForNoPage(int page, const std::string& name, TestObject* object) {
  OnRenderer([&] {
    CefRefPtr<CefBrowser> browser = GetService()->GetRenderSession()->GetBrowser(page);
    ASSERT_TRUE(browser);
    CefRefPtr<CefV8Context> context = browser->GetMainFrame()->GetV8Context();
    ASSERT_TRUE(context && context->Enter());
    CefRefPtr<CefV8Value> value;
    WrapTestObject(value, object);
    context->GetGlobal()->SetValue(name, value, V8_PROPERTY_ATTRIBUTE_NONE);
    context->Exit();
  });
}

TEST_F(ServiceTest, AStartAfterAShutdownIsAsCleanAsTheFirst) {
  for (const std::string addin : {"first", "second"}) {
    if (addin == "second") {
      service_->Shutdown();
      StartService();
    }
    const int page = OpenAddin(addin, "");
    ASSERT_GT(page, 0);
    PutWrapperMadeForNoPage(page, "u", object_);
    EXPECT_EQ(Execute(page, "u.Record(u.Add(1, 2)); t.Record('" + addin + "');"), 0);
  }
  EXPECT_EQ(Records(*object_), "3,first,3,second");
}

// The host thread's copies of the stopped engine's member names go with it.
TEST_F(ServiceTest, AShutdownForgetsTheMemberNamesOfTheStoppedEngine) {
  const int page = OpenAddin("demo", "");
  ASSERT_GT(page, 0);
  EXPECT_EQ(Execute(page, "t.Record(t.Add(1, 2)); t.Record(t.Name);"), 0);
  EXPECT_GE(ScriptCallTask::CarriedNameCount(), 3);
  service_->Shutdown();
  EXPECT_EQ(ScriptCallTask::CarriedNameCount(), 0);
  EXPECT_EQ(service_->GetBrowsersSession()->GroupCount(), 0);
  StartService();
  const int again = OpenAddin("demo", "");
  EXPECT_EQ(Execute(again, "t.Record(t.Add(1, 2)); t.Record(t.Name);"), 0);
  EXPECT_EQ(Records(*object_), "3,test,3,test");
}

TEST_F(ServiceTest, AfterShutdownNoScriptRunsAndNoRibbonIsMade) {
  const int page = OpenAddin("demo", "");
  ASSERT_GT(page, 0);
  service_->Shutdown();
  EXPECT_EQ(Execute(page, "t.Record('ran');"), 1);
  EXPECT_EQ(Records(*object_), "");
  // The engine makes no browser now: the new ribbon is released again and
  // the out-value keeps what it held.
  const int blocks = XFastLiveBlocks();
  IDispatch* ribbon = reinterpret_cast<IDispatch*>(object_);
  const QString folder = QString::fromStdString(addins_folder());
  EXPECT_EQ(service_->CreateRibbon(reinterpret_cast<LPCWSTR>(folder.utf16()), u"demo", &ribbon), -1);
  EXPECT_EQ(ribbon, reinterpret_cast<IDispatch*>(object_));
  EXPECT_EQ(XFastLiveBlocks(), blocks);
}

// A host whose answers to the engine's UI thread can be held. While armed,
// the UI thread, before each answer, has the host thread serve two messages
// of a window of the host thread one after the other and waits until the
// second has been served: the host thread goes round whatever loop it is in
// at least once while the UI thread stands still at that point.
class HoldingHost : public stand_in::StandInHost {
 public:
  HoldingHost() {
    window_.set_procedure([this](UINT message, WPARAM, LPARAM) {
      if (message == kFirstMessage) {
        PostMessageW(window_.handle(), kSecondMessage, 0, 0);
        return;
      }
      std::lock_guard lock(mutex_);
      ++rounds_served_;
      served_.notify_all();
    });
  }

  IZJSApiService* STDMETHODCALLTYPE GetJSApiService(int which) override {
    if (armed_ && CefCurrentlyOn(TID_UI)) {
      std::unique_lock lock(mutex_);
      const int round = ++rounds_asked_;
      PostMessageW(window_.handle(), kFirstMessage, 0, 0);
      served_.wait(lock, [&] { return rounds_served_ >= round; });
    }
    return StandInHost::GetJSApiService(which);
  }

  void set_armed(bool armed) { armed_ = armed; }
  // True once every answer held so far has been let go.
  bool AllLetGo() {
    std::lock_guard lock(mutex_);
    return rounds_served_ == rounds_asked_;
  }

 private:
  static constexpr UINT kFirstMessage = WM_USER;
  static constexpr UINT kSecondMessage = WM_USER + 1;

  HostWindow window_;
  std::atomic<bool> armed_{false};
  std::mutex mutex_;
  std::condition_variable served_;
  int rounds_asked_ = 0;
  int rounds_served_ = 0;
};

TEST_F(ServiceTest, CreateRibbonConsumesThePagesLastRegistration) {
  service_->Shutdown();
  auto holding = std::make_unique<HoldingHost>();
  HoldingHost* host = holding.get();
  host_ = std::move(holding);
  StartService();
  // Each registration of the page waits until the host thread has gone
  // round its wait once: a wait that ends when the page no longer loads
  // would return before the page's last registration is made.
  host->set_armed(true);
  const int page = OpenAddin("demo", "");
  host->set_armed(false);
  ASSERT_GT(page, 0);
  PumpUntil([&] { return host->AllLetGo(); }, "the held registrations");
  WaitForUiThread();
  EXPECT_EQ(service_->GetBrowsersSession()->TakeLastAddedBrowserId(), -1);
}

TEST_F(ServiceTest, EveryPageGetsTheWindowFunctionsAndObjectsReadOnly) {
  const int page = OpenAddin("demo", "");
  ASSERT_GT(page, 0);
  EXPECT_EQ(Execute(page,
                    "var names = ['PresApplication', 'UpdateRibbon', 'ActivateTab', 'JS2Variant', 'ShowDialog',"
                    " 'EndJsExec', 'CreateTaskPane', 'GetTaskPane', 'ShowExceptionError', 'ExecFunc', 'alert',"
                    " 'confirm', 'prompt'];"
                    "var kept = 0; names.forEach(function (n) {"
                    "  var f = window[n]; window[n] = null;"
                    "  if (typeof f === 'function' && window[n] === f) ++kept; });"
                    "t.Record(kept);"
                    "['ApiEvent', 'PluginStorage', 'ORBCloudService'].forEach(function (n) {"
                    "  var o = window[n]; window[n] = 1; t.Record(typeof o + ' ' + (window[n] === o)); });"
                    "t.Record(String(window.prompt('q')));"
                    "t.Record(String(window.PresApplication()));"
                    "t.Record('DockAide' in window);"),
            0);
  EXPECT_EQ(Records(*object_), "13,object true,object true,object true,undefined,[object Object],False");
}

TEST_F(ServiceTest, ConfirmGivesTrueForOkOnly) {
  const int page = OpenAddin("demo", "");
  ASSERT_GT(page, 0);
  const QMessageBox::StandardButton answers[] = {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::NoButton};
  for (QMessageBox::StandardButton answer : answers) {
    boxes_->set_answer(answer);
    EXPECT_EQ(Execute(page, "t.Record(window.confirm('sure?'));"), 0);
  }
  EXPECT_EQ(Records(*object_), "True,False,False");
  ASSERT_EQ(boxes_->seen().size(), 3u);
  EXPECT_EQ(boxes_->seen()[0].text, QStringLiteral("sure?"));
  EXPECT_EQ(boxes_->seen()[0].title, QStringLiteral("Test Host"));
  EXPECT_EQ(boxes_->seen()[0].icon, QMessageBox::Information);
}

TEST_F(ServiceTest, AlertShowsAWarningOverTheMainWindow) {
  const int page = OpenAddin("demo", "");
  ASSERT_GT(page, 0);
  EXPECT_EQ(Execute(page, "window.alert(42); t.Record('after');"), 0);
  EXPECT_EQ(Records(*object_), "after");
  ASSERT_EQ(boxes_->seen().size(), 1u);
  EXPECT_EQ(boxes_->seen()[0].text, QStringLiteral("42"));
  EXPECT_EQ(boxes_->seen()[0].icon, QMessageBox::Warning);
  EXPECT_EQ(boxes_->seen()[0].parent, &host_->main_window());
}

TEST(HostObjectLayoutTest, OperationsSitAtTheirContractPositions) {
  Application();
  stand_in::StandInHost host;
  host.set_application_kind(0x800003DD);
  auto* service_marker = reinterpret_cast<IZJSApiService*>(&host);
  host.set_service(service_marker);
  IZJSApiHost* object = &host;
  EXPECT_EQ(OperationAt<DWORD (*)(IZJSApiHost*)>(object, 3)(object), 0x800003DDu);
  EXPECT_EQ(OperationAt<IUnknown* (*)(IZJSApiHost*, int)>(object, 14)(object, 0),
            static_cast<IUnknown*>(static_cast<IDispatch*>(&host.application())));
  IZMainWindowObject* window = OperationAt<IZMainWindowObject* (*)(IZJSApiHost*)>(object, 45)(object);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(OperationAt<HWND (*)(IZMainWindowObject*)>(window, 5)(window), host.main_window_handle());
  EXPECT_EQ(OperationAt<IZJSApiService* (*)(IZJSApiHost*, int)>(object, 125)(object, 0), service_marker);
  host.set_service(nullptr);
}

// The slot of a virtual operation, from its member-function pointer (which
// holds 1 + the slot's byte offset for a virtual function).
template <typename Member>
std::ptrdiff_t SlotOf(Member member) {
  struct Representation {
    std::ptrdiff_t pointer;
    std::ptrdiff_t adjustment;
  };
  static_assert(sizeof(Member) == sizeof(Representation));
  Representation representation;
  std::memcpy(&representation, &member, sizeof(member));
  return (representation.pointer - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

TEST(ServiceLayoutTest, OperationsSitInSlotOrder) {
  EXPECT_EQ(SlotOf(&IZJSApiService::Init), 0);
  EXPECT_EQ(SlotOf(&IZJSApiService::CreateRibbon), 1);
  EXPECT_EQ(SlotOf(&IZJSApiService::RunTask), 2);
  EXPECT_EQ(SlotOf(&IZJSApiService::ExecuteScript), 3);
  EXPECT_EQ(SlotOf(&IZJSApiService::Shutdown), 4);
  EXPECT_EQ(SlotOf(&IZJSApiService::IsInScript), 5);
  IZJSApiService* service = &ZJSApiService::Instance();
  EXPECT_FALSE(OperationAt<bool (*)(IZJSApiService*)>(service, 5)(service));
}

TEST(ScriptCallTaskTest, CarriesItsFieldsInOrderWithPointersAtPointerWidth) {
  CefRefPtr<CefV8Value> object;
  CefString exception;
  std::vector<VARIANT> args;
  auto* wrapper = reinterpret_cast<ZJSApiBase*>(static_cast<std::uintptr_t>(0x123456789ABCull));

  ScriptCallTask::Request request;
  ScriptCallTask& get = request.task();
  get.SetGet(wrapper, "Value", object, &exception);
  ASSERT_EQ(get.fields().size(), 6u);
  EXPECT_EQ(get.fields()[0].vt, VT_I4);
  EXPECT_EQ(get.fields()[0].lVal, 0);
  EXPECT_EQ(get.fields()[1].vt, VT_I8);
  EXPECT_EQ(get.wrapper(), wrapper);
  EXPECT_EQ(get.fields()[2].vt, VT_BSTR);
  EXPECT_EQ(get.member_name().ToString(), "Value");
  EXPECT_EQ(get.object(), &object);
  EXPECT_EQ(get.variant_operand(), get.result());
  EXPECT_EQ(get.exception(), &exception);

  // A nested request has a task of its own.
  ScriptCallTask::Request nested;
  ScriptCallTask& call = nested.task();
  EXPECT_NE(&call, &get);
  call.SetCall(wrapper, "Add", object, &args, &exception);
  ASSERT_EQ(call.fields().size(), 7u);
  EXPECT_EQ(call.kind(), 2);
  for (std::size_t i : {1u, 3u, 4u, 5u, 6u}) EXPECT_EQ(call.fields()[i].vt, kPointerVarType) << i;
  EXPECT_EQ(call.call_arguments(), &args);
  EXPECT_EQ(call.call_result(), call.result());
  EXPECT_EQ(call.exception(), &exception);
  // Done once the host thread has run it after it was posted.
  call.Posted();
  EXPECT_FALSE(call.IsDone());
  call.MarkDone();
  EXPECT_TRUE(call.IsDone());

  // The same task serves the next request of its depth, the fields that
  // change changed.
  get.SetCall(wrapper, "Add", object, &args, &exception);
  EXPECT_EQ(get.kind(), 2);
  EXPECT_EQ(get.fields().size(), 7u);
  EXPECT_EQ(get.member_name().ToString(), "Add");
}

}  // namespace
}  // namespace bridge_test
