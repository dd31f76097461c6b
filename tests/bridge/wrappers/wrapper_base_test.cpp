// The wrapper base through the real threads: get, set and call of a
// hand-written wrapper class, argument checks, refusals outside a run,
// results of failed host calls, the identity tokens and the member tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bridge/browsers/current_browser_scope.h"
#include "bridge/wrappers/member_table.h"
#include "bridge/wrappers/message_texts.h"
#include "bridge/wrappers/variant_helpers.h"
#include "bridge/wrappers/wrapper_identity.h"
#include "engine/engine_testing.h"
#include "platform/com/variant_holder.h"
#include "tests/support/bridge_test_support.h"

namespace bridge_test {
namespace {

// Takes off the first and last character, for message constants that carry their own quotes so
// they can be pasted into script as literals. Escapes inside are left as they stand. The text
// needs at least two characters; on an empty one substr throws.
std::string Unquoted(const char* text) {
  const std::string quoted(text);
  return quoted.substr(1, quoted.size() - 2);
}

// Gives each test an open page whose script can force a garbage collection. A failed ASSERT in
// SetUp keeps the test body from running with an invalid page id.
class WrapperBaseTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    page_ = OpenAddin("demo", "");
    ASSERT_GT(page_, 0);
    // Tests about released wrappers need the collection to happen at a known point; left to the
    // engine, its time would be open.
    InjectNative(page_, "collectGarbage",
                 [](const CefV8ValueList&, CefRefPtr<CefV8Value>&) { CefEngineTestCollectGarbage(); });
  }

  int page_ = -1;
};

TEST_F(WrapperBaseTest, GetSetAndCallReachTheHostObjectOnTheHostThread) {
  object_->set_value(7);
  EXPECT_EQ(Execute(page_,
                    "t.Record(t.Value); t.Value = 41; t.Record(t.Value + 1);"
                    "t.Record(t.Add(2, '3')); t.Record(t.Name); t.Record(typeof t.Child.Add);"),
            0);
  // Traced: 7 was set from the host; 41 was written and read back plus one; Add(2, '3') converts
  // its text argument and gives 5 rather than "23"; a child object has methods of its own.
  EXPECT_EQ(Records(*object_), "7,42,5,test,function");
  EXPECT_EQ(object_->value(), 41);
}

TEST_F(WrapperBaseTest, RefusedArgumentsThrowTheArgumentTextAndReachNoHost) {
  // tryIt records 'no error' when nothing is thrown, so a call that is wrongly accepted shows up
  // in the records. The cases are text that is no number, too few arguments, too many, and a bad
  // property value.
  EXPECT_EQ(Execute(page_,
                    "function tryIt(f) { try { f(); t.Record('no error'); } catch (e) { t.Record(e.message); } }"
                    "tryIt(function () { t.Add('x', 1); });"
                    "tryIt(function () { t.Add(1); });"
                    "tryIt(function () { t.Add(1, 2, 3); });"
                    "tryIt(function () { t.Value = 'seven'; });"),
            0);
  const std::string text = kArgumentsIncorrectText;
  EXPECT_EQ(Records(*object_), text + "," + text + "," + text + "," + text);
  // Only the Record calls reached the host.
  EXPECT_EQ(object_->host_calls(), 4);
}

TEST_F(WrapperBaseTest, AWriteOfAReadOnlyPropertyThrowsTheArgumentTextAndReachesNoHost) {
  // Tried both with and without strict mode because a plain read-only script property ignores a
  // write silently outside strict mode. The wrapper has to throw in both.
  EXPECT_EQ(Execute(page_,
                    "function tryIt(f) { try { f(); t.Record('no error'); } catch (e) { t.Record(e.message); } }"
                    "tryIt(function () { t.Name = 'other'; });"
                    "tryIt(function () { 'use strict'; t.Name = 'other'; });"),
            0);
  const std::string text = kArgumentsIncorrectText;
  EXPECT_EQ(Records(*object_), text + "," + text);
  // Only the Record calls reached the host.
  EXPECT_EQ(object_->host_calls(), 2);
  EXPECT_EQ(object_->name().toStdString(), "test");
}

TEST_F(WrapperBaseTest, FailedHostCallsGiveUndefinedForObjectsAndNullForScalars) {
  // String() turns undefined and null into different texts before they are recorded. All three
  // reads are recorded, so a failed host call does not stop the script.
  EXPECT_EQ(Execute(page_, "t.Record(String(t.Missing)); t.Record(String(t.Broken)); t.Record(String(t.Nothing));"), 0);
  EXPECT_EQ(Records(*object_), "undefined,null,undefined");
}

