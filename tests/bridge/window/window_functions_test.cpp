// The window functions end to end: ExecFunc inside and outside a run, the
// message boxes of alert, confirm and ShowExceptionError, JS2Variant's
// argument rules, the application function and prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/engine_console.h"
#include "tests/support/window_test_support.h"

namespace window_test {
namespace {

// Tests reach the page in two ways: Execute runs text as a run of the service, while PageValue
// evaluates an expression outside one and returns its value as text. The page's record() passes a
// value on to the injected object t, and Records joins what arrived with commas, so order can be
// checked as well as content.
class WindowFunctionsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    page_ = OpenAddin("demo", "function record(x) { t.Record(x); }");
    // A fatal failure here makes gtest skip the test body, so the tests can use page_ as a valid
    // browser id without checking it again.
    ASSERT_GT(page_, 0);
  }

  int page_ = -1;
};

TEST_F(WindowFunctionsTest, ExecFuncOutsideARunPostsItsTextAndReturnsAtOnce) {
  // The value is undefined whatever the posted text does later, because ExecFunc has returned
  // before the text runs.
  EXPECT_EQ(PageValue(page_, "window.ExecFunc(\"alert('from a timer')\")"), "undefined");
  // Nothing has run yet: the host thread has not served the event.
  EXPECT_TRUE(boxes_->seen().empty());
  // The box can only appear while events are being pumped, so every check of the event and its box
  // has to come after this wait.
  bridge_test::PumpUntil([&] { return !boxes_->seen().empty(); }, "the message box");

  // The sizes are asserted, not just expected, because the lines after them index element 0.
  // Exactly one event also shows that the text was not posted twice.
  ASSERT_EQ(host_->run_script_events().size(), 1u);
  EXPECT_EQ(host_->run_script_events()[0].text.toStdString(), "alert('from a timer')");
  EXPECT_EQ(host_->run_script_events()[0].browser_id, page_);
  EXPECT_EQ(host_->run_script_events()[0].result, 0);
  ASSERT_EQ(boxes_->seen().size(), 1u);
  EXPECT_EQ(boxes_->seen()[0].text.toStdString(), "from a timer");
}

TEST_F(WindowFunctionsTest, ExecFuncInsideARunRunsAtOnceWithoutAFrameOfItsOwn) {
  // Clears messages left by earlier pages, so that the search below can only match an error from
  // this run.
  CefEngineClearConsoleMessages();
  EXPECT_EQ(Execute(page_,
                    "record(String(ExecFunc(\"record('nested')\"))); "
                    "ExecFunc(\"throw new Error('nested failure')\"); record('after');"),
            0);
  // "nested" comes first because the inner text finishes before ExecFunc returns. The outer record
  // then stores ExecFunc's own result, undefined, and "after" shows that the inner throw did not
  // end the outer script.
  EXPECT_EQ(Records(*object_), "nested,undefined,after");
  EXPECT_TRUE(host_->run_script_events().empty());
  // The nested text's error reached neither the outer script nor a box.
  EXPECT_TRUE(boxes_->seen().empty());
  const std::vector<CefConsoleMessage> messages = CefEngineConsoleMessages();
  // The error is reported on the console only. Searching for a part of the message leaves room for
  // any wording around it.
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const CefConsoleMessage& m) {
    return m.message.find("nested failure") != std::string::npos;
  }));
}

TEST_F(WindowFunctionsTest, AlertShowsAWarningOverTheMainWindowWithItsCaption) {
  EXPECT_EQ(Execute(page_, "record(String(alert('hello')))"), 0);
  ASSERT_EQ(boxes_->seen().size(), 1u);
  const MessageBoxDriver::SeenBox& box = boxes_->seen()[0];
  EXPECT_EQ(box.text.toStdString(), "hello");
  EXPECT_EQ(box.title.toStdString(), "Test Host");
  EXPECT_EQ(box.icon, QMessageBox::Warning);
  EXPECT_EQ(box.parent, &host_->main_window());
  // This alert returns null, where a browser's own alert returns undefined; String() makes the
  // difference visible in the record.
  EXPECT_EQ(Records(*object_), "null");
}

