// The ribbon bridge end to end: the ribbon object as the host sees it, its
// custom UI, callbacks that run page functions and hand their values back,
// the ribbon user interface that page scripts use, and callbacks whose name
// or control id try to run other code.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <thread>

#include "bridge/ribbon/ribbon_results.h"
#include "bridge/wrappers/variant_helpers.h"
#include "engine/engine_console.h"
#include "host/interfaces/ribbon_interfaces.h"
#include "host/interfaces/vel/fast_alloc.h"
#include "platform/com/picture.h"
#include "platform/com/variant_holder.h"
#include "platform/win32/messages/messages.h"
#include "tests/bridge/ribbon/ribbon_doubles.h"
#include "tests/support/host_window.h"
#include "tests/support/window_test_support.h"

namespace ribbon_test {
namespace {

constexpr char kRibbonXml[] =
    "<customUI onLoad=\"onLoad\"><ribbon><tabs><tab id=\"tab1\">"
    "<button id=\"btn1\" getLabel=\"getLabel\" onAction=\"onBtn\"/></tab></tabs></ribbon></customUI>";

// The page's callbacks record what they got; their results are set by the
// test through window.answer.
constexpr char kPageScript[] =
    "var answer = true;"
    "function onLoad(id) { t.Record('onLoad:' + id); return true; }"
    "function onBtn(id) { t.Record('onBtn:' + id); return answer; }"
    "function record(x) { t.Record(x); }";

QString Text(const VARIANT& value) { return value.vt == VT_BSTR ? FromBSTR(value.bstrVal) : QString(); }

class RibbonTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    page_ = OpenAddinWithRibbon("demo", kPageScript, kRibbonXml, &ribbon_);
    ASSERT_GT(page_, 0);
    ASSERT_NE(ribbon_, nullptr);
  }
  void TearDown() override {
    // What the callbacks gave goes before the runtime stops.
    VariantClear(result_.get());
    WindowTest::TearDown();
  }

  // The host's call of the callback |name| with |argument|.
  HRESULT Callback(IDispatch* ribbon, const QString& name, IDispatch* argument, VARIANT* result) {
    DISPID id = -1;
    LPOLESTR names[] = {const_cast<LPOLESTR>(reinterpret_cast<const OLECHAR*>(name.utf16()))};
    EXPECT_EQ(ribbon->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    VARIANT argument_value;
    argument_value.vt = VT_DISPATCH;
    argument_value.pdispVal = argument;
    DISPPARAMS params{&argument_value, nullptr, 1, 0};
    return ribbon->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, nullptr);
  }
  HRESULT Callback(const QString& name, IDispatch* argument) {
    return Callback(ribbon_, name, argument, result_.get());
  }

  // The host hands its ribbon user interface to the load callback.
  void Load() { ASSERT_EQ(Callback("onLoad", &ui_), S_OK); }

  // Outlives the ribbons, which the fixture releases in TearDown.
  TestRibbonUI ui_;
  int page_ = -1;
  IDispatch* ribbon_ = nullptr;
  VariantHolder result_;
};