TEST_F(WrapperBaseTest, EveryReadOfAnObjectGivesANewWrapperOverTheSameHostObject) {
  // Scripts cannot use === to tell whether two reads gave the same host object: a and b differ,
  // yet the 5 written through a is read through b.
  EXPECT_EQ(Execute(page_,
                    "var a = t.Child, b = t.Child; t.Record(a === b);"
                    "a.Value = 5; t.Record(b.Value); t.Record(a.InnerJSApiBase !== b.InnerJSApiBase);"),
            0);
  // A boolean passed to Record is written as True or False. One that the script itself joins into
  // a string keeps the script's lower case.
  EXPECT_EQ(Records(*object_), "False,5,True");
}

// A page that once held many wrappers does not keep the room for them.
TEST_F(WrapperBaseTest, TheTableOfLiveWrappersShrinksOnceTheyAreCollected) {
  EXPECT_EQ(Execute(page_, "var many = []; for (var i = 0; i < 20000; ++i) many.push(t.Child);"), 0);
  // The table keeps at least two slots for each live wrapper, hence 40000 or more for the 20000
  // held in the array.
  EXPECT_GE(ZJSWrapperRegistry::SlotCount(), 2 * 20000);
  EXPECT_EQ(Execute(page_, "many = null;"), 0);
  EvalInPage(page_, "collectGarbage();");
  // The bound allows up to eight slots per live wrapper but never asks for fewer than 1024: 10
  // live wrappers give 80, so 1024 applies, while 200 would allow 1600.
  EXPECT_LE(ZJSWrapperRegistry::SlotCount(), std::max(1024, 8 * ZJSWrapperRegistry::LiveCount()));
}

// An object result reaches the member's factory whichever way the VARIANT
// holds it; an array of objects is no one object.
TEST_F(WrapperBaseTest, AnObjectResultIsWrappedWhateverFormItsVariantHas) {
  TestObject* child = object_->child();
  IUnknown* child_unknown = child;
  // Declared outside the hook because in the "variant" case the result only points at it, and that
  // pointer is read after the hook has returned.
  VariantHolder referred;
  object_->set_host_hook([&](const QString& tag, VARIANT* result) {
    // Frees whatever the result already held before the branches below overwrite its type and
    // value by hand.
    VariantClear(result);
    if (tag == "plain") {
      SetVariantUnknown(result, child);
    } else if (tag == "byref") {
      result->vt = VT_BYREF | VT_UNKNOWN;
      result->ppunkVal = &child_unknown;
    } else if (tag == "variant") {
      SetVariantUnknown(referred.get(), child);
      result->vt = VT_BYREF | VT_VARIANT;
      result->pvarVal = referred.get();
    } else if (tag == "array") {
      result->vt = VT_ARRAY | VT_UNKNOWN;
      // The null array means that the refusal has to rest on the type alone, before any element is
      // looked at.
      result->parray = nullptr;
    }
  });
  child->set_value(9);
  EXPECT_EQ(Execute(page_,
                    "['plain', 'byref', 'variant', 'array'].forEach(function (tag) {"
                    "  var o = t.HostObject(tag); t.Record(o === undefined ? 'undefined' : o.Value); });"),
            0);
  EXPECT_EQ(Records(*object_), "9,9,9,undefined");
}

