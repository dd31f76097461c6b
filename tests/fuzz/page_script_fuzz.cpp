// Random short page scripts, run by the host through the real engine and
// bridge on the sample host's presentation model. A script calls the page's
// globals (the window functions, console, the timers, PluginStorage,
// ApiEvent, ORBCloudService and members of the model's wrappers) with random
// values: symbols, proxies, objects whose conversions throw, huge, negative
// and odd numbers, long strings, wrappers, functions; directly and through
// eval, new Function, string timers and ExecFunc. It checks that
//   - the host never crashes (the sanitizers watch) and never hangs: each
//     script, its timers and a run the host starts after it all finish;
//   - every exception a call throws is one the script threw itself, an
//     error of the script language (TypeError, RangeError, ...), or an Error
//     whose message is one of the system's own texts.
// Modal dialogs (ShowDialog, prompt) are left out: they wait for a person.
#include <fuzzer/FuzzedDataProvider.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "apps/pres-host/host_actions.h"
#include "apps/pres-host/host_events.h"
#include "apps/pres-host/model/application.h"
#include "apps/pres-host/sample_host.h"
#include "bridge/service/izjs_api_service.h"
#include "bridge/wrappers/message_texts.h"
#include "engine/engine_console.h"
#include "host/interfaces/vel/zx_application.h"
#include "host/stand_ins/message_box_driver.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/synchronization/waits.h"

namespace {

void Fail(const std::string& what, const std::string& script) {
  std::fprintf(stderr, "property broken: %s\nscript:\n%s\n", what.c_str(), script.c_str());
  std::abort();
}

// The texts the runtime throws with (window functions refuse some calls
// with the last two).
QJsonArray SystemTexts() {
  return {kArgumentsIncorrectText,
          kAccessOutsideRunText,
          kCallOutsideRunText,
          kNoWrapperLinkText,
          "GetCurrentJSContext return NULL.",
          "arguments error"};
}

// The page: a value scripts throw themselves, the judge of every exception
// a call throws, and the end of a script, which clears the timers it left.
QString PageHtml() {
  const QString texts = QString::fromUtf8(QJsonDocument(SystemTexts()).toJson(QJsonDocument::Compact));
  return QStringLiteral(
             "<html><head><script>\n"
             "var __mark = {thrownByTheScript: true};\n"
             "var __texts = %1;\n"
             "var __log = console.error, __setTimeout = setTimeout;\n"
             "var __clearTimeout = clearTimeout, __clearInterval = clearInterval, __cleared = 0;\n"
             "function __report(e) {\n"
             "  if (e === __mark) return;\n"
             "  if (e instanceof TypeError || e instanceof RangeError || e instanceof SyntaxError ||\n"
             "      e instanceof ReferenceError || e instanceof EvalError || e instanceof URIError) return;\n"
             "  if (e instanceof Error && Object.getPrototypeOf(e) === Error.prototype &&\n"
             "      __texts.indexOf(e.message) >= 0) return;\n"
             "  var shown = '?';\n"
             "  try { shown = String(e instanceof Error ? e.message : e); } catch (x) {}\n"
             "  __log('fuzz-refused-with: ' + shown.slice(0, 200));\n"
             "}\n"
             "function __done(serial) {\n"
             "  var last = __setTimeout(function () {}, 0);\n"
             "  for (var id = __cleared; id <= last; id++) { __clearTimeout(id); __clearInterval(id); }\n"
             "  __cleared = last;\n"
             "  __log('fuzz-done: ' + serial);\n"
             "}\n"
             "</script></head><body></body></html>\n")
      .arg(texts);
}

// What the page wrote that the fuzzer looks for, from the renderer thread.
class PageMessages {
 public:
  void Add(const std::string& message) {
    if (message.rfind("fuzz-", 0) != 0) return;
    std::lock_guard guard(lock_);
    messages_.push_back(message);
  }
  bool Has(const std::string& message) {
    std::lock_guard guard(lock_);
    for (const std::string& m : messages_) {
      if (m == message) return true;
    }
    return false;
  }
  std::string Refusal() {
    std::lock_guard guard(lock_);
    for (const std::string& m : messages_) {
      if (m.rfind("fuzz-refused-with: ", 0) == 0) return m;
    }
    return {};
  }
  void Clear() {
    std::lock_guard guard(lock_);
    messages_.clear();
  }

