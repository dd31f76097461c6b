// The ribbon bridge's parts on their own: the callback script text and what
// may go into it, the shared callback ids, the pending results and the
// pictures of image files.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "bridge/ribbon/callback_ids.h"
#include "bridge/ribbon/callback_script.h"
#include "bridge/ribbon/ribbon_results.h"
#include "bridge/window/load_picture.h"
#include "bridge/wrappers/variant_helpers.h"
#include "platform/com/variant_holder.h"
#include "platform/win32/windows/bitmap.h"

namespace {

// The token passed third comes back as the first argument of window.JS2Variant, which ties the
// page function's value to the result waiting for it.
TEST(RibbonCallbackScriptTest, CallsThePageFunctionAndHandsItsValueBack) {
  EXPECT_EQ(RibbonCallbackScript("onBtn", "btn1", 7)->toStdString(),
            "var ret = onBtn('btn1'); window.JS2Variant(7, ret);");
  // A callback id never handed out has no name: the id itself is the value.
  EXPECT_EQ(RibbonCallbackScript("", "btn1", 3)->toStdString(), "var ret = ('btn1'); window.JS2Variant(3, ret);");
  // Filled in one pass; the id only as an escaped literal.
  EXPECT_EQ(RibbonCallbackScript("f", "%1'%2", 12)->toStdString(),
            "var ret = f('%1\\'%2'); window.JS2Variant(12, ret);");
}

// A callback name and whether a script is built for it. A refused name yields an empty optional,
// so there is no text to run at all.
struct NameCase {
  const char16_t* name;
  bool called;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << "name " << QString::fromUtf16(c.name).toStdString(); }

class CallbackNameRuleTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CallbackNameRuleTest, OnlyPlainIdentifiersAreCalled) {
  const QString name = QString::fromUtf16(GetParam().name);
  EXPECT_EQ(RibbonCallbackScript(name, "id", 1).has_value(), GetParam().called) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, CallbackNameRuleTest,
                         ::testing::Values(NameCase{u"onBtn", true}, NameCase{u"_get$Label2", true},
                                           NameCase{u"newLabel", true}, NameCase{u"\u6309\u94AE", true},
                                           NameCase{u"2go", false}, NameCase{u"on Btn", false}, NameCase{u"a.b", false},
                                           NameCase{u"alert('x');f", false}, NameCase{u"f//", false},
                                           NameCase{u"f\u2028g", false}, NameCase{u"a\\u0062", false},
                                           NameCase{u"new", false}, NameCase{u"import", false},
                                           NameCase{u"eval", false}, NameCase{u"setTimeout", false}));

// The ids are shared by the whole process, so the first one is read rather than assumed. The names
// must be used by no other test, or the second would not follow directly.
TEST(RibbonDispIdTest, NamesGetConsecutiveIdsOnceAndForAll) {
  const int first = RibbonDispIdOf("ids.first");
  EXPECT_EQ(RibbonDispIdOf("ids.second"), first + 1);
  EXPECT_EQ(RibbonDispIdOf("ids.first"), first);
  EXPECT_EQ(RibbonNameOfDispId(first + 1).toStdString(), "ids.second");
  EXPECT_TRUE(RibbonNameOfDispId(first + 2).isEmpty());
  EXPECT_TRUE(RibbonNameOfDispId(-1).isEmpty());
}

// The pending results are one shared instance, while result_ dies with each test. A test therefore
// withdraws every token it issues, or a pending one would still refer to a destroyed result.
class PendingRibbonResultsTest : public ::testing::Test {
 protected:
  PendingRibbonResults& results_ = PendingRibbonResults::Instance();
  VariantHolder result_;
  VariantHolder value_ = make_variant::Bool(VARIANT_TRUE);
};

TEST_F(PendingRibbonResultsTest, TokensArePositiveAndIncreasing) {
  const RibbonResultToken first = results_.Issue(result_.get(), 1);
  const RibbonResultToken second = results_.Issue(result_.get(), 1);
  EXPECT_GT(first, 0);
  EXPECT_GT(second, first);
  results_.Withdraw(first);
  results_.Withdraw(second);
}

TEST_F(PendingRibbonResultsTest, AResultIsWrittenOnlyForItsPageWhilePending) {
  const RibbonResultToken token = results_.Issue(result_.get(), 5);
  // A delivery from the wrong page is refused without using up the token: page 5 still succeeds
  // with it below.
  EXPECT_FALSE(results_.Deliver(token, 6, *value_));
  EXPECT_EQ(result_->vt, VT_EMPTY);
  EXPECT_FALSE(results_.Deliver(token + 1, 5, *value_));
  EXPECT_TRUE(results_.Deliver(token, 5, *value_));
  EXPECT_EQ(result_->vt, VT_BOOL);
  EXPECT_EQ(result_->boolVal, VARIANT_TRUE);

  results_.Withdraw(token);
  // The value now differs from the one delivered, so a late write would show as VARIANT_FALSE in
  // the result.
  SetVariantBool(value_.get(), VARIANT_FALSE);
  EXPECT_FALSE(results_.Deliver(token, 5, *value_));
  EXPECT_EQ(result_->boolVal, VARIANT_TRUE);
}

TEST_F(PendingRibbonResultsTest, ATokenWithoutResultTakesNothing) {
  // A null result still gets a token, but a delivery to it reports false even from the right page.
  const RibbonResultToken token = results_.Issue(nullptr, 5);
  EXPECT_FALSE(results_.Deliver(token, 5, *value_));
  results_.Withdraw(token);
}

TEST(LoadPictureTest, MakesABitmapPictureOfAnImageFile) {
  QTemporaryDir folder;
  // Unequal sides make a swapped width and height show up in the size check.
  QImage image(3, 2, QImage::Format_ARGB32);
  image.fill(Qt::red);
  const QString path = folder.filePath("icon.png");
  ASSERT_TRUE(image.save(path));

  IPicture* picture = nullptr;
  ASSERT_EQ(LoadPicture(path, &picture), S_OK);
  ASSERT_NE(picture, nullptr);
  SHORT type = PICTYPE_NONE;
  EXPECT_EQ(picture->get_Type(&type), S_OK);
  EXPECT_EQ(type, PICTYPE_BITMAP);
  OLE_HANDLE handle = 0;
  EXPECT_EQ(picture->get_Handle(&handle), S_OK);
  const QImage held = ImageFromBitmap(reinterpret_cast<HBITMAP>(handle));
  EXPECT_EQ(held.size(), QSize(3, 2));
  EXPECT_EQ(held.pixel(0, 0), QColor(Qt::red).rgba());
  // The picture owns its bitmap.
  picture->Release();
  // Release dropped the last reference, so the handle is now only a number to look up, and no
  // image is found for it.
  EXPECT_TRUE(ImageFromBitmap(reinterpret_cast<HBITMAP>(handle)).isNull());
}

TEST(LoadPictureTest, AFileWithoutAnImageGivesNoPicture) {
  QTemporaryDir folder;
  const QString missing = folder.filePath("missing.png");
  // A marker that is never dereferenced: it shows that a failed load leaves the caller's pointer
  // as it was, not set to null, so only the return code tells whether there is a picture to
  // release.
  IPicture* picture = reinterpret_cast<IPicture*>(0x1);
  EXPECT_EQ(LoadPicture(missing, &picture), E_FAIL);
  EXPECT_EQ(picture, reinterpret_cast<IPicture*>(0x1));
}

}  // namespace
