// What the generated dispatch cases rely on: results taken only on S_OK with
// the host's out-value released in every case, object arguments queried for
// their typed interface, and defaults that are real BSTRs or copies of the
// missing-argument VARIANT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/wrappers/host_arguments.h"
#include "bridge/wrappers/host_results.h"
#include "bridge/wrappers/typed_interface.h"
#include "host/doubles/all.h"
#include "objects/families/office_factories.h"
#include "objects/families/presentation_factories.h"
#include "platform/com/variant_holder.h"

namespace {

using hostom::testing::DoubleRef;

TEST(StoreResult, TakesTheValueOnlyOnExactlySOk) {
  // S_FALSE also counts as success for SUCCEEDED, so this value shows that the helper compares
  // with S_OK itself. The 42 is passed each time and must be dropped for the other two results.
  for (HRESULT hr : {S_OK, S_FALSE, E_FAIL}) {
    VariantHolder result;
    StoreLong(hr, 42, result.get());
    if (hr == S_OK) {
      ASSERT_EQ(result->vt, VT_I4);
      EXPECT_EQ(result->lVal, 42);
    } else {
      EXPECT_EQ(result->vt, VT_EMPTY) << hr;
    }
  }
}

TEST(StoreResult, FloatsComeBackWidenedToDoubles) {
  VariantHolder result;
  StoreDouble(S_OK, 0.1f, result.get());
  ASSERT_EQ(result->vt, VT_R8);
  // Widening keeps the float's rounding error: 0.1f becomes about 0.10000000149, which differs
  // from the double 0.1.
  EXPECT_EQ(result->dblVal, static_cast<double>(0.1f));
}

TEST(StoreResult, AStringIsCopiedAndTheHostsFreedWhateverTheHResult) {
  for (HRESULT hr : {S_OK, S_FALSE}) {
    VariantHolder result;
    BSTR out = SysAllocString(u"text");
    StoreString(hr, out, result.get());  // frees out; a leak shows in the sanitizer build
    if (hr == S_OK) {
      ASSERT_EQ(result->vt, VT_BSTR);
      EXPECT_EQ(std::u16string(result->bstrVal), u"text");
      // Different addresses show that the result has its own copy. The host's string is already
      // freed here, so its address is compared but its text is not read.
      EXPECT_NE(result->bstrVal, out);
    } else {
      EXPECT_EQ(result->vt, VT_EMPTY);
    }
  }
}

TEST(StoreResult, AnObjectKeepsOneReferenceOfItsOwnAndTheHostsIsReleased) {
  DoubleRef<hostom::pres::SlideDouble> slide;
  for (HRESULT hr : {S_OK, S_FALSE}) {
    VariantHolder result;
    hostom::pres::Slide* out = slide.get();
    // DoubleRef holds one reference and this adds a second. After S_OK the count of 2 is
    // DoubleRef's plus the result's; after S_FALSE it is back to 1, so the host's reference was
    // released without being stored.
    out->AddRef();  // the reference a host hands out
    StoreObject(hr, out, result.get());
    if (hr == S_OK) {
      ASSERT_EQ(result->vt, VT_DISPATCH);
      EXPECT_EQ(slide->references(), 2u);
    } else {
      EXPECT_EQ(result->vt, VT_EMPTY);
      EXPECT_EQ(slide->references(), 1u);
    }
  }
  // The holders of both rounds are gone, so the stored reference was given back as well.
  EXPECT_EQ(slide->references(), 1u);
}

TEST(StoreResult, ANullObjectWithSOkIsAnEmptyDispatch) {
  VariantHolder result;
  // The type is spelled out because nullptr gives the template nothing to deduce it from. The
  // result stays distinct from a failed call, which leaves VT_EMPTY.
  StoreObject<hostom::pres::Slide>(S_OK, nullptr, result.get());
  ASSERT_EQ(result->vt, VT_DISPATCH);
  EXPECT_EQ(result->pdispVal, nullptr);
}

TEST(QueriedArgument, GivesTheTypedInterfaceAndReleasesItAfterTheCall) {
  DoubleRef<hostom::pres::CustomLayoutDouble> layout;
  {
    // The temporary holder dies at the end of this statement, so the second reference counted
    // below belongs to arg.
    QueriedArgument<hostom::pres::CustomLayout> arg(*make_variant::Dispatch(layout.get()));
    EXPECT_EQ(arg.get(), static_cast<hostom::pres::CustomLayout*>(layout.get()));
    EXPECT_EQ(layout->references(), 2u);
  }
  EXPECT_EQ(layout->references(), 1u);
}

TEST(QueriedArgument, AnObjectOfAnotherInterfaceOrNoObjectGivesNull) {
  DoubleRef<hostom::pres::SlideDouble> slide;
  QueriedArgument<hostom::pres::CustomLayout> other(*make_variant::Dispatch(slide.get()));
  EXPECT_EQ(other.get(), nullptr);
  // A failed query must leave no reference behind.
  EXPECT_EQ(slide->references(), 1u);
  const int queries = slide->queries();
  QueriedArgument<hostom::pres::CustomLayout> none(*make_variant::Dispatch(nullptr));
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(slide->queries(), queries);
}

TEST(QueryBorrowed, AsksAfreshAndKeepsNoReference) {
  DoubleRef<hostom::pres::SlidesDouble> slides;
  EXPECT_EQ(QueryBorrowed<hostom::pres::Slides>(slides.unknown()), static_cast<hostom::pres::Slides*>(slides.get()));
  EXPECT_EQ(QueryBorrowed<hostom::pres::Slides>(slides.unknown()), static_cast<hostom::pres::Slides*>(slides.get()));
  // Two calls make two queries, so nothing is cached. With the count still at 1, the pointer is
  // valid just as long as somebody else holds the object.
  EXPECT_EQ(slides->queries(), 2);
  EXPECT_EQ(slides->references(), 1u);
  slides->AnswerOwnInterface(false);
  EXPECT_EQ(QueryBorrowed<hostom::pres::Slides>(slides.unknown()), nullptr);
  EXPECT_EQ(QueryBorrowed<hostom::pres::Slides>(nullptr), nullptr);
}

TEST(StringArgument, AnOmittedPositionIsARealBstrOfTheLiteral) {
  const std::vector<VARIANT> none;
  StringArgument help(none, 0, u"vbapp10.chm");
  ASSERT_NE(help.get(), nullptr);
  // A BSTR carries its length in front of the text, which a bare literal lacks; the 11 characters
  // are read from there.
  EXPECT_EQ(SysStringLen(help.get()), 11u);
  StringArgument empty(none, 0, u"");
  // SysStringLen gives 0 for a null BSTR too, so the length alone could not tell an empty string
  // from none.
  ASSERT_NE(empty.get(), nullptr);
  EXPECT_EQ(SysStringLen(empty.get()), 0u);
}

TEST(StringArgument, APresentPositionLendsTheScriptsString) {
  std::vector<VARIANT> args(1, make_variant::Str(u"given").Detach());
  {
    // The inner block ends arg before the string is cleared. Since arg only lends the script's
    // string, its end must not free it, or VariantClear would free it a second time.
    StringArgument arg(args, 0, u"");
    EXPECT_EQ(arg.get(), args[0].bstrVal);
  }
  VariantClear(&args[0]);
}

TEST(ArgumentCopy, AnOmittedVariantIsACopyOfTheFamilysMissingArgument) {
  const std::vector<VARIANT> none;
  for (const VARIANT* missing : {&presentation_objects::kMissingArgument, &office_objects::kMissingArgument}) {
    const VariantHolder copy = ArgumentOr(none, 0, *missing);
    EXPECT_EQ(copy->vt, VT_ERROR);
    // This code is how Automation marks an optional argument as left out.
    EXPECT_EQ(copy->scode, DISP_E_PARAMNOTFOUND);
    EXPECT_NE(copy.get(), missing);
  }
}

TEST(ArgumentCopy, APresentVariantIsCopiedAsTheScriptGaveIt) {
  std::vector<VARIANT> args(1, make_variant::Str(u"2").Detach());
  {
    const VariantHolder copy = ArgumentOr(args, 0, presentation_objects::kMissingArgument);
    ASSERT_EQ(copy->vt, VT_BSTR);
    // The text stays a BSTR although it looks like a number, and the copy owns separate memory, so
    // both sides can be cleared.
    EXPECT_NE(copy->bstrVal, args[0].bstrVal);
  }
  VariantClear(&args[0]);
}

}  // namespace