 private:
  std::mutex lock_;
  std::vector<std::string> messages_;
};

// The sample host with one add-in page, made on the first input and kept.
class PageHost {
 public:
  PageHost() : framework_(argc_, argv_), model_(new presmodel::ModelApplication(events_, events_.container())) {
    // The host's own log is not wanted here.
    std::freopen("/dev/null", "w", stdout);
    CefEngineSetConsoleListener([this](const CefConsoleMessage& message) { messages_.Add(message.message); });
    host_ = new preshost::SampleHost(framework_, model_, QStringLiteral("Fuzz Host"));
    preshost::NewPresentation(*model_);
    service_ = CreateJSApiService(host_);
    host_->set_service(service_);
    const QString folder = QDir::tempPath() + QStringLiteral("/page_script_fuzz_%1/").arg(getpid());
    QDir().mkpath(folder + QStringLiteral("page"));
    QFile page(folder + QStringLiteral("page/index.html"));
    if (!page.open(QIODevice::WriteOnly) || page.write(PageHtml().toUtf8()) < 0) Fail("the page is written", "");
    page.close();
    IDispatch* ribbon = nullptr;
    page_ = service_->CreateRibbon(reinterpret_cast<LPCWSTR>(folder.utf16()), u"page", &ribbon);
    if (page_ <= 0) Fail("the page opens", "");
  }

  // Runs |script| as the host does, lets its timers run, and checks that
  // the host is still serving and that every exception was allowed.
  void Run(const std::string& script) {
    messages_.Clear();
    ++serial_;
    const std::string done = "fuzz-done: " + std::to_string(serial_);
    const std::string text = script + "\n__setTimeout(function () { __done(" + std::to_string(serial_) + "); }, 10);";
    Execute(text);
    if (!PumpUntilSeen(done, std::chrono::seconds(2))) {
      // The script may have cleared the timer that ends it: a run the host
      // starts now must still end it.
      Execute("__done(" + std::to_string(serial_) + ");");
      if (!PumpUntilSeen(done, std::chrono::seconds(10))) Fail("the host still runs scripts after a script", script);
    }
    const std::string refusal = messages_.Refusal();
    if (!refusal.empty()) Fail("an exception is the script's own, the language's or a system text: " + refusal, script);
  }

 private:
  void Execute(const std::string& text) {
    const QString script = QString::fromStdString(text);
    service_->ExecuteScript(page_, reinterpret_cast<LPCWSTR>(script.utf16()), 1, 1);
  }

  bool PumpUntilSeen(const std::string& message, std::chrono::seconds most) {
    const auto limit = std::chrono::steady_clock::now() + most;
    while (!messages_.Has(message)) {
      if (std::chrono::steady_clock::now() > limit) return false;
      MSG msg;
      if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT) DispatchMessageW(&msg);
      } else {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
      }
    }
    return true;
  }

  static inline int argc_ = 1;
  static inline char name_[] = "page_script_fuzz";
  static inline char* argv_[] = {name_, nullptr};

  ZxApplication framework_;
  preshost::HostEvents events_;
  presmodel::ModelApplication* model_;
  preshost::SampleHost* host_ = nullptr;  // lives as long as the process
  MessageBoxDriver boxes_;
  IZJSApiService* service_ = nullptr;
  PageMessages messages_;
  int page_ = -1;
  int serial_ = 0;
};

// Random scripts of calls with random values.
class ScriptMaker {
 public:
  explicit ScriptMaker(FuzzedDataProvider& input) : input_(input) {}

  std::string Script() {
    std::string script;
    for (int i = input_.ConsumeIntegralInRange(1, 8); i > 0 && input_.remaining_bytes() > 0; --i) {
      script += Statement(0) + "\n";
    }
    return script;
  }

 private:
  std::string Statement(int depth) { return "try { " + Call(depth) + "; } catch (e) { __report(e); }"; }

