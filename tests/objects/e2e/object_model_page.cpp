/*
 * Wires the host doubles into one object graph, turns the calls they record into text, and drives
 * an add-in page whose script works on that graph. The fixture's set-up puts the application
 * double behind the host, opens the page and runs one script that walks the graph into page
 * variables, then clears the recorded calls so that a test sees just its own. From there a test
 * has two views of a script: what the page recorded, read through Run and Seen, and what reached
 * the doubles, read through ObjectModel::Calls.
 */
#include "tests/objects/e2e/object_model_page.h"
#include "platform/com/variant_holder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bridge/browsers/current_browser_scope.h"
#include "bridge/browsers/render_registry.h"
#include "bridge/service/js_api_service.h"
#include "bridge/wrappers/message_texts.h"
#include "bridge/wrappers/wrapper_identity.h"
#include "engine/cef_browser.h"
#include "engine/cef_frame.h"
#include "engine/engine_testing.h"

namespace objects_e2e {
namespace {

// The host object of these tests: its application object is the model's
// application double.
class ModelHost : public stand_in::StandInHost {
 public:
  explicit ModelHost(IUnknown* application) : application_(application) {}
  IUnknown* STDMETHODCALLTYPE GetApplicationObject(int) override { return application_; }

 private:
  IUnknown* application_;  // not owned; the model outlives the service
};

// undefined and null are tested before typeof, because typeof null is 'object' too. Other values
// keep their type, so the number 7 shows as "number:7" and the string '7' as "string:7".
constexpr char kPageHelpers[] =
    "function show(v) {"
    "  if (v === undefined) return 'undefined';"
    "  if (v === null) return 'null';"
    "  if (typeof v === 'object') return 'object';"
    "  return typeof v + ':' + String(v);"
    "}";

// The order matters: each statement reads variables that earlier ones put on window, as shape
// needs shapes, which needs slide.
constexpr char kModelVariables[] =
    "window.app = PresApplication(); window.pres = app.ActivePresentation; window.presentations = app.Presentations;"
    "window.docWindow = app.ActiveWindow; window.slides = pres.Slides; window.slide = slides.Item(1);"
    "window.shapes = slide.Shapes; window.shape = shapes.Item(1); window.range = shapes.Range();"
    "window.design = slide.Design; window.adjustments = shape.Adjustments; window.script = shape.Script;"
    "window.scripts = slide.Scripts;"
    "window.properties = pres.BuiltInDocumentProperties; window.commandBars = app.CommandBars;"
    "window.comAddIns = app.COMAddIns;";

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

// %g keeps six significant digits: 2.5 gives "2.5" and 7.0 gives "7", but 1234567 gives
// "1.23457e+06", so values that differ beyond the sixth digit read the same.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

// Declared ahead because the two functions call each other: an array element may itself be an
// array.
std::string ValueText(const VARIANT& v);

// "VARIANT[1..3]{I4:1,I4:2,I4:3}" for a one-dimensional array of VARIANT.
std::string VariantArrayText(SAFEARRAY* elements) {
  LONG lower = 0;
  // With these starting bounds the loop runs zero times if the bounds can't be read, and the text
  // is "VARIANT[0..-1]{}".
  LONG upper = -1;
  SafeArrayGetLBound(elements, 1, &lower);
  SafeArrayGetUBound(elements, 1, &upper);
  std::string text = "VARIANT[" + std::to_string(lower) + ".." + std::to_string(upper) + "]{";
  for (LONG index = lower; index <= upper; ++index) {
    // A fresh holder for each pass, since SafeArrayGetElement fills it with a copy of the element.
    VariantHolder element;
    SafeArrayGetElement(elements, &index, element.get());
    text += (index > lower ? "," : "") + ValueText(*element);
  }
  return text + "}";
}

std::string ValueText(const VARIANT& v) {
  // Arrays carry a combined type value, so they are tested before the switch. One with two
  // dimensions falls through to the default and reads "VT8204", which is 8192 for VT_ARRAY plus 12
  // for VT_VARIANT.
  if (v.vt == (VT_ARRAY | VT_VARIANT) && SafeArrayGetDim(v.parray) == 1) return VariantArrayText(v.parray);
  switch (v.vt) {
    case VT_EMPTY:
      return "EMPTY";
    case VT_I4:
      return "I4:" + std::to_string(v.lVal);
    case VT_INT:
      return "INT:" + std::to_string(v.intVal);
    case VT_UI4:
      return "UI4:" + std::to_string(v.ulVal);
    case VT_R4:
      return "R4:" + Number(v.fltVal);
    case VT_R8:
      return "R8:" + Number(v.dblVal);
    case VT_BOOL:
      return "BOOL:" + std::to_string(v.boolVal);
    case VT_ERROR:
      return "ERROR:" + Hex(static_cast<std::uint32_t>(v.scode));
    case VT_BSTR:
      // A null BSTR reads as an empty one here. ArgumentText tells the two apart before it gets
      // this far, so the difference is lost just for strings inside arrays.
      return "BSTR:'" + Utf8(std::u16string(v.bstrVal ? v.bstrVal : u"")) + "'";
    case VT_DISPATCH:
      return v.pdispVal ? "DISPATCH" : "DISPATCH:null";
    default:
      return "VT" + std::to_string(v.vt);
  }
}

}  // namespace

// Properties are keyed with a "get_" prefix, methods such as Item and Range by their bare name.
ObjectModel::ObjectModel() {
  app->SetObject("get_ActivePresentation", pres.unknown());
  app->SetObject("get_Presentations", presentations.unknown());
  app->SetObject("get_ActiveWindow", doc_window.unknown());
  app->SetObject("get_CommandBars", command_bars.unknown());
  app->SetObject("get_COMAddIns", com_add_ins.unknown());
  pres->SetObject("get_Slides", slides.unknown());
  pres->SetObject("get_BuiltInDocumentProperties", properties.unknown());
  pres->SetObject("get_DocumentInspectors", inspectors.unknown());
  inspectors->SetObject("Item", inspector.unknown());
  pres->SetObject("get_ContentTypeProperties", meta_properties.unknown());
  meta_properties->SetObject("Item", meta_property.unknown());
  properties->SetObject("Item", property.unknown());
  slides->SetObject("Item", slide.unknown());
  slide->SetObject("get_Shapes", shapes.unknown());
  slide->SetObject("get_Design", design.unknown());
  slide->SetObject("get_Scripts", scripts.unknown());
  shapes->SetObject("Item", shape.unknown());
  shapes->SetObject("Range", range.unknown());
  shape->SetObject("get_Adjustments", adjustments.unknown());
  shape->SetObject("get_Script", script.unknown());
  script->SetObject("get_Shape", office_shape.unknown());
  // The same double that shapes.Item hands out, so NameOf calls it "shape" whichever way a script
  // reached it.
  doc_window->SetObject("RangeFromPoint", shape.unknown());
}

namespace {

template <class Double>
ObjectModel::NamedDouble Entry(const char* name, const DoubleRef<Double>& ref) {
  return {name, ref.get(), ref.unknown()};
}

}  // namespace

// Built anew on each call, so a double added in the middle of a test is included from then on.
std::vector<ObjectModel::NamedDouble> ObjectModel::Named() const {
  std::vector<NamedDouble> named = ModelDoubles();
  named.insert(named.end(), added_.begin(), added_.end());
  return named;
}

// This order is also the order of the text from Calls(), so moving an entry changes what tests
// must expect there.
std::vector<ObjectModel::NamedDouble> ObjectModel::ModelDoubles() const {
  return {Entry("app", app),
          Entry("pres", pres),
          Entry("presentations", presentations),
          Entry("docWindow", doc_window),
          Entry("slides", slides),
          Entry("slide", slide),
          Entry("shapes", shapes),
          Entry("shape", shape),
          Entry("range", range),
          Entry("design", design),
          Entry("adjustments", adjustments),
          Entry("script", script),
          Entry("scripts", scripts),
          Entry("officeShape", office_shape),
          Entry("properties", properties),
          Entry("property", property),
          Entry("commandBars", command_bars),
          Entry("comAddIns", com_add_ins),
          Entry("inspectors", inspectors),
          Entry("inspector", inspector),
          Entry("metaProperties", meta_properties),
          Entry("metaProperty", meta_property)};
}

// Compares plain addresses without querying for an interface, and the first match wins if a double
// is listed twice.
std::string ObjectModel::NameOf(const IUnknown* object) const {
  for (const NamedDouble& named : Named()) {
    if (named.unknown == object) return named.name;
  }
  return "object";
}

// Calls are grouped by double, not by time: if a script calls shape first and app second, app's
// call still comes first. Order is kept as recorded just within one double.
std::string ObjectModel::Calls() const {
  std::string text;
  for (const NamedDouble& named : Named()) {
    for (const hostom::testing::HostCall& call : named.host_double->calls()) {
      if (!text.empty()) text += " ";
      text += named.name + "." + call.operation + "(";
      for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i > 0) text += ",";
        text += ArgumentText(call.args[i], *this);
      }
      text += ")";
    }
  }
  return text;
}

