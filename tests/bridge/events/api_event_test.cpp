// Application events end to end: the stand-in host raises its events on the
// sink the runtime connected, listeners in add-in pages run with wrapper
// arguments, and cancellable events carry the pages' answers back.
#include "bridge/events/api_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/events/app_event_sink.h"
#include "bridge/events/event_arg_tokens.h"
#include "host/doubles/presentation/documents/presentation.h"
#include "host/doubles/presentation/documents/windows.h"
#include "host/interfaces/event_interfaces.h"
#include "tests/support/window_test_support.h"

namespace events_test {
namespace {

using hostom::pres::DocumentWindowDouble;
using hostom::pres::PresentationDouble;
using hostom::testing::DoubleRef;

// Every page records what its listeners see through window.t.
constexpr char kListeners[] = R"(
function onOpen(p) { t.Record(page + ':open:' + p.Name); }
function onActivate(p, w) { t.Record(page + ':activate:' + p.Name + ':' + w.Caption); }
function veto(p) { ApiEvent.Cancel = true; }
function allow(p) { ApiEvent.Cancel = false; }
function ignore(p) { t.Record(page + ':ignored'); }
)";

class ApiEventTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Listeners read these through p.Name and w.Caption, so "Deck" and "Window 1" in a record show
    // that the wrapper reached the host's object.
    presentation_->SetString("get_Name", u"Deck");
    window_->SetString("get_Caption", u"Window 1");
  }

  // Puts the page's name in front of the shared listeners, so OpenPage("a") starts its script with
  // var page = 'a'; and its records with "a:". The id returned is what Execute and Listen take.
  int OpenPage(const std::string& name) { return OpenAddin(name, "var page = '" + name + "';" + kListeners); }

  // The listener is pasted in as a script expression, while the event is quoted. "onOpen" passes
  // the function itself, "'onOpen'" its name as a string. A failed assertion here leaves only this
  // helper, not the calling test.
  void Listen(int page, const std::string& event, const std::string& listener) {
    ASSERT_EQ(Execute(page, "ApiEvent.AddApiEventListener('" + event + "', " + listener + ");"), 0);
  }

  stand_in::StandInApplicationEvents& events() { return host_->application().events(); }
  IDispatch* presentation() { return presentation_.get(); }

  DoubleRef<PresentationDouble> presentation_;
  DoubleRef<DocumentWindowDouble> window_;
};

TEST_F(ApiEventTest, ListenersOfTwoPagesRunInBrowserOrderWithWrapperArguments) {
  const int a = OpenPage("a");
  const int b = OpenPage("b");
  // The listeners are added to b first, so only the order of the browser ids, and not that of
  // registration, can put a's record in front.
  ASSERT_LT(a, b);
  Listen(b, "PresentationOpen", "onOpen");
  Listen(a, "PresentationOpen", "'onOpen'");  // a name works as well as a function
  Listen(a, "WindowActivate", "onActivate");

  events().PresentationOpen(presentation());
  events().WindowActivate(presentation(), window_.get());
  EXPECT_EQ(Records(*object_), "a:open:Deck,b:open:Deck,a:activate:Deck:Window 1");
  // Every argument was redeemed, and its host object given back with its
  // wrapper.
  EXPECT_EQ(PendingEventArgs::Instance().PendingCount(), 0);
}

TEST_F(ApiEventTest, EachOfTheSixEventsReachesItsListener) {
  const int a = OpenPage("a");
  for (const char* event : {"NewPresentation", "PresentationOpen", "PresentationBeforeClose", "PresentationBeforeSave",
                            "PresentationSave", "WindowActivate"}) {
    // Assigning to window makes the function a global that the second statement can name. Only
    // WindowActivate brings a second argument, so w is undefined for the others and they record
    // just the event's name.
    ASSERT_EQ(Execute(a, std::string("window.on") + event + " = function on" + event + "(p, w) { t.Record('" + event +
                             "' + (w ? ':' + w.Caption : '')); }; ApiEvent.AddApiEventListener('" + event + "', on" +
                             event + ");"),
              0);
  }
  events().NewPresentation(presentation());
  events().PresentationOpen(presentation());
  events().PresentationBeforeClose(presentation(), false);
  events().PresentationBeforeSave(presentation(), false);
  events().PresentationSave(presentation());
  events().WindowActivate(presentation(), window_.get());
  EXPECT_EQ(Records(*object_),
            "NewPresentation,PresentationOpen,PresentationBeforeClose,PresentationBeforeSave,PresentationSave,"
            "WindowActivate:Window 1");
}