TEST_F(RibbonTest, IsARibbonExtensibilityToTheHost) {
  const IID answered[] = {IID_IUnknown, IID_IDispatch, IID_IRibbonExtensibility};
  for (const IID& iid : answered) {
    void* object = nullptr;
    EXPECT_EQ(ribbon_->QueryInterface(iid, &object), S_OK);
    EXPECT_EQ(static_cast<IUnknown*>(object), static_cast<IUnknown*>(ribbon_));
    static_cast<IUnknown*>(object)->Release();
  }
  void* object = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(ribbon_->QueryInterface(IID_IRibbonUI, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  UINT count = 7;
  EXPECT_EQ(ribbon_->GetTypeInfoCount(&count), E_NOTIMPL);
}

TEST_F(RibbonTest, LivesInTheFastAllocatorsMemoryUntilItsLastRelease) {
  const int blocks = XFastLiveBlocks();
  IDispatch* other = nullptr;
  ASSERT_GT(OpenAddinWithRibbon("other", "", nullptr, &other), 0);
  EXPECT_EQ(XFastLiveBlocks(), blocks + 1);
  ribbons_.pop_back();
  EXPECT_EQ(other->AddRef(), 2u);
  EXPECT_EQ(other->Release(), 1u);
  EXPECT_EQ(other->Release(), 0u);
  EXPECT_EQ(XFastLiveBlocks(), blocks);
}

TEST_F(RibbonTest, ServesTheRibbonFileReadAnewEachTime) {
  IRibbonExtensibility* extensibility = nullptr;
  ASSERT_EQ(ribbon_->QueryInterface(IID_IRibbonExtensibility, reinterpret_cast<void**>(&extensibility)), S_OK);
  BSTR xml = nullptr;
  ASSERT_EQ(extensibility->GetCustomUI(nullptr, &xml), S_OK);
  EXPECT_EQ(FromBSTR(xml).toStdString(), kRibbonXml);
  SysFreeString(xml);

  // UTF-8, up to the first zero byte.
  constexpr char kWithZero[] = "<customUI label=\"\xE4\xB8\xAD\"/>\0tail";
  WriteAddinFile("demo/ribbon.xml", std::string(kWithZero, sizeof(kWithZero) - 1));
  ASSERT_EQ(extensibility->GetCustomUI(nullptr, &xml), S_OK);
  EXPECT_EQ(FromBSTR(xml), QString::fromUtf16(u"<customUI label=\"\u4E2D\"/>"));
  SysFreeString(xml);
  extensibility->Release();
}

TEST_F(RibbonTest, AnAddinWithoutRibbonFileHasNoCustomUI) {
  IDispatch* other = nullptr;
  ASSERT_GT(OpenAddinWithRibbon("other", "", nullptr, &other), 0);
  IRibbonExtensibility* extensibility = nullptr;
  ASSERT_EQ(other->QueryInterface(IID_IRibbonExtensibility, reinterpret_cast<void**>(&extensibility)), S_OK);
  BSTR xml = reinterpret_cast<BSTR>(0x1);
  EXPECT_EQ(extensibility->GetCustomUI(nullptr, &xml), E_FAIL);
  EXPECT_EQ(xml, reinterpret_cast<BSTR>(0x1));
  extensibility->Release();
}

TEST_F(RibbonTest, CallbackNamesHaveTheSameIdInEveryAddin) {
  IDispatch* other = nullptr;
  ASSERT_GT(OpenAddinWithRibbon("other", "", nullptr, &other), 0);
  const auto id_of = [](IDispatch* ribbon, const char16_t* name) {
    DISPID id = -1;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name), const_cast<LPOLESTR>(u"ignored")};
    EXPECT_EQ(ribbon->GetIDsOfNames(IID_NULL, names, 2, 0, &id), S_OK);
    return id;
  };
  const DISPID first = id_of(ribbon_, u"shared.first");
  const DISPID second = id_of(other, u"shared.second");
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(id_of(other, u"shared.first"), first);
  EXPECT_EQ(id_of(ribbon_, u"shared.second"), second);
}

// A leading U+FEFF or U+FFFE is a character of the name or id like any
// other, not a byte order mark.
TEST_F(RibbonTest, NamesAndControlIdsKeepALeadingByteOrderMark) {
  DISPID plain = -1;
  DISPID marked = -1;
  LPOLESTR plain_name[] = {const_cast<LPOLESTR>(u"onBtn")};
  LPOLESTR marked_name[] = {const_cast<LPOLESTR>(u"\uFEFFonBtn")};
  ASSERT_EQ(ribbon_->GetIDsOfNames(IID_NULL, plain_name, 1, 0, &plain), S_OK);
  ASSERT_EQ(ribbon_->GetIDsOfNames(IID_NULL, marked_name, 1, 0, &marked), S_OK);
  EXPECT_NE(marked, plain);

  TestRibbonControl control(QStringView(u"\uFFFEbtn1").toString());
  EXPECT_EQ(Callback("onBtn", &control), S_OK);
  EXPECT_EQ(Records(*object_),
            "onBtn:\xEF\xBF\xBE"
            "btn1");
}

