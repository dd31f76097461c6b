/*
 * Checks GUID text parsing at compile time and at run time. The static_asserts pin how the text
 * maps onto the struct's fields; the tests then pass valid and malformed text to ParseGuid and
 * IIDFromString, with kSlide as the expected value or as a non-null start.
 */
#include <gtest/gtest.h>

#include "platform/com/com.h"

namespace {

constexpr GUID kSlide = MakeGuid("{9149346A-5A91-11CF-8700-00AA0060263B}");
static_assert(kSlide.Data1 == 0x9149346A && kSlide.Data2 == 0x5A91 && kSlide.Data3 == 0x11CF);
// The last two text groups fill Data4 byte by byte in written order: 87 and 00 come first, and the
// final 3B lands in Data4[7].
static_assert(kSlide.Data4[0] == 0x87 && kSlide.Data4[1] == 0x00 && kSlide.Data4[7] == 0x3B);
static_assert(IID_IPicture.Data1 == 0x7BF80980 && IID_IPicture.Data4[7] == 0xAB);
static_assert(IID_IDispatch != IID_IUnknown);

TEST(Guid, ParsesTextInEitherCase) {
  EXPECT_EQ(ParseGuid("{9149346a-5a91-11cf-8700-00aa0060263b}"), kSlide);
  IID iid{};
  ASSERT_EQ(IIDFromString(u"{B196B284-BAB4-101A-B69C-00AA00341D07}", &iid), S_OK);
  EXPECT_TRUE(IsEqualIID(iid, IID_IConnectionPointContainer));
  EXPECT_FALSE(IsEqualGUID(iid, IID_IConnectionPoint));
}

TEST(Guid, RefusesMalformedText) {
  const char16_t* malformed[] = {
      u"",
      u"9149346A-5A91-11CF-8700-00AA0060263B",     // no braces
      u"{9149346A-5A91-11CF-8700-00AA0060263}",    // one digit short
      u"{9149346A-5A91-11CF-8700-00AA0060263BB}",  // one digit more
      u"{9149346G-5A91-11CF-8700-00AA0060263B}",   // not a hex digit
      u"{9149346A-5A9111CF-8700-00AA0060263B-}",   // dash out of place
      u"{9149346A-5A91-11CF-8700-00AA0060263B}x",  // trailing text
      u"(9149346A-5A91-11CF-8700-00AA0060263B)",
  };
  for (const char16_t* text : malformed) {
    SCOPED_TRACE(std::u16string(text).size());
    // Starts from a real GUID, so the second check proves that a refusal resets the output to
    // GUID_NULL.
    IID iid = kSlide;
    EXPECT_EQ(IIDFromString(text, &iid), E_INVALIDARG);
    EXPECT_EQ(iid, GUID_NULL);
  }
  IID iid{};
  EXPECT_EQ(IIDFromString(nullptr, &iid), E_INVALIDARG);
  EXPECT_FALSE(ParseGuid("{9149346A-5A91-11CF-8700-00AA0060263B").has_value());
}

}  // namespace