void ObjectModel::ClearCalls() {
  for (const NamedDouble& named : Named()) named.host_double->ClearCalls();
}

std::string ArgumentText(const hostom::testing::RecordedArg& arg, const ObjectModel& model) {
  std::string text = arg.by_reference() ? "&" : "";
  if (arg.is_object()) return text + (arg.object() ? model.NameOf(arg.object()) : "null");
  // An address that holds no value yet is written as a bare "&"; without this line it would read
  // "&EMPTY".
  if (arg.by_reference() && arg.type() == VT_EMPTY && arg.address() != nullptr) return text;
  if (arg.type() == VT_BSTR) {
    return text + (arg.is_null_string() ? "BSTR:null" : "BSTR:'" + Utf8(arg.AsString()) + "'");
  }
  return text + ValueText(arg.value());
}

void ObjectModelTest::SetUp() {
  // BridgeTest's set-up with a host whose application is the model's.
  bridge_test::Application();
  // A writable array, because mkdtemp replaces the six X characters in place.
  char pattern[] = "/tmp/objects_e2e_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder_ = pattern;
  host_ = std::make_unique<ModelHost>(model_.app.unknown());
  boxes_ = std::make_unique<MessageBoxDriver>();
  object_ = new bridge_test::TestObject();
  StartService();

  page_ = OpenModelPage("model");
  ASSERT_GT(page_, 0);
  // 'ready' is recorded last, so a statement that throws on the way leaves it out and the set-up
  // fails here.
  ASSERT_EQ(Run(page_, std::string(kModelVariables) + "t.Record('ready');"), "ready");
  // Drops the calls made while filling the page variables, which would otherwise show up in the
  // first Calls() of every test.
  model_.ClearCalls();
}

