// The base of the hand-written script objects: rows registered at their
// position, arguments checked by a row's rule, gets, sets and calls served by
// a row's function, and rows the renderer thread serves itself.
#include "bridge/wrappers/table_wrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/wrappers/message_texts.h"
#include "platform/com/variant_holder.h"

namespace {

// Counts the calls of OnRenderer. It is a global because that function is static and has no object
// to count in, so a test has to reset it before counting.
int renderer_calls = 0;

// A small wrapper whose rows cover the different kinds: host-named, method, unnamed, read-write,
// read-only, without a function, and served by the renderer. The table and value are public so
// that tests can look behind the calls.
class RowObject : public ZJSTableWrapper {
 public:
  RowObject();
  explicit RowObject(const std::string& host_name);

  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override {
    out = table;
    return out;
  }
  using ZJSTableWrapper::RegisterRows;

  // One table for all instances; each constructor gives it both to the base, which finds the row
  // functions, and to a new handler.
  static const MemberRow kRows[];

  CefRefPtr<ZJSCefV8Handler> table;
  LONG value = 7;

 private:
  // Reads lVal without looking at the type, so both arguments must be present and already I4; the
  // row's rule in CheckArgs sees to that.
  void Add(std::vector<VARIANT>& args, VARIANT* result, CefString&) {
    make_variant::I4(args[0].lVal + args[1].lVal).MoveInto(result);
  }
  void Refuse(std::vector<VARIANT>&, VARIANT*, CefString& exception) { exception = "refused"; }
  void GetValue(VARIANT* result) { make_variant::I4(value).MoveInto(result); }
  void SetValue(const VARIANT& written) { value = written.lVal; }
  static void OnRenderer(const CefV8ValueList&, CefRefPtr<CefV8Value>&) { ++renderer_calls; }
};

// The order is part of the behaviour, since a row's place is its member index: Add is 1, Value is
// 3 and Here is 6. The unnamed row keeps index 2 occupied, so removing it would shift all later
// members.
const MemberRow RowObject::kRows[] = {
    MethodRow(kNamedByHost, {0, 0}, &RowObject::Refuse),
    MethodRow("Add", {2, 2, {VT_I4, VT_I4}}, &RowObject::Add),
    UnnamedRow(),
    ReadWriteRow("Value", VT_I4, &RowObject::GetValue, &RowObject::SetValue),
    ReadOnlyRow("Fixed", &RowObject::GetValue),
    ReadOnlyRow("Nothing", nullptr),
    RendererMethodRow("Here", &RowObject::OnRenderer),
};

RowObject::RowObject() : ZJSTableWrapper(nullptr, kRows), table(new ZJSTableHandler(kRows)) {}

// The first row has no name in the table; host_name supplies it, so "HostApp" is found at index 0.
RowObject::RowObject(const std::string& host_name)
    : ZJSTableWrapper(nullptr, kRows, SharedByAllPages{}, host_name), table(new ZJSTableHandler(kRows)) {}

// Moves the values out of their holders; the caller owns the result and releases it with Clear.
std::vector<VARIANT> Args(std::vector<VariantHolder> values) {
  std::vector<VARIANT> args;
  for (VariantHolder& value : values) args.push_back(value.Detach());
  return args;
}

// Empties the elements but keeps the vector's size.
void Clear(std::vector<VARIANT>& args) {
  for (VARIANT& arg : args) VariantClear(&arg);
}

TEST(TableWrapper, RegistersEachNamedRowAtItsPosition) {
  CefRefPtr<RowObject> object = new RowObject("HostApp");
  object->RegisterRows();
  // Seven rows less the unnamed one.
  EXPECT_EQ(object->table->MemberCount(), 6);
  EXPECT_EQ(object->GetMemberIndex("HostApp"), 0);
  EXPECT_EQ(object->GetMemberIndex("Add"), 1);
  EXPECT_EQ(object->GetMemberIndex("Value"), 3);  // index 2 carries no member
  EXPECT_EQ(object->GetMemberIndex("Here"), 6);
  const std::optional<MemberInfo> value = object->table->LookupMember("Value");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->kind, MemberKind::kReadWrite);
  EXPECT_EQ(object->table->LookupMember("Fixed")->kind, MemberKind::kReadOnly);
}