TEST_F(ApiEventTest, ALaterListenerOfTheSamePageReplacesTheEarlierOne) {
  const int a = OpenPage("a");
  Listen(a, "PresentationOpen", "onOpen");
  // A page has one listener per event, so this takes the place of onOpen and no "a:open:Deck" is
  // recorded.
  Listen(a, "PresentationOpen", "ignore");
  events().PresentationOpen(presentation());
  EXPECT_EQ(Records(*object_), "a:ignored");
}

struct CancelCase {
  const char* event;
  const char* listener;  // null: no listener
  // The value of Cancel the host passes in; it comes back unchanged when no listener sets Cancel.
  bool host_proposal;
  bool answer;
};

// Found by GoogleTest when it prints a parameter, giving for example "PresentationBeforeSave veto
// host 0". A null listener needs words of its own, since a null character pointer must not be
// streamed.
void PrintTo(const CancelCase& c, std::ostream* out) {
  *out << c.event << " " << (c.listener ? c.listener : "without listener") << " host " << c.host_proposal;
}

class CancelTest : public ApiEventTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, TheListenersAnswerReachesTheHost) {
  const CancelCase& c = GetParam();
  const int a = OpenPage("a");
  if (c.listener) Listen(a, c.event, c.listener);
  // Wrapped in std::string because comparing two character pointers would compare addresses, not
  // text.
  const bool answer = std::string(c.event) == "PresentationBeforeSave"
                          ? events().PresentationBeforeSave(presentation(), c.host_proposal)
                          : events().PresentationBeforeClose(presentation(), c.host_proposal);
  EXPECT_EQ(answer, c.answer);
}

// The veto and allow cases start from the opposite proposal, so handing the proposal straight back
// would fail them. Where nothing sets Cancel, the answer must equal the proposal: true stays true
// and false stays false.
INSTANTIATE_TEST_SUITE_P(Answers, CancelTest,
                         ::testing::Values(CancelCase{"PresentationBeforeSave", "veto", false, true},
                                           CancelCase{"PresentationBeforeSave", "allow", true, false},
                                           CancelCase{"PresentationBeforeSave", "ignore", true, true},
                                           CancelCase{"PresentationBeforeSave", "ignore", false, false},
                                           CancelCase{"PresentationBeforeClose", "veto", false, true},
                                           CancelCase{"PresentationBeforeClose", "allow", true, false},
                                           CancelCase{"PresentationBeforeClose", nullptr, true, true}));

TEST_F(ApiEventTest, AnEventFiredDuringAListenerKeepsTheOuterEventsAnswer) {
  const int a = OpenPage("a");
  const int b = OpenPage("b");
  // The outer listener vetoes, then makes the host raise a second
  // cancellable event, which the other page allows.
  ASSERT_EQ(Execute(a,
                    "function outer(p) { ApiEvent.Cancel = true; t.Host('close');"
                    " t.Record('outer sees ' + ApiEvent.Cancel); }"
                    "ApiEvent.AddApiEventListener('PresentationBeforeSave', outer);"),
            0);
  ASSERT_EQ(Execute(b,
                    "function inner(p) { t.Record('inner'); ApiEvent.Cancel = false; }"
                    "ApiEvent.AddApiEventListener('PresentationBeforeClose', inner);"),
            0);
  // Starts as true, and the host also proposes true, so only the inner listener's answer can make
  // it false.
  bool inner_answer = true;
  object_->set_host_hook(
      [&](const QString&, VARIANT*) { inner_answer = events().PresentationBeforeClose(presentation(), true); });

  // The host proposes false, so true can come only from the outer veto. The inner event has set
  // Cancel to false in between, and the outer listener must still read its own true afterwards.
  EXPECT_TRUE(events().PresentationBeforeSave(presentation(), false));
  EXPECT_FALSE(inner_answer);
  EXPECT_EQ(Records(*object_), "inner,outer sees true");
}