// Text reaches the box unit for unit, also when it begins with a character
// that a UTF-16 reader could take for a byte-order mark.
TEST_F(WindowFunctionsTest, AlertTextKeepsEveryCharacter) {
  EXPECT_EQ(Execute(page_, "alert('\\ufeffab'); alert('\\ufffeab')"), 0);
  ASSERT_EQ(boxes_->seen().size(), 2u);
  // The expected text is put together from a single QChar, since decoding it from UTF-16 could
  // swallow the leading mark and hide the very loss under test.
  EXPECT_EQ(boxes_->seen()[0].text, QString(QChar(0xFEFF)) + "ab");
  EXPECT_EQ(boxes_->seen()[1].text, QString(QChar(0xFFFE)) + "ab");
}

// A page's huge text is cut before a box lays it out, in every kind of box;
// a character outside the basic plane at the cut is not split.
TEST_F(WindowFunctionsTest, BoxTextsAreCutFarAboveAnyRealMessage) {
  const QString ellipsis(QChar(0x2026));
  // The limit is 10000 UTF-16 units plus an ellipsis. In the third text the emoji takes units 9999
  // and 10000, counted from 0, so a cut at 10000 would halve it; the whole pair goes and 9999 x's
  // remain. The fourth text is exactly 10000 long and stays whole. The throw must come last, as it
  // ends the script.
  EXPECT_EQ(Execute(page_,
                    "var huge = 'x'.repeat(1e6); alert(huge); confirm(huge); alert('x'.repeat(9999) + '\\u{1F600}y');"
                    "alert('x'.repeat(10000)); throw new Error(huge);"),
            0);
  ASSERT_EQ(boxes_->seen().size(), 5u);
  EXPECT_EQ(boxes_->seen()[0].text, QString(10000, QChar('x')) + ellipsis);
  EXPECT_EQ(boxes_->seen()[1].text, QString(10000, QChar('x')) + ellipsis);
  EXPECT_EQ(boxes_->seen()[2].text, QString(9999, QChar('x')) + ellipsis);
  EXPECT_EQ(boxes_->seen()[3].text, QString(10000, QChar('x')));
  // 10000 units kept plus the ellipsis. The "Error: " prefix counts towards the limit, so this box
  // holds fewer x's than the others.
  EXPECT_EQ(boxes_->seen()[4].text.size(), 10001);
  EXPECT_TRUE(boxes_->seen()[4].text.startsWith(QStringLiteral("Error: xxx")));
  EXPECT_TRUE(boxes_->seen()[4].text.endsWith(ellipsis));
}

struct ConfirmCase {
  QMessageBox::StandardButton answer;  // NoButton: the box's close button
  const char* result;
};

void PrintTo(const ConfirmCase& c, std::ostream* out) { *out << "answer " << c.answer; }

class ConfirmTest : public WindowFunctionsTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmTest, GivesTrueForOkOnly) {
  // The answer has to be set before the run, because confirm does not return to the script until
  // its box has been answered.
  boxes_->set_answer(GetParam().answer);
  EXPECT_EQ(Execute(page_, "record(String(confirm('sure?')))"), 0);
  EXPECT_EQ(Records(*object_), GetParam().result);
  ASSERT_EQ(boxes_->seen().size(), 1u);
  EXPECT_EQ(boxes_->seen()[0].text.toStdString(), "sure?");
  EXPECT_EQ(boxes_->seen()[0].title.toStdString(), "Test Host");
  EXPECT_EQ(boxes_->seen()[0].icon, QMessageBox::Information);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmTest,
                         ::testing::Values(ConfirmCase{QMessageBox::Ok, "true"},
                                           ConfirmCase{QMessageBox::Cancel, "false"},
                                           ConfirmCase{QMessageBox::NoButton, "false"}));