// A control callback runs the page function with the control's id and takes
// its value as the result.
struct ResultCase {
  const char* answer;  // the page function's value, as script
  VARTYPE type;
  const char* text;   // VT_BSTR: the string
  VARIANT_BOOL flag;  // VT_BOOL: the value
  int boxes;          // error boxes shown
};

void PrintTo(const ResultCase& c, std::ostream* out) { *out << "answer " << c.answer; }

class RibbonResultTest : public RibbonTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(RibbonResultTest, TheValueOfThePageFunctionIsTheResult) {
  const ResultCase& c = GetParam();
  QImage icon(4, 4, QImage::Format_ARGB32);
  icon.fill(Qt::blue);
  ASSERT_TRUE(icon.save(QString::fromStdString(folder_.string() + "/demo/icon.png")));
  EvalInPage(page_, std::string("answer = ") + c.answer);
  TestRibbonControl control(QStringLiteral("btn1"));

  EXPECT_EQ(Callback("onBtn", &control), S_OK);
  EXPECT_EQ(Records(*object_), "onBtn:btn1");
  EXPECT_EQ(result_->vt, c.type);
  if (c.type == VT_BSTR) {
    EXPECT_EQ(Text(*result_).toStdString(), c.text);
  }
  if (c.type == VT_BOOL) {
    EXPECT_EQ(result_->boolVal, c.flag);
  }
  if (c.type == VT_UNKNOWN) {
    IPicture* picture = nullptr;
    ASSERT_EQ(result_->punkVal->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture)), S_OK);
    SHORT type = PICTYPE_NONE;
    picture->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_BITMAP);
    picture->Release();
  }
  EXPECT_EQ(static_cast<int>(boxes_->seen().size()), c.boxes);
  EXPECT_EQ(control.references(), 0u);
  EXPECT_FALSE(service_->IsInScript());
}

INSTANTIATE_TEST_SUITE_P(Values, RibbonResultTest,
                         ::testing::Values(ResultCase{"true", VT_BOOL, "", VARIANT_TRUE, 0},
                                           ResultCase{"false", VT_BOOL, "", VARIANT_FALSE, 0},
                                           ResultCase{"'Label'", VT_BSTR, "Label", 0, 0},
                                           ResultCase{"'icon.png'", VT_UNKNOWN, "", 0, 0},
                                           ResultCase{"'missing.png'", VT_BSTR, "missing.png", 0, 0},
                                           // Neither a boolean nor a string: JS2Variant refuses it.
                                           ResultCase{"5", VT_EMPTY, "", 0, 1}));

// The page's console messages that name a refused callback value.
std::vector<std::string> RefusalNotes(int page) {
  std::vector<std::string> notes;
  for (const CefConsoleMessage& message : CefEngineConsoleMessages()) {
    if (message.browser_id == page && message.message.rfind("arguments error:", 0) == 0) {
      notes.push_back(message.message);
    }
  }
  return notes;
}

// A value JS2Variant refuses is named, with its callback, on the page's
// console before the error box; a value it takes is not.
struct RefusedValueCase {
  const char* answer;  // the page function's value, as script
  const char* named;   // how the console line names it; empty: no line
};

void PrintTo(const RefusedValueCase& c, std::ostream* out) { *out << "answer " << c.answer; }

class RefusedValueTest : public RibbonTest, public ::testing::WithParamInterface<RefusedValueCase> {};