void ObjectModelTest::TearDown() {
  // The host is deleted as what it is, once the service has been shut down.
  std::unique_ptr<ModelHost> host(static_cast<ModelHost*>(host_.release()));
  // host_ is already empty at this point; the local pointer keeps the host alive until this call
  // has returned.
  BridgeTest::TearDown();
}

int ObjectModelTest::OpenModelPage(const std::string& name) {
  const int id = OpenAddin(name, kPageHelpers);
  if (id <= 0) return id;
  InjectNative(id, "collectGarbage",
               [](const CefV8ValueList&, CefRefPtr<CefV8Value>&) { CefEngineTestCollectGarbage(); });
  return id;
}

void ObjectModelTest::WrapInPage(int browser_id, const std::string& name, WrapFactoryFn factory, IUnknown* object) {
  bridge_test::InPage(browser_id, [&](CefRefPtr<CefV8Context> context) {
    // In place before the factory runs, so that the wrapper is made with this browser as the
    // current one.
    CurrentBrowserScope scope(GetService()->GetBrowsersSession(), browser_id, true);
    CefRefPtr<CefV8Value> value;
    factory(value, object);
    context->GetGlobal()->SetValue(name, value, V8_PROPERTY_ATTRIBUTE_NONE);
  });
}

void ObjectModelTest::InspectWrapper(int browser_id, const std::string& name,
                                     const std::function<void(ZJSApiBase*)>& inspect) {
  bridge_test::InPage(browser_id, [&](CefRefPtr<CefV8Context> context) {
    ConversionOutcome outcome = ConversionOutcome::kConverted;
    CefRefPtr<ZJSApiBase> wrapper = WrapperOfObject(context->GetGlobal()->GetValue(name), outcome);
    // The pointer is lent for the length of the call; the reference is held by the local above.
    inspect(wrapper.get());
  });
}

int ObjectModelTest::MemberCountInPage(int browser_id, const std::string& class_name) {
  // Stays -1 when there is no table, which tells that apart from a table with 0 members. The
  // result is captured by reference, so this relies on OnRenderer having finished when it returns.
  int count = -1;
  bridge_test::OnRenderer([&] {
    CurrentBrowserScope scope(GetService()->GetBrowsersSession(), browser_id, true);
    CefRefPtr<ZJSCefV8Handler> table;
    GetService()->FindOrCreateMemberTable(table, class_name);
    if (table) count = table->MemberCount();
  });
  return count;
}

std::string ObjectModelTest::Run(int browser_id, const std::string& statements) {
  // The records pile up over the whole test, so just those past this mark belong to this run. With
  // 3 before and 5 after, records 3 and 4 are joined.
  const std::size_t before = object_->records().size();
  EXPECT_EQ(Execute(browser_id, statements), 0);
  std::string joined;
  for (std::size_t i = before; i < object_->records().size(); ++i) {
    // An empty first record leaves no trace: "" followed by "x" gives "x", not ",x".
    if (!joined.empty()) joined += ",";
    joined += object_->records()[i].toStdString();
  }
  return joined;
}

// The text is pasted in as an argument of show(), so it must be a single expression, not
// statements. A throw is caught inside the script and recorded, which lets Run's check for a clean
// execution still hold.
std::string ObjectModelTest::Seen(const std::string& expression) {
  const std::string seen =
      Run(page_, "try { t.Record(show(" + expression + ")); } catch (e) { t.Record('throws:' + e.message); }");
  if (seen == std::string("throws:") + kArgumentsIncorrectText) return "refused";
  return seen;
}

void ObjectModelTest::ExpectWrittenValueNotKept(const HostDouble& value, const std::string& write) {
  const ULONG references_before = value.references();
  const int queries_before = value.queries();
  EXPECT_EQ(Run(page_, write + " t.Record('written');"), "written");
  // Proves that the write got as far as the value; without it, an unchanged reference count could
  // just mean that nothing happened.
  EXPECT_GT(value.queries(), queries_before);
  // Runs after the write has finished and before the count is compared, since script objects the
  // write left behind may hold references until they are collected.
  EvalInPage(page_, "collectGarbage();");
  EXPECT_EQ(value.references(), references_before);
}

}  // namespace objects_e2e
