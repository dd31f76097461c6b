// End-to-end support for the generated wrapper classes: a small object model
// of programmable host doubles wired together as a host would hand them out,
// a host object whose application is the model's application double, and an
// add-in page that holds the model's wrappers as page variables.
//
// The page variables, made by one script run of the fixture's set-up:
//   app            PresApplication()      (over the application double)
//   pres           app.ActivePresentation
//   presentations  app.Presentations
//   docWindow      app.ActiveWindow
//   slides         pres.Slides
//   slide          slides.Item(1)
//   shapes         slide.Shapes
//   shape          shapes.Item(1)
//   range          shapes.Range()
//   design         slide.Design
//   adjustments    shape.Adjustments
//   script         shape.Script           (shared-office ZjVelScript)
//   scripts        slide.Scripts          (shared-office ZjVelScripts)
//   properties     pres.BuiltInDocumentProperties (ZjVelDocumentProperties)
//   commandBars    app.CommandBars        (shared-office ZjVelCommandBars)
//   comAddIns      app.COMAddIns          (shared-office ZjVelCOMAddIns)
// and show(v): what the script saw, as "undefined", "null", "object" or
// "<typeof>:<value>".
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/wrappers/js_api_base.h"
#include "bridge/wrappers/member_table.h"
#include "host/doubles/all.h"
#include "tests/support/bridge_test_support.h"

namespace objects_e2e {

using hostom::testing::DoubleRef;
using hostom::testing::HostDouble;

// The doubles, each wired to hand out the next (SetObject), so that the
// page's set-up run reaches every one of them through the wrappers.
struct ObjectModel {
  ObjectModel();

  DoubleRef<hostom::pres::ApplicationDouble> app;
  DoubleRef<hostom::pres::PresentationDouble> pres;
  DoubleRef<hostom::pres::PresentationsDouble> presentations;
  DoubleRef<hostom::pres::DocumentWindowDouble> doc_window;
  DoubleRef<hostom::pres::SlidesDouble> slides;
  DoubleRef<hostom::pres::SlideDouble> slide;
  DoubleRef<hostom::pres::ShapesDouble> shapes;
  DoubleRef<hostom::pres::ShapeDouble> shape;
  DoubleRef<hostom::pres::ShapeRangeDouble> range;
  DoubleRef<hostom::pres::DesignDouble> design;
  DoubleRef<hostom::pres::AdjustmentsDouble> adjustments;
  DoubleRef<hostom::office::ScriptDouble> script;
  DoubleRef<hostom::office::ScriptsDouble> scripts;
  DoubleRef<hostom::office::ShapeDouble> office_shape;
  DoubleRef<hostom::office::DocumentPropertiesDouble> properties;
  DoubleRef<hostom::office::DocumentPropertyDouble> property;  // properties.Item(n)
  DoubleRef<hostom::office::CommandBarsDouble> command_bars;
  DoubleRef<hostom::office::COMAddInsDouble> com_add_ins;
  // Reached by scripts through pres.DocumentInspectors.Item(n).
  DoubleRef<hostom::office::DocumentInspectorsDouble> inspectors;
  DoubleRef<hostom::office::DocumentInspectorDouble> inspector;  // IUnknown-based
  // Reached by scripts through pres.ContentTypeProperties.Item(n).
  DoubleRef<hostom::office::MetaPropertiesDouble> meta_properties;
  DoubleRef<hostom::office::MetaPropertyDouble> meta_property;

  struct NamedDouble {
    std::string name;  // its page variable's name, where it has one
    HostDouble* host_double;
    const IUnknown* unknown;
  };
  // Names a double that a test wires in beside the model's own, after them
  // in Named(); the test keeps it alive while the model is used.
  template <class Double>
  void Add(const char* name, const DoubleRef<Double>& ref) {
    added_.push_back({name, ref.get(), ref.unknown()});
  }
  void Add(const std::vector<NamedDouble>& doubles) { added_.insert(added_.end(), doubles.begin(), doubles.end()); }
  // Every double, in a fixed order.
  std::vector<NamedDouble> Named() const;
  // The name of the double that |object| is, or "object" for any other.
  std::string NameOf(const IUnknown* object) const;
  // The calls every double received since the last ClearCalls, as
  // "name.Operation(arg,arg)" joined by " ", in the order of Named().
  std::string Calls() const;
  void ClearCalls();

 private:
  // The model's own doubles, in a fixed order.
  std::vector<NamedDouble> ModelDoubles() const;

  std::vector<NamedDouble> added_;
};

// The text of one recorded argument: "I4:7", "INT:7", "UI4:7", "R4:2.5",
// "R8:2.5", "BSTR:'text'", "BSTR:null", "BOOL:-1", "ERROR:80020004",
// "EMPTY", an object's name or "null"; "&" before a value the host got by
// address.
std::string ArgumentText(const hostom::testing::RecordedArg& arg, const ObjectModel& model);

// One case of a table of member rules: how |Doubles| (one set of doubles, or
// several, such as a test's own and the model) are programmed, the expression
// a page evaluates and what it should show and leave at the host.
template <class... Doubles>
struct ModelCase {
  const char* name;
  void (*program)(Doubles&... doubles);  // null: the doubles as wired
  const char* expression;                // evaluated in a run, with the page variables
  const char* host_calls;                // ObjectModel::Calls() afterwards
  const char* seen;                      // ObjectModelTest::Seen()
};

template <class... Doubles>
void PrintTo(const ModelCase<Doubles...>& c, std::ostream* os) {
  *os << c.name;
}

// Names the tests of a table of cases that have a |name| by it.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

class ObjectModelTest : public bridge_test::BridgeTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens an add-in page with show() and collectGarbage().
  int OpenModelPage(const std::string& name);
  // Renderer thread, outside any run: puts |factory|'s script value for
  // |object| on the page as |name|, made for that page's member tables.
  void WrapInPage(int browser_id, const std::string& name, WrapFactoryFn factory, IUnknown* object);
  // Renderer thread: the wrapper behind the page variable |name| (null when
  // it holds no wrapper), given to |inspect|.
  void InspectWrapper(int browser_id, const std::string& name, const std::function<void(ZJSApiBase*)>& inspect);
  // Renderer thread: the member count of |class_name|'s table in the page.
  int MemberCountInPage(int browser_id, const std::string& class_name);
  // Runs |statements| in the page; what they Record comes back joined by ",".
  std::string Run(int browser_id, const std::string& statements);

  // What the page saw of |expression|: show() of its value, or "refused"
  // when it threw the argument text, or "throws:<message>".
  std::string Seen(const std::string& expression);

  // Runs |write|, statements that write an object over |value| to a member
  // that queries it, and checks that the value was queried and that, once
  // the page's garbage is collected, the wrapper kept no reference to it.
  void ExpectWrittenValueNotKept(const HostDouble& value, const std::string& write);

  // Programs |doubles| as |c| says, then checks what the page saw of its
  // expression and what reached the host.
  template <class... Doubles>
  void ExpectCase(const ModelCase<Doubles...>& c, Doubles&... doubles) {
    if (c.program) c.program(doubles...);
    EXPECT_EQ(Seen(c.expression), c.seen);
    EXPECT_EQ(model_.Calls(), c.host_calls);
  }

  ObjectModel model_;
  int page_ = -1;
};

}  // namespace objects_e2e