TEST_P(RefusedValueTest, IsNamedWithItsCallbackOnThePagesConsole) {
  const RefusedValueCase& c = GetParam();
  CefEngineClearConsoleMessages();
  EvalInPage(page_, std::string("answer = ") + c.answer);
  TestRibbonControl control(QStringLiteral("btn1"));
  EXPECT_EQ(Callback("onBtn", &control), S_OK);
  const std::vector<std::string> expected =
      *c.named ? std::vector<std::string>{std::string("arguments error: the ribbon callback onBtn returned ") +
                                          c.named + ", not a boolean or a text"}
               : std::vector<std::string>{};
  EXPECT_EQ(RefusalNotes(page_), expected);
  EXPECT_EQ(boxes_->seen().size(), *c.named ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Values, RefusedValueTest,
                         ::testing::Values(RefusedValueCase{"undefined", "undefined"}, RefusedValueCase{"null", "null"},
                                           RefusedValueCase{"5", "5"}, RefusedValueCase{"-0.1", "-0.1"},
                                           RefusedValueCase{"NaN", "NaN"}, RefusedValueCase{"[1, 2]", "an array"},
                                           RefusedValueCase{"{a: 1}", "an object"},
                                           RefusedValueCase{"(0, function () {})", "a function"},
                                           // A named function reaches the host as its name.
                                           RefusedValueCase{"function named() {}", ""}, RefusedValueCase{"true", ""},
                                           RefusedValueCase{"'Label'", ""}));

// The page's own call with a token no callback waits for names nothing.
TEST_F(RibbonTest, ARefusedValueOfNoCallbackIsNotNamed) {
  CefEngineClearConsoleMessages();
  EXPECT_EQ(Execute(page_, "try { window.JS2Variant(999, 5); } catch (e) { record(e.message); }"), 0);
  EXPECT_EQ(Records(*object_), "arguments error");
  EXPECT_TRUE(RefusalNotes(page_).empty());
}

TEST_F(RibbonTest, AMissingPageFunctionLeavesTheResultAsTheHostPassedIt) {
  TestRibbonControl control(QStringLiteral("btn1"));
  result_->vt = VT_I4;
  result_->lVal = 42;
  EXPECT_EQ(Callback("notOnThePage", &control), S_OK);
  EXPECT_EQ(result_->vt, VT_I4);
  EXPECT_EQ(result_->lVal, 42);
  ASSERT_EQ(boxes_->seen().size(), 1u);
  EXPECT_NE(boxes_->seen()[0].text.indexOf("notOnThePage"), -1);
}

TEST_F(RibbonTest, ACallbackWithoutAnObjectArgumentFails) {
  DISPID id = -1;
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"onBtn")};
  ASSERT_EQ(ribbon_->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(ribbon_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, result_.get(), nullptr, nullptr), E_FAIL);
  VARIANT number;
  number.vt = VT_I4;
  number.lVal = 1;
  DISPPARAMS scalar{&number, nullptr, 1, 0};
  EXPECT_EQ(ribbon_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &scalar, result_.get(), nullptr, nullptr), E_FAIL);
  VARIANT null_object;
  null_object.vt = VT_DISPATCH;
  null_object.pdispVal = nullptr;
  DISPPARAMS null_argument{&null_object, nullptr, 1, 0};
  EXPECT_EQ(ribbon_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &null_argument, result_.get(), nullptr, nullptr), E_FAIL);
  EXPECT_EQ(Records(*object_), "");
}

TEST_F(RibbonTest, UpdateRibbonAndActivateTabUseTheRibbonUIFromTheLoadCallback) {
  const std::string calls = "UpdateRibbon(); UpdateRibbon('btn1'); ActivateTab('tab1'); ActivateTab(); record('done');";
  ASSERT_EQ(Execute(page_, calls), 0);
  EXPECT_EQ(Records(*object_), "done");
  EXPECT_TRUE(ui_.calls().empty());

  Load();
  EXPECT_EQ(Records(*object_), "done,onLoad:");
  EXPECT_EQ(ui_.references(), 1u);
  // A later callback with another object keeps the first one.
  TestRibbonUI other;
  ASSERT_EQ(Callback("onLoad", &other), S_OK);
  EXPECT_EQ(other.references(), 0u);

  ASSERT_EQ(Execute(page_, calls), 0);
  EXPECT_EQ(ui_.calls(), (std::vector<std::string>{"Invalidate", "InvalidateControl(btn1)", "ActivateTab(tab1)"}));
  EXPECT_TRUE(other.calls().empty());
}