TEST_F(ApiEventTest, AListenerRunNestedInAnotherPagesRunActsForItsOwnPage) {
  const int a = OpenPage("a");
  const int b = OpenPage("b");
  // Page b's listener runs inside a's run and registers a listener there:
  // it is b's, so it runs b's function of that name, not a's.
  ASSERT_EQ(Execute(b,
                    "function listen(p) { ApiEvent.AddApiEventListener('WindowActivate', onActivate); }"
                    "ApiEvent.AddApiEventListener('PresentationOpen', listen);"),
            0);
  // The hook runs inside a's t.Host call, so b's listener registers while a's script is still
  // under way.
  object_->set_host_hook([&](const QString&, VARIANT*) { events().PresentationOpen(presentation()); });
  ASSERT_EQ(Execute(a, "t.Host('open'); t.Record('a ran');"), 0);
  events().WindowActivate(presentation(), window_.get());
  // Had the registration gone to the page whose run was outermost, the second record would begin
  // with "a:activate".
  EXPECT_EQ(Records(*object_), "a ran,b:activate:Deck:Window 1");
}

TEST_F(ApiEventTest, AListenerThatFailsShowsItsErrorAndTheOthersStillRun) {
  const int a = OpenPage("a");
  const int b = OpenPage("b");
  const int c = OpenPage("c");
  ASSERT_EQ(Execute(a, "function fails(p) { throw new Error('listener failed'); }"), 0);
  Listen(a, "PresentationOpen", "fails");
  Listen(b, "PresentationOpen", "'missing'");  // no function of that name
  Listen(c, "PresentationOpen", "onOpen");
  events().PresentationOpen(presentation());
  EXPECT_EQ(Records(*object_), "c:open:Deck");
  // One box for each failing page, in browser order: the error thrown in a first, then the name b
  // could not resolve.
  ASSERT_EQ(boxes_->seen().size(), 2u);
  EXPECT_TRUE(boxes_->seen()[0].text.contains(QStringLiteral("listener failed")))
      << boxes_->seen()[0].text.toStdString();
  EXPECT_TRUE(boxes_->seen()[1].text.contains(QStringLiteral("missing"))) << boxes_->seen()[1].text.toStdString();
}

// A call of the runtime's event sink with the arguments its host would not
// pass.
struct SinkCallCase {
  const char* name;
  DISPID event;
  // Given in the event's own order, the reverse of how the sink receives them.
  std::vector<VARTYPE> types;  // of the arguments, first to last
  HRESULT refusal;
};

void PrintTo(const SinkCallCase& c, std::ostream* out) { *out << c.name; }

class SinkRefusalTest : public ApiEventTest, public ::testing::WithParamInterface<SinkCallCase> {};

