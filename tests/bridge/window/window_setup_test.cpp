// What every page gets when its script context is created: the window
// functions and objects as read-only properties in their order, the link to
// the window wrapper, and the same set in inner frames and dialog pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine_console.h"
#include "tests/support/window_test_support.h"

namespace window_test {
namespace {

// The order matters: it is compared with the window's own key order, so a function added, removed
// or moved in the page set-up needs the same change here.
const std::vector<std::string> kWindowFunctions = {
    "PresApplication", "UpdateRibbon",       "ActivateTab", "JS2Variant", "ShowDialog", "EndJsExec", "CreateTaskPane",
    "GetTaskPane",     "ShowExceptionError", "ExecFunc",    "alert",      "confirm",    "prompt",
};
const std::vector<std::string> kWindowObjects = {"ApiEvent", "PluginStorage", "ORBCloudService"};

// A script expression: the names of |names| that are own properties of the
// window, in the window's own key order, joined by ",".
std::string OwnKeysAmong(const std::vector<std::string>& names) {
  // Builds the inside of a script array: the names alert and confirm become 'alert','confirm'.
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "'" : ",'") + name + "'";
  // Object.keys lists only own, enumerable properties, so a hidden or inherited one would be
  // absent from the result. Filtering keeps the window's order, not the order of the given names.
  return "Object.keys(window).filter(function (k) { return [" + list + "].indexOf(k) >= 0; }).join(',')";
}

// The expected side of the comparison with OwnKeysAmong, using the same separator: alert and
// confirm give "alert,confirm".
std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ",") + name;
  return joined;
}

using WindowSetupTest = WindowTest;

TEST_F(WindowSetupTest, FunctionsAndObjectsArePublishedReadOnlyInTheirOrder) {
  const int page = OpenAddin("demo", "");
  ASSERT_GT(page, 0);
  // Functions come first, then objects, then InnerJSApiBase; the comparison fails if set-up
  // publishes them in another order.
  std::vector<std::string> all = kWindowFunctions;
  all.insert(all.end(), kWindowObjects.begin(), kWindowObjects.end());
  all.push_back("InnerJSApiBase");
  EXPECT_EQ(PageValue(page, OwnKeysAmong(all)), Joined(all));

  for (const std::string& name : kWindowFunctions) {
    const std::string property = "window['" + name + "']";
    EXPECT_EQ(PageValue(page, "typeof " + property), "function") << name;
    // In non-strict code, writing to a read-only property is ignored without an error, so the
    // property is read again and compared with the function saved before. The wrapper function
    // keeps f from becoming a global of the page.
    EXPECT_EQ(PageValue(page, "(function () { var f = " + property + "; " + property + " = null; return " + property +
                                  " === f; })()"),
              "true")
        << name;
  }
  for (const std::string& name : kWindowObjects) {
    EXPECT_EQ(PageValue(page, "typeof window['" + name + "']"), "object") << name;
    // Checks the property's own flag, which leaves the object in place for later expressions.
    EXPECT_EQ(PageValue(page, "Object.getOwnPropertyDescriptor(window, '" + name + "').writable"), "false") << name;
  }
}

TEST_F(WindowSetupTest, InnerJSApiBaseIsAReadOnlyInteger) {
  const int page = OpenAddin("demo", "");
  ASSERT_GT(page, 0);
  const std::string before = PageValue(page, "window.InnerJSApiBase");
  EXPECT_EQ(PageValue(page, "Number.isInteger(window.InnerJSApiBase)"), "true");
  // The comma expression assigns first and then reads the property again, so a writable one would
  // give "5".
  EXPECT_EQ(PageValue(page, "(window.InnerJSApiBase = 5, window.InnerJSApiBase)"), before);
}

TEST_F(WindowSetupTest, WithoutTheOfficeAutomationAddinPagesHaveNoDockAide) {
  const int page = OpenAddin("demo", "");
  ASSERT_GT(page, 0);
  // The in operator tells a missing property from one that exists with the value undefined.
  EXPECT_EQ(PageValue(page, "'DockAide' in window"), "false");
}

TEST_F(WindowSetupTest, AnInnerFrameGetsTheSameFunctions) {
  // typeof gives "undefined" for a missing name and does not throw, so one absent function still
  // leaves a complete line to compare.
  std::string types;
  for (const std::string& name : kWindowFunctions)
    types += (types.empty() ? "" : ",") + ("typeof window['" + name + "']");
  // The inner page must exist before the add-in page loads it by its relative address. It reports
  // through the console, whose messages also name the browser.
  WriteAddinFile("demo/inner.html", "<script>console.log('inner frame: ' + [" + types + "].join(','));</script>");
  CefEngineClearConsoleMessages();
  // The page's script element is closed early to put an inner frame after it.
  const int page = OpenAddin("demo", "</script></head><body><iframe src=\"inner.html\"></iframe><script>");
  ASSERT_GT(page, 0);

  std::string expected = "inner frame: ";
  for (std::size_t i = 0; i < kWindowFunctions.size(); ++i) expected += i == 0 ? "function" : ",function";
  const std::vector<CefConsoleMessage> messages = CefEngineConsoleMessages();
  // The whole message must match, and under the outer page's browser id, since an inner frame
  // shares its page's browser.
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                          [&](const CefConsoleMessage& m) { return m.message == expected && m.browser_id == page; }));
  // The main frame still works in a run afterwards.
  EXPECT_EQ(Execute(page, "t.Record(typeof window.alert)"), 0);
  EXPECT_EQ(Records(*object_), "function");
}

TEST_F(WindowSetupTest, ADialogPageHasTheSameFunctionsAsTheAddinPage) {
  const std::string dialog = WriteAddinFile("demo/dialog.html", "<script>var dialog = 1;</script>");
  const int page = OpenAddin("demo", "");
  ASSERT_GT(page, 0);
  // The last argument, false, makes the dialog non-modal.
  ASSERT_EQ(Execute(page, "ShowDialog('" + dialog + "', 'D', 300, 100, false)"), 0);
  const int opened = WaitForOpenedBrowser();

  std::vector<std::string> all = kWindowFunctions;
  all.insert(all.end(), kWindowObjects.begin(), kWindowObjects.end());
  all.push_back("InnerJSApiBase");
  EXPECT_EQ(PageValue(opened, OwnKeysAmong(all)), Joined(all));
  // This variable is set only by the dialog's own script, so it proves that the keys above were
  // read from the dialog and not from the page that opened it.
  EXPECT_EQ(PageValue(opened, "window.dialog"), "1");
  CloseAndWait(opened);
}

}  // namespace
}  // namespace window_test