TEST_F(RibbonTest, TheRibbonUIGoesWithTheRibbonsLastReference) {
  Load();
  ASSERT_EQ(ui_.references(), 1u);
  ribbons_.clear();
  ribbon_->Release();
  EXPECT_EQ(ui_.references(), 0u);
  // The add-in's page outlives its ribbon: it has no add-in any more.
  ASSERT_EQ(Execute(page_, "try { UpdateRibbon(); } catch (e) { record(e.message); }"), 0);
  EXPECT_EQ(Records(*object_), "onLoad:,GetCurrentJSContext return NULL.");
  EXPECT_TRUE(ui_.calls().empty());
}

TEST_F(RibbonTest, APageWhoseRibbonIsGoneJoinsNoAddinOpenedAfterIt) {
  ribbons_.clear();
  ribbon_->Release();
  // The next ribbon is made where the released one was, as the host's
  // allocator usually does; it must not take in the old add-in's page.
  IDispatch* next_ribbon = nullptr;
  const int next = OpenAddinWithRibbon("next", kPageScript, kRibbonXml, &next_ribbon);
  ASSERT_GT(next, 0);
  ASSERT_EQ(Callback(next_ribbon, QStringLiteral("onLoad"), &ui_, result_.get()), S_OK);
  ASSERT_EQ(Execute(next, "PluginStorage.setItem('owner', 'next');"), 0);

  ASSERT_EQ(Execute(page_,
                    "try { UpdateRibbon(); record('updated'); } catch (e) { record(e.message); }"
                    "try { ActivateTab('tab1'); record('activated'); } catch (e) { record(e.message); }"
                    "record(String(PluginStorage.getItem('owner')));"
                    "record(String(PluginStorage.setItem('owner', 'old')));"
                    "record(String(PluginStorage.length));"),
            0);
  ASSERT_EQ(Execute(next, "record(PluginStorage.getItem('owner'));"), 0);
  EXPECT_EQ(Records(*object_),
            "onLoad:,GetCurrentJSContext return NULL.,GetCurrentJSContext return NULL.,null,null,null,next");
  EXPECT_TRUE(ui_.calls().empty());
}

TEST_F(RibbonTest, ADialogPageReachesTheRibbonOfItsAddin) {
  Load();
  const std::string dialog = WriteAddinFile("demo/dialog.html", "");
  ASSERT_EQ(Execute(page_, "ShowDialog('" + dialog + "', 'D', 300, 100, false)"), 0);
  const int opened = WaitForOpenedBrowser();
  ASSERT_EQ(Execute(opened, "UpdateRibbon('btn1')"), 0);
  EXPECT_EQ(ui_.calls(), (std::vector<std::string>{"InvalidateControl(btn1)"}));
  CloseAndWait(opened);
}

TEST_F(RibbonTest, ACallbackWhileThePageRunsScriptIsDropped) {
  TestRibbonControl control(QStringLiteral("btn1"));
  result_->vt = VT_I4;
  result_->lVal = 42;
  HRESULT outcome = E_UNEXPECTED;
  bridge_test::HostWindow window;
  window.set_procedure([&](UINT, WPARAM, LPARAM) { outcome = Callback("onBtn", &control); });
  // The page's script sends the host thread a message while it executes.
  InjectNative(page_, "sendToHost",
               [&](const CefV8ValueList&, CefRefPtr<CefV8Value>&) { SendMessageW(window.handle(), WM_USER, 0, 0); });
  ASSERT_EQ(Execute(page_, "record('before'); sendToHost(); record('after');"), 0);
  EXPECT_EQ(outcome, S_OK);
  EXPECT_EQ(Records(*object_), "before,after");
  EXPECT_EQ(result_->vt, VT_I4);
  EXPECT_EQ(result_->lVal, 42);
}

