/*
 * Checks the reference counting and interface lookup that ComObject gives its subclasses, and the
 * variant that does not count. Objects are created with one reference, and a flag outside the
 * object records its destruction, so it can be read after the last Release. Each successful
 * QueryInterface adds a reference that the test has to give back.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/com/com_object.h"
#include "tests/platform/com/com_test_objects.h"

namespace {

using com_test::ITestColour;
using com_test::ITestShape;
using com_test::Square;

TEST(ComObject, CountsFromItsFirstReferenceAndDeletesItselfOnTheLast) {
  bool destroyed = false;
  auto* square = new Square(1, destroyed);
  EXPECT_EQ(square->references(), 1u);
  EXPECT_EQ(square->AddRef(), 2u);
  EXPECT_EQ(square->Release(), 1u);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(square->Release(), 0u);
  EXPECT_TRUE(destroyed);
}

TEST(ComObject, CountsReferencesTakenAndDroppedOnManyThreads) {
  bool destroyed = false;
  auto* square = new Square(1, destroyed);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread drops only what it took, and the test keeps its first reference, so the count
    // can't reach zero here. An update lost among the 40000 pairs would leave a count other than 1
    // or destroy the object early.
    threads.emplace_back([square] {
      for (int i = 0; i < 10000; ++i) {
        square->AddRef();
        square->Release();
      }
    });
  }
  // The count is steady only once all threads have finished.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(square->references(), 1u);
  EXPECT_FALSE(destroyed);
  square->Release();
  EXPECT_TRUE(destroyed);
}

TEST(ComObject, AnswersEachListedInterfaceAndItsBasesWithOneIdentity) {
  bool destroyed = false;
  auto* square = new Square(1, destroyed);
  // The two interfaces are separate bases at different addresses, each with its own IUnknown, so
  // the expected pointers below have to be exact.
  ITestShape* shape = square;
  ITestColour* colour = square;
  struct Case {
    const char* asked;
    IID iid;
    void* expected;
  };
  const Case cases[] = {
      {"IUnknown: the first interface", IID_IUnknown, static_cast<IUnknown*>(shape)},
      {"IDispatch: the dispatch interface", IID_IDispatch, static_cast<IDispatch*>(shape)},
      {"the first interface", ITestShape::kIID, shape},
      {"the second interface", ITestColour::kIID, colour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // Asking through either base must give the same pointer. For IUnknown this is COM's identity
    // rule: comparing those pointers tells whether two interfaces belong to one object.
    for (IUnknown* asked_through : {static_cast<IUnknown*>(shape), static_cast<IUnknown*>(colour)}) {
      void* answer = nullptr;
      ASSERT_EQ(asked_through->QueryInterface(c.iid, &answer), S_OK);
      EXPECT_EQ(answer, c.expected);
      // The test's own reference plus the one the answer took; releasing it brings the count back
      // to 1 for the next round.
      EXPECT_EQ(square->references(), 2u);
      square->Release();
    }
  }
  EXPECT_EQ(static_cast<ITestColour*>(colour)->Red(), 255);
  square->Release();
  EXPECT_TRUE(destroyed);
}

TEST(ComObject, RefusesOtherInterfacesAndANullOutParameter) {
  bool destroyed = false;
  auto* square = new Square(1, destroyed);
  // Starts non-null, so the null below shows that a refused query clears the out parameter.
  void* answer = square;
  EXPECT_EQ(square->QueryInterface(com_test::ITestOther::kIID, &answer), E_NOINTERFACE);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(square->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(square->references(), 1u);
  square->Release();
}

// An object of IUnknown-derived interfaces only answers no IDispatch.
class Plain final : public ComObject<ITestColour> {
 public:
  LONG STDMETHODCALLTYPE Red() override { return 1; }
};

TEST(ComObject, AnswersIDispatchOnlyForADispatchInterface) {
  auto* plain = new Plain;
  void* answer = nullptr;
  EXPECT_EQ(plain->QueryInterface(IID_IDispatch, &answer), E_NOINTERFACE);
  EXPECT_EQ(plain->QueryInterface(IID_IUnknown, &answer), S_OK);
  EXPECT_EQ(answer, static_cast<IUnknown*>(plain));
  // Two releases: one for the IUnknown answer, one for the reference held since creation. The
  // refused IDispatch query added none.
  plain->Release();
  plain->Release();
}

TEST(ComObject, ItsDispatchAnswersNoNamesAndNoTypes) {
  bool destroyed = false;
  auto* square = new Square(1, destroyed);
  UINT count = 7;
  DISPID id = 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"Sides")};
  EXPECT_EQ(square->GetTypeInfoCount(&count), E_NOTIMPL);
  EXPECT_EQ(square->GetTypeInfo(0, 0, nullptr), E_NOTIMPL);
  EXPECT_EQ(square->GetIDsOfNames(IID_NULL, names, 1, 0, &id), E_NOTIMPL);
  EXPECT_EQ(square->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
  square->Release();
}

// Lives inside its owner: its count is not used.
class Embedded final : public UncountedComObject<ITestShape> {
 public:
  LONG STDMETHODCALLTYPE Sides() override { return 3; }
};

// AddRef and Release both report 1 whatever came before, so the object can live on the stack: no
// Release deletes it, and its lifetime is that of its owner.
TEST(UncountedComObject, AnswersItsInterfacesAndCountsNothing) {
  Embedded embedded;
  EXPECT_EQ(embedded.AddRef(), 1u);
  EXPECT_EQ(embedded.Release(), 1u);
  void* answer = nullptr;
  EXPECT_EQ(embedded.QueryInterface(ITestShape::kIID, &answer), S_OK);
  EXPECT_EQ(answer, static_cast<ITestShape*>(&embedded));
  EXPECT_EQ(embedded.Release(), 1u);
}

}  // namespace
