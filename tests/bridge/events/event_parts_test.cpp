// The parts of the application events that need no engine: listener names,
// the listener table and the event-argument tokens.
#include <gtest/gtest.h>

#include <string>

#include "bridge/events/api_event.h"
#include "bridge/events/event_arg_tokens.h"
#include "bridge/service/script_identifier.h"
#include "tests/support/counting_dispatch.h"

namespace {

struct NameCase {
  const char16_t* name;
  bool plain;
};

class ListenerNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ListenerNames, OnlyPlainIdentifiersPass) {
  EXPECT_EQ(IsPlainScriptIdentifier(GetParam().name), GetParam().plain);
}

// Refused are the empty text, a leading digit, a dot, parentheses, a semicolon, a space and the
// reserved words. newItem passes, so a reserved word counts against a name when it is the whole
// name, not its beginning.
INSTANTIATE_TEST_SUITE_P(Names, ListenerNames,
                         ::testing::Values(NameCase{u"onOpen", true}, NameCase{u"_x$1", true}, NameCase{u"$", true},
                                           NameCase{u"", false}, NameCase{u"1st", false}, NameCase{u"a.b", false},
                                           NameCase{u"f()", false}, NameCase{u"alert(1);f", false},
                                           NameCase{u"bound f", false}, NameCase{u"caf\u00e9", true},
                                           NameCase{u"a\u2028b", false}, NameCase{u"new", false},
                                           NameCase{u"import", false}, NameCase{u"typeof", false},
                                           NameCase{u"newItem", true}));

TEST(ListenerTable, OnePerPageAndEventRemovedOnlyByItsPageAndName) {
  ZJSApiEvent events;
  events.AddListener(u"PresentationOpen", 1, u"first");
  events.AddListener(u"PresentationOpen", 1, u"second");  // replaces first
  events.AddListener(u"PresentationOpen", 2, u"second");
  events.RemoveListener(u"PresentationOpen", 1, u"first");   // not page 1's name
  events.RemoveListener(u"PresentationOpen", 3, u"second");  // no such page

  // The table leaves this text as it is when it finds no listener, so a preset "none" that
  // survives GetListener shows an absent entry.
  std::u16string listener = u"none";
  events.GetListener(u"PresentationOpen", 1, listener);
  EXPECT_EQ(listener, u"second");
  // Page 2 registered the same name, and its entry must outlive this removal.
  events.RemoveListener(u"PresentationOpen", 1, u"second");
  listener = u"none";
  events.GetListener(u"PresentationOpen", 1, listener);
  EXPECT_EQ(listener, u"none");
  events.GetListener(u"PresentationOpen", 2, listener);
  EXPECT_EQ(listener, u"second");

  events.RemoveListenersOfBrowser(2);
  listener = u"none";
  events.GetListener(u"PresentationOpen", 2, listener);
  EXPECT_EQ(listener, u"none");
}

class EventArgTokens : public ::testing::Test {
 protected:
  // presentation_ is declared after table_ and so destroyed before it. Emptying the table here
  // means that no pending entry still refers to the object by then.
  void TearDown() override { table_.DropAll(); }
  PendingEventArgs table_;
  CountingDispatch presentation_{0};
};

// The kind is redeemed as a plain number: 1 matches a token issued as kPresentation. The three
// refused tries must not use the token up, since the right one after them still succeeds.
TEST_F(EventArgTokens, RedeemOnceByTheIssuingPageWithTheIssuedKind) {
  const int token = table_.Issue(&presentation_, EventArgKind::kPresentation, 7);
  EXPECT_GT(token, 0);
  EXPECT_EQ(presentation_.references(), 1u);
  EXPECT_EQ(table_.Redeem(token, 1, 8), nullptr);      // another page
  EXPECT_EQ(table_.Redeem(token, 2, 7), nullptr);      // another kind
  EXPECT_EQ(table_.Redeem(token + 1, 1, 7), nullptr);  // never issued
  ComRef<IUnknown> redeemed = table_.Redeem(token, 1, 7);
  EXPECT_EQ(redeemed.get(), static_cast<IUnknown*>(&presentation_));
  EXPECT_EQ(table_.Redeem(token, 1, 7), nullptr);  // once
  // The count falls from 1 to 0 here, so Redeem handed over the table's reference and kept none.
  redeemed.Reset();
  EXPECT_EQ(presentation_.references(), 0u);
}

TEST_F(EventArgTokens, TokensIncreaseAndDroppingAPageReleasesOnlyItsObjects) {
  CountingDispatch window{0};
  const int first = table_.Issue(&presentation_, EventArgKind::kPresentation, 1);
  const int second = table_.Issue(&window, EventArgKind::kDocumentWindow, 2);
  EXPECT_GT(second, first);
  table_.DropBrowser(1);
  // Page 1's object is released without having been redeemed, while page 2's entry keeps its
  // reference and its token.
  EXPECT_EQ(presentation_.references(), 0u);
  EXPECT_EQ(window.references(), 1u);
  EXPECT_EQ(table_.PendingCount(), 1);
  table_.DropAll();
  EXPECT_EQ(window.references(), 0u);
}

}  // namespace
