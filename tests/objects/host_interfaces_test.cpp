// The generated host interfaces and their test doubles: office operations sit
// at the slots their tables give (so an early-bound call reaches the host
// operation the table names), and a double records what it receives and
// answers what a test programs.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/doubles/all.h"

namespace {

using hostom::testing::DoubleRef;

// The vtable slot of a virtual member function, as this platform's C++ ABI
// encodes it in a pointer to member: one plus the byte offset into the table.
template <class Method>
std::size_t SlotOf(Method method) {
  static_assert(sizeof(Method) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t words[2];
  std::memcpy(words, &method, sizeof(words));
  return static_cast<std::size_t>(words[0] - 1) / sizeof(void*);
}

TEST(HostInterfaces, OfficeOperationsSitAtTheirTableSlots) {
  using namespace hostom::office;
  EXPECT_EQ(SlotOf(&IDispatch::Invoke), 6u);
  EXPECT_EQ(SlotOf(&CommandBars::get_ActionControl), 9u);
  EXPECT_EQ(SlotOf(&CommandBars::get_Count), 12u);
  EXPECT_EQ(SlotOf(&CommandBars::ReleaseFocus), 25u);
  EXPECT_EQ(SlotOf(&CommandBars::CommitRenderingTransaction), 46u);
  EXPECT_EQ(SlotOf(&Find::get_SearchPath), 7u);
  EXPECT_EQ(SlotOf(&Find::put_SearchPath), 29u);
  EXPECT_EQ(SlotOf(&Assistant::put_Top), 11u);
  EXPECT_EQ(SlotOf(&Assistant::get_Top), 12u);
  EXPECT_EQ(SlotOf(&Assistance::ShowHelp), 7u);
  EXPECT_EQ(SlotOf(&DocumentInspector::GetInfo), 3u);
}

TEST(HostInterfaces, DocumentServiceOperationsSitAtTheirTableSlots) {
  using namespace hostom::office;
  EXPECT_EQ(SlotOf(&CommandBarControl::get_BeginGroup), 30u);
  EXPECT_EQ(SlotOf(&CommandBarControl::get_Parameter), 59u);  // 58 is not exposed
  EXPECT_EQ(SlotOf(&CommandBarControl::Reserved7), 82u);
  EXPECT_EQ(SlotOf(&CustomXMLNode::get_Attributes), 10u);
  EXPECT_EQ(SlotOf(&FoundFiles::Item), 9u);
  EXPECT_EQ(SlotOf(&SignatureInfo::put_SignatureImage), 14u);
  EXPECT_EQ(SlotOf(&UserPermission::Remove), 15u);
  // The tasks collection sits one slot below the other workspace collections.
  EXPECT_EQ(SlotOf(&SharedWorkspaceTasks::Item), 9u);
  EXPECT_EQ(SlotOf(&SharedWorkspaceTasks::get_ItemCountExceeded), 13u);
  EXPECT_EQ(SlotOf(&SharedWorkspaceFiles::Item), 10u);
  EXPECT_EQ(SlotOf(&SharedWorkspaceFiles::get_ItemCountExceeded), 14u);
}

// Presentation operations follow one another in row order; an interface's
// own operations that no member reaches keep their places too.
TEST(HostInterfaces, ChartPropertyNoMemberReachesKeepsItsSlots) {
  using hostom::pres::Chart;
  const std::size_t gap_depth = SlotOf(&Chart::put_GapDepth);
  EXPECT_EQ(SlotOf(&Chart::get_GapDepth), gap_depth - 1);
  EXPECT_EQ(SlotOf(&Chart::get_HasLegend), gap_depth + 3);
  EXPECT_EQ(SlotOf(&Chart::put_HasLegend), gap_depth + 4);
  EXPECT_EQ(SlotOf(&Chart::get_HasAxis), gap_depth + 1);
  EXPECT_EQ(SlotOf(&Chart::put_HasAxis), gap_depth + 2);
}

TEST(HostDouble, RecordsTheArgumentsOfEveryCall) {
  DoubleRef<hostom::pres::ShapesDouble> shapes;
  hostom::pres::Shape* added = nullptr;
  shapes->AddLine(1.5f, 2.0f, 3.0f, 4.0f, &added);
  BSTR file = SysAllocString(u"a.png");
  shapes->AddPicture(file, 0, -1, 10.0f, 20.0f, -1.0f, -1.0f, &added);
  SysFreeString(file);
  ASSERT_EQ(shapes->CallCount("AddLine"), 1);
  const hostom::testing::HostCall* call = shapes->LastCall("AddPicture");
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->args.size(), 7u);
  EXPECT_EQ(call->args[0].AsString(), u"a.png");
  EXPECT_EQ(call->args[2].AsLong(), -1);
  EXPECT_EQ(call->args[5].type(), VT_R4);
  EXPECT_EQ(call->args[5].AsDouble(), -1.0);
}

TEST(HostDouble, AnswersWithTheProgrammedValueAndHResult) {
  DoubleRef<hostom::pres::ShapesDouble> shapes;
  LONG count = 0;
  EXPECT_EQ(shapes->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  shapes->SetLong("get_Count", 3, S_FALSE);
  EXPECT_EQ(shapes->get_Count(&count), S_FALSE);
  EXPECT_EQ(count, 3);
}

std::u16string Text(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : u"(null)"; }

// A reply fills every out-parameter of an operation, as a host does: one value
// all of them, several one each in declaration order, the result's first.
TEST(HostDouble, FillsEveryOutParameter) {
  DoubleRef<hostom::office::DocumentInspectorDouble> inspector;
  BSTR name = nullptr;
  BSTR description = nullptr;
  inspector->SetString("GetInfo", u"same");
  ASSERT_EQ(inspector->GetInfo(&name, &description), S_OK);
  EXPECT_EQ(Text(name), u"same");
  EXPECT_EQ(Text(description), u"same");
  SysFreeString(name);
  SysFreeString(description);

  std::vector<VariantHolder> outs;
  outs.push_back(make_variant::I4(2));
  outs.push_back(make_variant::Str(u"found"));
  inspector->SetOuts("Inspect", std::move(outs), S_FALSE);
  LONG status = 0;
  BSTR found = nullptr;
  BSTR more = nullptr;
  ASSERT_EQ(inspector->Inspect(nullptr, &status, &found, &more), S_FALSE);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(Text(found), u"found");
  EXPECT_EQ(more, nullptr);  // beyond the programmed values
  SysFreeString(found);
}

TEST(HostDouble, HandsOutProgrammedObjectsWithAReferenceForTheCaller) {
  DoubleRef<hostom::pres::SlidesDouble> slides;
  DoubleRef<hostom::pres::SlideDouble> slide;
  slides->SetObject("Item", slide.unknown());
  VARIANT index;
  VariantInit(&index);
  hostom::pres::Slide* out = nullptr;
  ASSERT_EQ(slides->Item(index, &out), S_OK);
  EXPECT_EQ(out, static_cast<hostom::pres::Slide*>(slide.get()));
  EXPECT_EQ(slide->references(), 3u);  // the test, the programmed reply, the caller
  out->Release();
}

}  // namespace
