// The generated not-implemented bases: a host class built on one writes only
// IUnknown's three operations (every base of every description compiles
// here), and each operation it does not override answers E_NOTIMPL.
#include <gtest/gtest.h>

#include <type_traits>

#include "host/model_bases/all.h"

namespace {

// A host object that implements nothing of its interface but IUnknown.
template <class Base>
class Bare final : public Base {
 public:
  STDMETHOD(QueryInterface)(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
};

TEST(HostModelBases, AnswerEveryOperationOfADispatchInterfaceNotImplemented) {
  Bare<hostom::pres::model_bases::ShapesBase> shapes;
  hostom::pres::Shape* added = nullptr;
  EXPECT_EQ(shapes.AddLine(1.0f, 2.0f, 3.0f, 4.0f, &added), E_NOTIMPL);
  EXPECT_EQ(added, nullptr);
  UINT count = 0;
  EXPECT_EQ(shapes.GetTypeInfoCount(&count), E_NOTIMPL);
  EXPECT_EQ(shapes.Invoke(0, IID_NULL, 0, 0, nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
}

TEST(HostModelBases, AnswerTheSlotsNoRowUsesOfAnOfficeInterface) {
  Bare<hostom::office::model_bases::CommandBarsBase> bars;
  EXPECT_EQ(bars.ReservedSlot7(), E_NOTIMPL);
  LONG count = 0;
  EXPECT_EQ(bars.get_Count(&count), E_NOTIMPL);
}

TEST(HostModelBases, LeaveIDispatchOutOfAnInterfaceBasedOnIUnknown) {
  using Inspector = Bare<hostom::office::model_bases::DocumentInspectorBase>;
  static_assert(!std::is_base_of_v<IDispatch, Inspector>);
  Inspector inspector;
  BSTR name = nullptr;
  BSTR description = nullptr;
  EXPECT_EQ(inspector.GetInfo(&name, &description), E_NOTIMPL);
}

}  // namespace