TEST_P(SinkRefusalTest, ForwardsNothing) {
  const SinkCallCase& c = GetParam();
  const int a = OpenPage("a");
  Listen(a, "PresentationOpen", "onOpen");
  Listen(a, "WindowActivate", "onActivate");
  // This listener records nothing; if a save event got through, its veto would show in the cancel
  // flag instead.
  Listen(a, "PresentationBeforeSave", "veto");
  // A separate sink over the same event object, called directly, so that the test chooses the
  // arguments and sees the result code.
  ZAppApiEvnetSink sink(*service_->GetApiEvent());

  VARIANT_BOOL cancel = VARIANT_FALSE;
  std::vector<VARIANT> arguments(c.types.size());
  // Fills the array from its end: with {VT_DISPATCH, VT_BOOL | VT_BYREF} the presentation goes to
  // index 1 and the flag to index 0. An empty list leaves the array empty and the count at 0.
  for (std::size_t i = 0; i < c.types.size(); ++i) {
    // rgvarg holds the last argument first.
    VARIANT& argument = arguments[c.types.size() - 1 - i];
    VariantInit(&argument);
    // For VT_I4 and a plain VT_BOOL only the type is set, as the call has to be refused on the
    // type alone.
    argument.vt = c.types[i];
    // The pointers are borrowed from the fixture. No reference is added, so the variants must not
    // be cleared afterwards.
    if (c.types[i] == VT_DISPATCH) argument.pdispVal = i == 0 ? presentation() : window_.get();
    if (c.types[i] == (VT_BOOL | VT_BYREF)) argument.pboolVal = &cancel;
  }
  DISPPARAMS params{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  EXPECT_EQ(sink.Invoke(c.event, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), c.refusal);
  EXPECT_EQ(cancel, VARIANT_FALSE);
  EXPECT_EQ(Records(*object_), "");
  // A refused call must not have issued a token either, since no page would redeem it.
  EXPECT_EQ(PendingEventArgs::Instance().PendingCount(), 0);
}

// Each case departs from what its event takes in one respect, the number of arguments or one type.
// A save needs its flag by reference because the answer is written back through it; a plain
// VT_BOOL leaves nowhere to write.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SinkRefusalTest,
    ::testing::Values(
        SinkCallCase{"open_without_arguments", kDispIdPresentationOpen, {}, DISP_E_BADPARAMCOUNT},
        SinkCallCase{"open_with_two", kDispIdPresentationOpen, {VT_DISPATCH, VT_DISPATCH}, DISP_E_BADPARAMCOUNT},
        SinkCallCase{"open_with_a_number", kDispIdPresentationOpen, {VT_I4}, DISP_E_TYPEMISMATCH},
        SinkCallCase{"activate_with_one", kDispIdWindowActivate, {VT_DISPATCH}, DISP_E_BADPARAMCOUNT},
        SinkCallCase{"activate_with_a_number", kDispIdWindowActivate, {VT_DISPATCH, VT_I4}, DISP_E_TYPEMISMATCH},
        SinkCallCase{"before_save_with_one", kDispIdPresentationBeforeSave, {VT_DISPATCH}, DISP_E_BADPARAMCOUNT},
        SinkCallCase{"before_save_with_a_plain_flag",
                     kDispIdPresentationBeforeSave,
                     {VT_DISPATCH, VT_BOOL},
                     DISP_E_TYPEMISMATCH},
        SinkCallCase{"before_save_with_a_number_first",
                     kDispIdPresentationBeforeSave,
                     {VT_I4, VT_BOOL | VT_BYREF},
                     DISP_E_TYPEMISMATCH}));