// text holds a complete quoted script literal, because the refusal is sent to the host as script
// source.
struct OutsideRunCase {
  const char* access;
  const char* text;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the struct;
// failures then show the access instead of raw bytes.
void PrintTo(const OutsideRunCase& c, std::ostream* os) { *os << c.access; }

class OutsideRunTest : public WrapperBaseTest, public ::testing::WithParamInterface<OutsideRunCase> {};

TEST_P(OutsideRunTest, IsRefusedAndShownThroughTheHost) {
  const OutsideRunCase& c = GetParam();
  // The timer callback runs after the script that set it has ended, and so outside any Execute
  // run. The caught message is parked on window for a later run to report.
  EvalInPage(page_, std::string("setTimeout(function () { try { ") + c.access +
                        "; } catch (e) { window.refused = e.message; } }, 0);");
  // The box is reached by way of script sent to the host, so the test has to keep pumping until it
  // shows up.
  PumpUntil([&] { return !boxes_->seen().empty(); }, "the message box");
  ASSERT_EQ(host_->run_script_events().size(), 1u);
  EXPECT_EQ(host_->run_script_events()[0].text.toStdString(),
            std::string("var str = ") + c.text + "; window.ShowExceptionError(str);");
  EXPECT_EQ(host_->run_script_events()[0].browser_id, page_);
  ASSERT_EQ(boxes_->seen().size(), 1u);
  // The box shows the message without its quotes, since the script literal has been evaluated by
  // then. The exception seen by the page, checked below, still has them.
  EXPECT_EQ(boxes_->seen()[0].text.toStdString(), Unquoted(c.text));
  EXPECT_EQ(boxes_->seen()[0].title, QStringLiteral("Test Host"));
  EXPECT_EQ(Execute(page_, "t.Record(window.refused)"), 0);
  EXPECT_EQ(Records(*object_), c.text);
  EXPECT_EQ(object_->host_calls(), 1);  // the Record call only
}

// Reading and writing a property share one text, while method calls have another. window.alert is
// refused in the same way as the methods of an injected object.
INSTANTIATE_TEST_SUITE_P(Accesses, OutsideRunTest,
                         ::testing::Values(OutsideRunCase{"t.Value", kAccessOutsideRunText},
                                           OutsideRunCase{"t.Value = 3", kAccessOutsideRunText},
                                           OutsideRunCase{"t.Add(1, 2)", kCallOutsideRunText},
                                           OutsideRunCase{"window.alert('x')", kCallOutsideRunText}));

struct ThisObjectCase {
  const char* name;
  const char* this_object;  // evaluated in the run
  const char* expected;
};

void PrintTo(const ThisObjectCase& c, std::ostream* os) { *os << c.name; }

class ThisObjectTest : public WrapperBaseTest, public ::testing::WithParamInterface<ThisObjectCase> {};

TEST_P(ThisObjectTest, NamesALiveWrapperOfThePageOrNone) {
  const ThisObjectCase& c = GetParam();
  // Borrowing Add with call() lets an arbitrary object stand as this. The wrapper is found through
  // the number in that object's InnerJSApiBase, so a plain object with a copied live token works
  // and gives 3.
  EXPECT_EQ(Execute(page_, std::string("try { t.Record(t.Add.call(") + c.this_object +
                               ", 1, 2)); } catch (e) { t.Record(e.message); }"),
            0);
  EXPECT_EQ(Records(*object_), c.expected) << c.name;
}

// The token must be a number that names a live wrapper: changed bits or the same digits as a
// string find none. window has a token of its own, so it fails with the argument text and not as
// an object without a wrapper.
INSTANTIATE_TEST_SUITE_P(
    Objects, ThisObjectTest,
    ::testing::Values(ThisObjectCase{"copy of a live token", "{InnerJSApiBase: t.InnerJSApiBase}", "3"},
                      ThisObjectCase{"plain object", "{}", kNoWrapperLinkText},
                      ThisObjectCase{"forged token", "{InnerJSApiBase: t.InnerJSApiBase ^ 0x5a5a5}",
                                     kNoWrapperLinkText},
                      ThisObjectCase{"string token", "{InnerJSApiBase: String(t.InnerJSApiBase)}", kNoWrapperLinkText},
                      ThisObjectCase{"window object", "window", kArgumentsIncorrectText}));

TEST_F(WrapperBaseTest, ATokenCopiedFromACollectedWrapperNamesNoWrapper) {
  const int live_before = ZJSWrapperRegistry::LiveCount();
  // Only the number is stored, which does not keep the wrapper alive.
  EXPECT_EQ(Execute(page_, "window.token = t.Child.InnerJSApiBase;"), 0);
  EvalInPage(page_, "collectGarbage();");
  // Makes sure the wrapper is really gone; with it still alive, the token would be valid and the
  // check below would have no meaning.
  EXPECT_EQ(ZJSWrapperRegistry::LiveCount(), live_before);
  EXPECT_EQ(Execute(page_,
                    "try { t.Add.call({InnerJSApiBase: window.token}, 1, 2); t.Record('accepted'); }"
                    "catch (e) { t.Record(e.message); }"),
            0);
  EXPECT_EQ(Records(*object_), kNoWrapperLinkText);
}

TEST_F(WrapperBaseTest, ATokenFromAnotherPageNamesNoWrapper) {
  TestObject* other = new TestObject();
  const int second = OpenAddin("second", "");
  ASSERT_GT(second, 0);
  InjectObject(second, "u", other);
  EXPECT_EQ(Execute(page_, "t.Record(t.InnerJSApiBase);"), 0);
  // The recorded digits are pasted into the second page's script as a number literal, because a
  // string token would be refused for a different reason. The wrapper behind it is still alive on
  // the first page, so only the page can be the ground for refusal.
  const std::string token = Records(*object_);
  EXPECT_EQ(Execute(second, "try { u.Record(u.Add.call({InnerJSApiBase: " + token +
                                "}, 1, 2)); }"
                                "catch (e) { u.Record(e.message); }"),
            0);
  EXPECT_EQ(Records(*other), kNoWrapperLinkText);
  // Gives back the reference that the test has held since new.
  other->Release();
}

TEST_F(WrapperBaseTest, CollectedWrappersReleaseTheirHostObjects) {
  const int live_before = ZJSWrapperRegistry::LiveCount();
  TestObject* child = object_->child();
  // An extra reference of the test's own keeps the child valid for the checks after the
  // collection; the last Release gives it back.
  child->AddRef();
  // AddRef returns the count after adding, so subtracting one gives the count before this probe,
  // and the Release that follows undoes it. At 3 references, AddRef returns 4 and 3 is stored.
  const ULONG references_before = child->AddRef() - 1;
  child->Release();
  EXPECT_EQ(Execute(page_, "for (var i = 0; i < 100; ++i) t.Child.Value = i;"), 0);
  EvalInPage(page_, "collectGarbage();");
  EXPECT_EQ(ZJSWrapperRegistry::LiveCount(), live_before);
  EXPECT_EQ(child->AddRef() - 1, references_before);
  child->Release();
  // The loop's last write was 99, made through the hundredth wrapper, which shows that they all
  // led to this one child.
  EXPECT_EQ(child->value(), 99);
  child->Release();
}

TEST_F(WrapperBaseTest, InnerJSApiBaseIsAReadOnlyInteger) {
  // A write to the token is ignored and the script goes on, unlike a write to Name, which throws.
  EXPECT_EQ(Execute(page_,
                    "var before = t.InnerJSApiBase; t.InnerJSApiBase = 1;"
                    "t.Record(typeof before); t.Record(t.InnerJSApiBase === before);"
                    "t.Record(Number.isInteger(window.InnerJSApiBase) && window.InnerJSApiBase > 0);"),
            0);
  EXPECT_EQ(Records(*object_), "number,True,True");
}

TEST_F(WrapperBaseTest, TwoPagesHaveTablesOfTheirOwnAndDroppingOneKeepsTheOther) {
  const int second = OpenAddin("second", "");
  ASSERT_GT(second, 0);
  ZJSBrowsersSession* session = service_->GetBrowsersSession();
  // The lookup has no page argument and works on the current browser, so the scope must be in
  // place around it. The returned reference keeps the table alive after the scope ends.
  const auto table_of = [&](int page) {
    CurrentBrowserScope scope(session, page);
    CefRefPtr<ZJSCefV8Handler> table;
    service_->FindOrCreateMemberTable(table, ZjTestObject::kClassName);
    return table;
  };
  CefRefPtr<ZJSCefV8Handler> first_table = table_of(page_);
  CefRefPtr<ZJSCefV8Handler> second_table = table_of(second);
  EXPECT_NE(first_table.get(), second_table.get());
  // Adding or removing a ZjTestObject member changes this number here and in the two checks on the
  // second table.
  EXPECT_EQ(first_table->MemberCount(), 9);  // both pages made a ZjTestObject
  EXPECT_EQ(second_table->MemberCount(), 9);

  EXPECT_EQ(table_of(page_).get(), first_table.get());
  service_->DropBrowserState(page_);
  EXPECT_NE(table_of(page_).get(), first_table.get());
  // Dropping a page empties its table as well as forgetting it, so code that still holds a
  // reference finds no members there.
  EXPECT_EQ(first_table->MemberCount(), 0);
  EXPECT_EQ(second_table->MemberCount(), 9);
  EXPECT_EQ(table_of(second).get(), second_table.get());
}

TEST_F(WrapperBaseTest, ObjectsMadeAfterARegistrationHaveTheMembersRegistered) {
  {
    CurrentBrowserScope scope(service_->GetBrowsersSession(), page_);
    CefRefPtr<ZJSCefV8Handler> table;
    service_->FindOrCreateMemberTable(table, ZjTestObject::kClassName);
    // t already exists at this point, while u is made only after both registrations.
    // Re-registering Add turns it from a method into a property for objects made later.
    table->SetMember("Extra", MemberKind::kReadOnly, 0, nullptr);
    table->SetMember("Add", MemberKind::kReadWrite, 0, nullptr);
  }
  InjectObject(page_, "u", object_);
  // The members are fixed when a wrapper is made: t lacks Extra and keeps Add as a function, while
  // u has Extra and reads Add as a number, although both wrap the same host object.
  EXPECT_EQ(Execute(page_, "t.Record(['Extra' in t, typeof t.Add, 'Extra' in u, typeof u.Add].join(' '));"), 0);
  EXPECT_EQ(Records(*object_), "false function true number");
}

TEST_F(WrapperBaseTest, MethodsCannotBeReplaced) {
  // The try accepts either outcome of the assignment, silent or thrown. What counts is that Add
  // stays the same function, is marked non-writable and still adds.
  EXPECT_EQ(Execute(page_,
                    "var add = t.Add; try { t.Add = function () { return 0; }; } catch (e) {}"
                    "t.Record(t.Add === add); t.Record(Object.getOwnPropertyDescriptor(t, 'Add').writable);"
                    "t.Record(t.Add(1, 2));"),
            0);
  EXPECT_EQ(Records(*object_), "True,False,3");
}

TEST(MemberTableTest, ASecondRegistrationReplacesKindIndexAndFactory) {
  CefRefPtr<ZJSCefV8Handler> table = new ZJSCefV8Handler();
  table->SetMember("Item", MemberKind::kMethod, 3, nullptr);
  // Kind, index and factory all differ from the first registration, so an entry that was only
  // partly replaced would show. The name still counts once.
  table->SetMember("Item", MemberKind::kReadWrite, 5, WrapTestObject);
  EXPECT_EQ(table->MemberCount(), 1);
  const std::optional<MemberInfo> member = table->LookupMember("Item");
  ASSERT_TRUE(member);
  EXPECT_EQ(member->kind, MemberKind::kReadWrite);
  EXPECT_EQ(member->index, 5);
  EXPECT_EQ(member->factory, &WrapTestObject);
  // An unknown name gives -1, which cannot be mistaken for a member because indexes start at 0.
  EXPECT_EQ(table->LookupIndex("Other"), -1);
  table->Clear();
  EXPECT_EQ(table->MemberCount(), 0);
}

// Tokens are kept by the slot of the count they were issued at: an old
// wrapper still in its slot when the count comes round again, and many
// wrappers alive at once, leave every token found until it is revoked.
TEST(WrapperRegistryTest, EveryLiveTokenIsFoundAndNoRevokedOne) {
  // The registry's count is shared by the whole process, so the checks compare with this starting
  // value rather than with zero.
  const int live_before = ZJSWrapperRegistry::LiveCount();
  CefRefPtr<ZJSApiBase> old_one = new ZjTestObject(nullptr);
  std::vector<CefRefPtr<ZJSApiBase>> alive;
  std::vector<int> revoked;
  // Every seventh wrapper is kept, 2858 in all; the others are dropped at the end of their pass,
  // which revokes their tokens. Of those, the tokens at multiples of 101 are remembered, 170 of
  // them, as samples that must no longer be found.
  for (int i = 0; i < 20000; ++i) {
    CefRefPtr<ZJSApiBase> wrapper = new ZjTestObject(nullptr);
    // No browser is current while these wrappers are made, so they are looked up under -1 rather
    // than a page id.
    ASSERT_EQ(FindLiveWrapper(wrapper->identity(), -1).get(), wrapper.get());
    if (i % 7 == 0) {
      alive.push_back(wrapper);
    } else if (i % 101 == 0) {
      revoked.push_back(wrapper->identity());
    }
  }
  // The 1 stands for old_one, which has been alive since before the loop.
  EXPECT_EQ(ZJSWrapperRegistry::LiveCount(), live_before + 1 + static_cast<int>(alive.size()));
  EXPECT_EQ(FindLiveWrapper(old_one->identity(), -1).get(), old_one.get());
  for (const auto& wrapper : alive) ASSERT_EQ(FindLiveWrapper(wrapper->identity(), -1).get(), wrapper.get());
  for (int token : revoked) ASSERT_EQ(FindLiveWrapper(token, -1), nullptr);
  alive.clear();
  old_one = nullptr;
  EXPECT_EQ(ZJSWrapperRegistry::LiveCount(), live_before);
}

}  // namespace
}  // namespace bridge_test