  // A statement as a script string literal, for eval and its kin.
  std::string Quoted(int depth) {
    return QString::fromUtf8(
               QJsonDocument(QJsonArray{QString::fromStdString(Statement(depth + 1))}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1)
        .toStdString();
  }

  std::string Arguments(int depth) {
    std::string arguments;
    for (int i = input_.ConsumeIntegralInRange(0, 4); i > 0; --i) {
      if (!arguments.empty()) arguments += ", ";
      arguments += Value(depth);
    }
    return arguments;
  }

  std::string Call(int depth) {
    static const char* const kFunctions[] = {"UpdateRibbon",
                                             "ActivateTab",
                                             "JS2Variant",
                                             "EndJsExec",
                                             "GetTaskPane",
                                             "ShowExceptionError",
                                             "ExecFunc",
                                             "PresApplication",
                                             "console.log",
                                             "console.error",
                                             "console.warn",
                                             "console.info",
                                             "console.debug",
                                             "setTimeout",
                                             "setInterval",
                                             "clearTimeout",
                                             "clearInterval",
                                             "PluginStorage.setItem",
                                             "PluginStorage.getItem",
                                             "PluginStorage.removeItem",
                                             "PluginStorage.clear",
                                             "PluginStorage.key",
                                             "ApiEvent.AddApiEventListener",
                                             "ApiEvent.RemoveApiEventListener",
                                             "ApiEvent.CreateApiEventArgObj",
                                             "ORBCloudService.Login",
                                             "ORBCloudService.Logout",
                                             "ORBCloudService.LoginWithLoginCode",
                                             "window.addEventListener",
                                             "window.removeEventListener"};
    const bool nested = depth < 2;
    switch (input_.ConsumeIntegralInRange(0, 11)) {
      case 0:
        if (nested) return "eval(" + Quoted(depth) + ")";
        [[fallthrough]];
      case 1:
        if (nested) return "new Function(" + Quoted(depth) + ")()";
        [[fallthrough]];
      case 2:
        if (nested)
          return input_.PickValueInArray({"setTimeout(", "setInterval(", "ExecFunc("}) + Quoted(depth) + ", " +
                 std::to_string(input_.ConsumeIntegralInRange(0, 5)) + ")";
        [[fallthrough]];
      case 3:
        return Wrapper() + " = " + Value(depth);
      case 4:
        return Wrapper();
      case 5:
        return Wrapper() + "(" + Arguments(depth) + ")";
      case 6:
        // Rarely: each box waits for the driver to answer it.
        if (input_.ConsumeIntegralInRange(0, 15) == 0)
          return input_.PickValueInArray({"alert(", "confirm("}) + Value(depth) + ")";
        [[fallthrough]];
      default:
        return std::string(input_.PickValueInArray(kFunctions)) + "(" + Arguments(depth) + ")";
    }
  }

  // A member of the model's wrappers or of the bridge's objects.
  std::string Wrapper() {
    static const char* const kObjects[] = {
        "PresApplication()",
        "PresApplication().ActivePresentation",
        "PresApplication().Presentations",
        "PresApplication().ActivePresentation.Slides",
        "PresApplication().ActivePresentation.Slides.Item(1)",
        "PresApplication().ActivePresentation.Slides.Item(1).Shapes",
        "PresApplication().ActivePresentation.Slides.Item(1).Shapes.Item(1).TextFrame.TextRange",
        "PresApplication().ActiveWindow",
        "PresApplication().Windows",
        "PluginStorage",
        "ApiEvent",
        "ORBCloudService",
        "GetTaskPane(1)"};
    static const char* const kMembers[] = {
        "Count",      "Item",           "Add",        "Name",    "Text",        "Left",        "Top",
        "Width",      "Height",         "Delete",     "Save",    "Slides",      "Shapes",      "TextFrame",
        "TextRange",  "Presentations",  "Caption",    "Visible", "Parent",      "Application", "SlideIndex",
        "AddTextbox", "AddSlide",       "Paragraphs", "Close",   "FullName",    "Cancel",      "length",
        "UserInfo",   "InnerJSApiBase", "toString",   "valueOf", "constructor", "__proto__"};
    return std::string(input_.PickValueInArray(kObjects)) + "." + input_.PickValueInArray(kMembers);
  }

  std::string Value(int depth) {
    static const char* const kValues[] = {"0",
                                          "-1",
                                          "1",
                                          "2.5",
                                          "-0",
                                          "NaN",
                                          "Infinity",
                                          "-Infinity",
                                          "1e308",
                                          "-1e308",
                                          "2147483648",
                                          "4294967296",
                                          "-9223372036854775808",
                                          "9007199254740993",
                                          "10n",
                                          "true",
                                          "false",
                                          "null",
                                          "undefined",
                                          "''",
                                          "'a'",
                                          "'\\'\"\\\\'",
                                          "'\\u2028\\u2029'",
                                          "'\\0'",
                                          "'%1%2'",
                                          "'</script>'",
                                          "'btn1'",
                                          "Symbol()",
                                          "Symbol.iterator",
                                          "{}",
                                          "[]",
                                          "[1, 'a', null]",
                                          "new Array(5)",
                                          "Object.create(null)",
                                          "{toString() { throw __mark; }}",
                                          "{valueOf() { throw __mark; }}",
                                          "{get length() { throw __mark; }}",
                                          "new Proxy({}, {get() { throw __mark; }})",
                                          "new Proxy(function () {}, {apply() { throw __mark; }})",
                                          "new Proxy({}, {})",
                                          "function () { throw __mark; }",
                                          "function () { return 1; }",
                                          "() => PresApplication()",
                                          "new Date(NaN)",
                                          "/re/g",
                                          "window",
                                          "console",
                                          "PluginStorage",
                                          "ApiEvent",
                                          "PresApplication",
                                          "PresApplication()",
                                          "PresApplication().ActivePresentation",
                                          "{InnerJSApiBase: 1}"};
    switch (input_.ConsumeIntegralInRange(0, 5)) {
      case 0:
        return "'x'.repeat(" + std::to_string(input_.ConsumeIntegralInRange(0, 1 << 20)) + ")";
      case 1:
        return std::to_string(input_.ConsumeIntegral<int>());
      case 2:
        return depth < 2 ? Quoted(depth) : "''";
      default:
        return input_.PickValueInArray(kValues);
    }
  }

  FuzzedDataProvider& input_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static PageHost* host = new PageHost();  // lives as long as the process
  FuzzedDataProvider input(data, size);
  host->Run(ScriptMaker(input).Script());
  return 0;
}