TEST_F(ApiEventTest, TheSinkForwardsAnEventWithItsArguments) {
  const int a = OpenPage("a");
  Listen(a, "PresentationOpen", "onOpen");
  // The counterpart of the refusals: the same kind of direct call with the right count and type
  // goes through, so those cases fail because of their arguments and not because of how the sink
  // is called.
  ZAppApiEvnetSink sink(*service_->GetApiEvent());
  VARIANT argument;
  argument.vt = VT_DISPATCH;
  argument.pdispVal = presentation();
  DISPPARAMS params{&argument, nullptr, 1, 0};
  EXPECT_EQ(sink.Invoke(kDispIdPresentationOpen, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(Records(*object_), "a:open:Deck");
}

TEST_F(ApiEventTest, APageRemovesOnlyItsOwnListener) {
  const int a = OpenPage("a");
  const int b = OpenPage("b");
  Listen(a, "PresentationOpen", "onOpen");
  Listen(b, "PresentationOpen", "onOpen");
  ASSERT_EQ(Execute(b, "ApiEvent.RemoveApiEventListener('PresentationOpen', onOpen);"), 0);
  // Removing a listener the page does not have is no script error and has no effect. The call also
  // shows that a name is accepted here as well as a function.
  ASSERT_EQ(Execute(b, "ApiEvent.RemoveApiEventListener('PresentationOpen', 'ignore');"), 0);
  events().PresentationOpen(presentation());
  EXPECT_EQ(Records(*object_), "a:open:Deck");
}

TEST_F(ApiEventTest, AClosedPagesListenersAndPendingArgumentsAreGone) {
  const int a = OpenPage("a");
  const int b = OpenPage("b");
  Listen(a, "PresentationOpen", "onOpen");
  Listen(b, "PresentationOpen", "onOpen");
  // While a browser closes, listener texts go back to the host as run-script
  // events; this host keeps them, so their arguments stay pending.
  host_->set_hand_over_run_scripts(false);
  service_->SetClosingFlag(true);
  events().PresentationOpen(presentation());
  service_->SetClosingFlag(false);
  // One token for each page's kept text.
  EXPECT_EQ(PendingEventArgs::Instance().PendingCount(), 2);
  EXPECT_EQ(presentation_->references(), 3u);  // the test's and one per text

  // Closing a drops the token issued for it and that token's reference, so the count goes from 3
  // to 2; b's argument stays pending.
  CloseAndWait(a);
  EXPECT_EQ(PendingEventArgs::Instance().PendingCount(), 1);
  EXPECT_EQ(presentation_->references(), 2u);
  host_->set_hand_over_run_scripts(true);
  // A marker between the two phases. The single b record after it comes from the event raised
  // next; the text kept earlier is not run.
  object_->Record(QStringLiteral("closed"));
  events().PresentationOpen(presentation());
  EXPECT_EQ(Records(*object_), "closed,b:open:Deck");
}

TEST_F(ApiEventTest, WithoutListenersNothingIsIssuedOrRun) {
  const int a = OpenPage("a");
  Listen(a, "PresentationSave", "onOpen");
  // Emptied so that whatever opening the page and adding the listener left there cannot count
  // against the event.
  host_->clear_run_script_events();
  events().PresentationOpen(presentation());
  EXPECT_EQ(PendingEventArgs::Instance().PendingCount(), 0);
  EXPECT_TRUE(host_->run_script_events().empty());
  EXPECT_EQ(Records(*object_), "");
}

TEST_F(ApiEventTest, ListenersMustBePlainFunctionNames) {
  const int a = OpenPage("a");
  // In turn a call with more script behind it, a function without a name, a reserved word and a
  // number. Each must throw, and the event raised afterwards must find no listener.
  for (const char* listener : {"'onOpen(); t.Record(1)'", "function () {}", "'new'", "42"}) {
    ASSERT_EQ(Execute(a, std::string("try { ApiEvent.AddApiEventListener('PresentationOpen', ") + listener +
                             "); } catch (e) { t.Record(e.message); }"),
              0);
  }
  events().PresentationOpen(presentation());
  // The quotation marks belong to the message itself.
  const std::string refused = "\"The arguments are incorrect!\"";
  EXPECT_EQ(Records(*object_), refused + "," + refused + "," + refused + "," + refused);
}

TEST_F(ApiEventTest, AnArgumentIsRedeemedOnceAndOnlyByItsPage) {
  const int a = OpenPage("a");
  const int b = OpenPage("b");
  const int token = PendingEventArgs::Instance().Issue(presentation(), EventArgKind::kPresentation, a);
  // Left without its closing bracket, so that each use can add the kind of argument it asks for.
  const std::string call = "window.ApiEvent.CreateApiEventArgObj(" + std::to_string(token);
  EXPECT_EQ(PageValue(b, call + ",1)"), "null");
  // The right page but the wrong kind. Neither this refusal nor the one for page b uses the token
  // up, so the next call still gets the object; the one after that finds it spent.
  EXPECT_EQ(PageValue(a, call + ",2)"), "null");
  EXPECT_EQ(PageValue(a, call + ",1) !== null"), "true");
  EXPECT_EQ(PageValue(a, call + ",1)"), "null");
}

TEST_F(ApiEventTest, TheSinkConnectsOnFirstUseAndDisconnectsAtShutdown) {
  const int a = OpenPage("a");
  // Opening a page is not enough to connect the sink; reading ApiEvent.Cancel, the first use of
  // ApiEvent, is.
  EXPECT_EQ(events().sink_count(), 0);
  ASSERT_EQ(Execute(a, "t.Record(ApiEvent.Cancel);"), 0);
  EXPECT_EQ(events().sink_count(), 1);
  service_->Shutdown();
  service_ = nullptr;
  EXPECT_EQ(events().sink_count(), 0);
}

}  // namespace
}  // namespace events_test