TEST(TableWrapper, ChecksArgumentsByTheRowsRule) {
  CefRefPtr<RowObject> object = new RowObject();
  object->RegisterRows();
  struct Case {
    const char* member;
    // A function rather than a ready list, so that each row builds fresh values: CheckArgs
    // converts in place and Clear then frees them.
    std::vector<VariantHolder> (*args)();
    bool accepted;
  };
  // For Value the argument is the one being written, so "4" is accepted as I4. Fixed is refused
  // with or without an argument because it can't be written, Here because the renderer serves it,
  // and Other because no row has that name.
  const Case cases[] = {
      {"Add",
       [] {
         return std::vector<VariantHolder>{make_variant::Str(u"2"), make_variant::I4(3)};
       },
       true},
      {"Add", [] { return std::vector<VariantHolder>{make_variant::I4(2)}; }, false},
      {"Add",
       [] {
         return std::vector<VariantHolder>{make_variant::Str(u"x"), make_variant::I4(3)};
       },
       false},
      {"Value", [] { return std::vector<VariantHolder>{make_variant::Str(u"4")}; }, true},
      {"Fixed", [] { return std::vector<VariantHolder>{make_variant::I4(4)}; }, false},
      {"Fixed", [] { return std::vector<VariantHolder>{}; }, false},
      {"Here", [] { return std::vector<VariantHolder>{}; }, false},
      {"Other", [] { return std::vector<VariantHolder>{}; }, false},
  };
  for (const Case& c : cases) {
    std::vector<VARIANT> args = Args(c.args());
    CefString exception;
    EXPECT_EQ(object->CheckArgs(c.member, args, exception), c.accepted) << c.member;
    // Every refusal gives the same text, whether the count, the type or the member was wrong; an
    // accepted call leaves the exception empty.
    EXPECT_EQ(exception.ToString(), c.accepted ? "" : kArgumentsIncorrectText) << c.member;
    if (c.accepted) {
      EXPECT_EQ(args[0].vt, VT_I4) << c.member;
    }
    Clear(args);
  }
}

TEST(TableWrapper, ServesGetsSetsAndCallsByTheRowsFunctions) {
  CefRefPtr<RowObject> object = new RowObject("HostApp");
  object->RegisterRows();
  CefString exception;
  VariantHolder result;
  std::vector<VARIANT> args = Args({make_variant::I4(2), make_variant::I4(3)});
  object->CallMethod("Add", nullptr, args, result.get(), exception);
  EXPECT_EQ(result->lVal, 5);
  Clear(args);

  VariantHolder written = make_variant::I4(11);
  object->SetProperty("Value", nullptr, written.get(), exception);
  EXPECT_EQ(object->value, 11);
  // Fixed shares GetValue with Value, so it shows the 11 just written, replacing the 5 left in
  // result.
  object->GetProperty("Fixed", nullptr, result.get(), exception);
  EXPECT_EQ(result->lVal, 11);

  // A row without the function asked for, and a name no row has, do nothing.
  VariantHolder other = make_variant::I4(99);
  object->SetProperty("Fixed", nullptr, other.get(), exception);
  EXPECT_EQ(object->value, 11);
  // A fresh holder, so that VT_EMPTY below proves that neither get stored anything.
  VariantHolder untouched;
  object->GetProperty("Nothing", nullptr, untouched.get(), exception);
  object->GetProperty("Other", nullptr, untouched.get(), exception);
  EXPECT_EQ(untouched->vt, VT_EMPTY);
  EXPECT_TRUE(exception.empty());
  // args still has two cleared elements although this row takes none. Refuse runs all the same:
  // counting is the work of CheckArgs, not of CallMethod.
  object->CallMethod("HostApp", nullptr, args, untouched.get(), exception);
  EXPECT_EQ(exception.ToString(), "refused");
}

TEST(TableHandler, ServesRendererRowsItselfAndHandsTheRestOver) {
  CefRefPtr<RowObject> object = new RowObject();
  object->RegisterRows();
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  renderer_calls = 0;
  object->table->Execute("Here", nullptr, CefV8ValueList(), retval, exception);
  EXPECT_EQ(renderer_calls, 1);
  EXPECT_TRUE(exception.empty());
  // Handed over: a call on no wrapper's object is refused before the host.
  object->table->Execute("Add", nullptr, CefV8ValueList(), retval, exception);
  EXPECT_EQ(renderer_calls, 1);
  EXPECT_EQ(exception.ToString(), kNoWrapperLinkText);
}

}  // namespace