TEST_F(RibbonTest, ACallbackWhileThePageWaitsOnTheHostRunsOneLevelDeeper) {
  TestRibbonControl control(QStringLiteral("btn1"));
  HRESULT outcome = E_UNEXPECTED;
  object_->set_host_hook([&](const QString&, VARIANT*) { outcome = Callback("onBtn", &control); });
  ASSERT_EQ(Execute(page_, "record('before'); t.Host('x'); record('after');"), 0);
  EXPECT_EQ(outcome, S_OK);
  EXPECT_EQ(Records(*object_), "before,onBtn:btn1,after");
  EXPECT_EQ(result_->vt, VT_BOOL);
  EXPECT_EQ(result_->boolVal, VARIANT_TRUE);
}

// A callback name from the ribbon file that is not a plain identifier runs
// nothing and leaves the result alone.
class CallbackNameTest : public RibbonTest, public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(CallbackNameTest, ThatIsNoPlainIdentifierRunsNothing) {
  TestRibbonControl control(QStringLiteral("btn1"));
  result_->vt = VT_I4;
  result_->lVal = 42;
  EXPECT_EQ(Callback(QString::fromUtf16(GetParam()), &control), S_OK);
  EXPECT_EQ(Records(*object_), "");
  EXPECT_TRUE(boxes_->seen().empty());
  EXPECT_EQ(result_->vt, VT_I4);
  EXPECT_EQ(result_->lVal, 42);
}

INSTANTIATE_TEST_SUITE_P(Names, CallbackNameTest,
                         ::testing::Values(u"record('injected');onBtn", u"onBtn//", u"record('x'),onBtn", u"eval",
                                           u"new onBtn", u"onBtn\u2028record"));

// A control id reaches the page function as it is, whatever it holds.
class ControlIdTest : public RibbonTest, public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(ControlIdTest, ReachesThePageFunctionUnchanged) {
  const QString id = QString::fromUtf16(GetParam());
  TestRibbonControl control(id);
  EXPECT_EQ(Callback("onBtn", &control), S_OK);
  ASSERT_EQ(object_->records().size(), 1u);
  EXPECT_EQ(object_->records()[0], QStringLiteral("onBtn:") + id);
  EXPECT_TRUE(boxes_->seen().empty());
}

INSTANTIATE_TEST_SUITE_P(Ids, ControlIdTest,
                         ::testing::Values(u"x'); record('injected'); ('", u"x\\'); record('injected'); //",
                                           u"x\"); record(\"injected\"); (\"", u"line\nbreak\u2028", u"%1 %2 %3",
                                           u"\u6309\u94AE"));

// window.JS2Variant takes a result token only from the page it was issued
// to and only while it is pending.
struct TokenCase {
  const char* page;  // where JS2Variant runs: "own" or "other"
  bool withdrawn;
  bool written;
};

void PrintTo(const TokenCase& c, std::ostream* out) {
  *out << c.page << (c.withdrawn ? " page, withdrawn" : " page, pending");
}

class ResultTokenTest : public RibbonTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(ResultTokenTest, IsHonouredOnlyForItsPageWhilePending) {
  const TokenCase& c = GetParam();
  const int other = OpenAddin("other", "");
  ASSERT_GT(other, 0);
  PendingRibbonResults& results = PendingRibbonResults::Instance();
  const RibbonResultToken token = results.Issue(result_.get(), page_);
  if (c.withdrawn) results.Withdraw(token);

  const int page = std::string(c.page) == "own" ? page_ : other;
  ASSERT_EQ(Execute(page, "t.Record(String(JS2Variant(" + std::to_string(token) + ", 'Label')))"), 0);
  EXPECT_EQ(Records(*object_), "true");
  EXPECT_EQ(result_->vt, c.written ? VT_BSTR : VT_EMPTY);
  if (c.written) {
    EXPECT_EQ(Text(*result_).toStdString(), "Label");
  }
  results.Withdraw(token);
}

INSTANTIATE_TEST_SUITE_P(Tokens, ResultTokenTest,
                         ::testing::Values(TokenCase{"own", false, true}, TokenCase{"other", false, false},
                                           TokenCase{"own", true, false}));

}  // namespace
}  // namespace ribbon_test
