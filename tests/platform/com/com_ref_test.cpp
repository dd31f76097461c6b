/*
 * Checks ComRef, the owning pointer for COM interfaces, by reading the reference count of a real
 * object after each step. The fixture's own reference accounts for 1 in every count, and each
 * non-empty ComRef adds one more. Every test must end with the count back at 1, which the
 * fixture's destructor verifies before it destroys the square.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/com/com_ref.h"
#include "tests/platform/com/com_test_objects.h"

namespace {

using com_test::ITestColour;
using com_test::ITestShape;
using com_test::Square;

// A square whose test holds one reference of its own throughout, so that
// the counts can be read after every ComRef is gone.
class ComRefTest : public testing::Test {
 protected:
  // Runs after the test body, when its local ComRefs are gone, so a leaked reference shows here as
  // a count above 1.
  ~ComRefTest() override {
    EXPECT_EQ(square_->references(), 1u);
    square_->Release();
    EXPECT_TRUE(destroyed_);
  }
  ULONG references() const { return square_->references(); }

  bool destroyed_ = false;
  // Declared after the flag, which the square refers to and sets when it is destroyed.
  Square* square_ = new Square(1, destroyed_);
};

TEST_F(ComRefTest, AdoptTakesTheCallersReferenceAndSharingAddsOne) {
  // This is the reference that Adopt takes over, so the count stays at 2 below.
  square_->AddRef();
  {
    const ComRef<ITestShape> adopted = ComRef<ITestShape>::Adopt(square_);
    EXPECT_EQ(references(), 2u);
    const ComRef<ITestShape> shared(square_);
    EXPECT_EQ(references(), 3u);
    EXPECT_EQ(adopted.get(), shared.get());
    EXPECT_EQ(adopted->Sides(), 4);
  }
  EXPECT_EQ(references(), 1u);
}

TEST_F(ComRefTest, CopiesTakeAReferenceAndMovesHandTheirsOver) {
  ComRef<ITestShape> first(square_);
  ComRef<ITestShape> copy = first;
  EXPECT_EQ(references(), 3u);
  ComRef<ITestShape> moved = std::move(first);
  EXPECT_EQ(references(), 3u);
  EXPECT_FALSE(first);
  EXPECT_TRUE(moved);
  // Drops the reference copy held and takes a new one to the same object, so the count stays at 3.
  copy = moved;
  EXPECT_EQ(references(), 3u);
  copy = nullptr;
  EXPECT_EQ(references(), 2u);
  ComRef<IUnknown> base = std::move(moved);
  EXPECT_EQ(references(), 2u);
  EXPECT_FALSE(moved);
  base.Reset();
  EXPECT_EQ(references(), 1u);
}

TEST_F(ComRefTest, QueryGivesAnotherInterfaceWithItsOwnReference) {
  const ComRef<ITestShape> shape(square_);
  {
    const ComRef<ITestColour> colour = shape.Query<ITestColour>();
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour.get(), static_cast<ITestColour*>(square_));
    EXPECT_EQ(references(), 3u);
    // A failed query gives an empty ComRef and leaves the count alone.
    EXPECT_FALSE(shape.Query<com_test::ITestOther>());
    EXPECT_EQ(references(), 3u);
  }
  EXPECT_EQ(references(), 2u);
  EXPECT_FALSE(QueryAs<ITestColour>(nullptr));
  EXPECT_FALSE(ComRef<ITestShape>().Query<ITestColour>());
}

TEST_F(ComRefTest, ReceiveDropsWhatIsHeldAndShareAndDetachHandOut) {
  ComRef<ITestShape> held(square_);
  ITestShape** slot = held.Receive();
  EXPECT_EQ(references(), 1u);
  EXPECT_EQ(*slot, nullptr);
  // Acts as a function filling an out parameter: it adds the reference that the holder then owns.
  square_->AddRef();
  *slot = square_;
  EXPECT_EQ(references(), 2u);

  ITestShape* shared = held.Share();
  EXPECT_EQ(shared, static_cast<ITestShape*>(square_));
  EXPECT_EQ(references(), 3u);
  shared->Release();

  ITestShape* detached = held.Detach();
  EXPECT_FALSE(held);
  EXPECT_EQ(references(), 2u);
  // Detach left the count at 2 and passed the reference to the test, which has to drop it.
  detached->Release();
}

}  // namespace