TEST_F(WindowFunctionsTest, AScriptErrorInARunIsShownWithItsStack) {
  // Execute gives 0 although the script threw: the error goes to the box, not into the result.
  EXPECT_EQ(Execute(page_, "record('before'); notDefinedAnywhere(); record('not reached');"), 0);
  EXPECT_EQ(Records(*object_), "before");
  ASSERT_EQ(boxes_->seen().size(), 1u);
  const std::string text = boxes_->seen()[0].text.toStdString();
  // rfind with position 0 can only match at the start, so this is a prefix test that needs no
  // search through the stack.
  EXPECT_EQ(text.rfind("ReferenceError: notDefinedAnywhere is not defined", 0), 0u) << text;
  EXPECT_NE(text.find("\n    at "), std::string::npos) << text;
  EXPECT_EQ(boxes_->seen()[0].icon, QMessageBox::Warning);
  // The throw must still end the run; otherwise the service would go on counting itself as inside
  // a script.
  EXPECT_FALSE(service_->IsInScript());
}

struct ArgumentsCase {
  const char* call;
  const char* outcome;  // what the call gives, or the message it throws
};

void PrintTo(const ArgumentsCase& c, std::ostream* out) { *out << c.call; }

class WindowArgumentsTest : public WindowFunctionsTest, public ::testing::WithParamInterface<ArgumentsCase> {};

TEST_P(WindowArgumentsTest, AreCheckedBeforeTheHostIsReached) {
  // A returned value and a thrown message both end up in the one record, so a row states what came
  // out but not which way it came.
  EXPECT_EQ(
      Execute(page_, std::string("try { record(String(") + GetParam().call + ")); } catch (e) { record(e.message); }"),
      0);
  EXPECT_EQ(Records(*object_), GetParam().outcome);
  EXPECT_TRUE(boxes_->seen().empty());
}

// The rows cover missing, surplus and wrongly typed arguments. The quotation marks inside "The
// arguments are incorrect!" belong to the message itself and are compared too. Not every odd call
// is refused: JS2Variant(0, true) gives null, and prompt gives undefined without opening a box.
INSTANTIATE_TEST_SUITE_P(Calls, WindowArgumentsTest,
                         ::testing::Values(ArgumentsCase{"JS2Variant(5, 3)", "arguments error"},
                                           ArgumentsCase{"JS2Variant(0, true)", "null"},
                                           ArgumentsCase{"JS2Variant(123456, 'never issued')", "true"},
                                           ArgumentsCase{"JS2Variant(1)", "\"The arguments are incorrect!\""},
                                           ArgumentsCase{"alert()", "\"The arguments are incorrect!\""},
                                           ArgumentsCase{"alert('a', 'b')", "\"The arguments are incorrect!\""},
                                           ArgumentsCase{"confirm()", "\"The arguments are incorrect!\""},
                                           ArgumentsCase{"ShowDialog()", "\"The arguments are incorrect!\""},
                                           ArgumentsCase{"ShowDialog('x', 't', 'wide')",
                                                         "\"The arguments are incorrect!\""},
                                           ArgumentsCase{"UpdateRibbon('a', 'b')", "\"The arguments are incorrect!\""},
                                           ArgumentsCase{"PresApplication(1)", "\"The arguments are incorrect!\""},
                                           ArgumentsCase{"prompt('anything')", "undefined"}));

TEST_F(WindowFunctionsTest, TheApplicationFunctionGivesANewApplicationWrapperPerCall) {
  EXPECT_EQ(Execute(page_,
                    "var a = PresApplication(), b = PresApplication();"
                    "record(typeof a); record(a === b); record(Number.isInteger(a.InnerJSApiBase));"
                    "record(a.InnerJSApiBase !== b.InnerJSApiBase);"),
            0);
  // Booleans passed straight to record come out as "True" and "False", unlike the lower-case text
  // that String() gives in other tests.
  EXPECT_EQ(Records(*object_), "object,False,True,True");
}

TEST_F(WindowFunctionsTest, TheApplicationFunctionWithoutAnApplicationGivesNull) {
  // The application is taken away between shutdown and restart, so the new service starts without
  // one. The page from SetUp belonged to the old service, hence the new page below.
  service_->Shutdown();
  host_->set_has_application(false);
  StartService();
  const int page = OpenAddin("other", "");
  ASSERT_GT(page, 0);
  // Calls t.Record directly because record() is defined only in the script of the "demo" page.
  EXPECT_EQ(Execute(page, "t.Record(String(PresApplication()))"), 0);
  EXPECT_EQ(Records(*object_), "null");
}

}  // namespace
}  // namespace window_test
