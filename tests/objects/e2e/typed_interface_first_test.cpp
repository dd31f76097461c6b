// A wrapper asks its own host object for its interface before it reads the
// arguments of a write or a call: a wrapper whose object lacks the interface
// makes no host call and asks no object argument for an interface either.
// Each case counts the interface queries an argument's double received.
#include <gtest/gtest.h>

#include <string>

#include "tests/objects/e2e/object_model_page.h"

namespace objects_e2e {
namespace {

struct OrderCase {
  const char* name;
  void (*program)(ObjectModel& model);  // null: the doubles as wired
  const char* expression;               // evaluated in a run, with the page variables
  const char* argument;                 // the double passed as the object argument
  int argument_queries;                 // the queries it received during the run
  const char* host_calls;               // ObjectModel::Calls() afterwards
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class TypedInterfaceFirstTest : public ObjectModelTest, public ::testing::WithParamInterface<OrderCase> {
 protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    ASSERT_EQ(Run(page_, "window.officeShape = script.Shape; t.Record('ready');"), "ready");
    model_.ClearCalls();
  }

  HostDouble* Named(const std::string& name) const {
    for (const ObjectModel::NamedDouble& named : model_.Named()) {
      if (named.name == name) return named.host_double;
    }
    return nullptr;
  }
};

TEST_P(TypedInterfaceFirstTest, AsksTheArgumentOnlyWhenItsOwnObjectAnswers) {
  const OrderCase& c = GetParam();
  HostDouble* argument = Named(c.argument);
  ASSERT_NE(argument, nullptr);
  if (c.program) c.program(model_);
  const int before = argument->queries();
  Seen(c.expression);
  EXPECT_EQ(argument->queries() - before, c.argument_queries);
  EXPECT_EQ(model_.Calls(), c.host_calls);
}

const OrderCase kOrder[] = {
    {"CallQueriesTheArgumentOfAWrapperThatAnswers", nullptr, "app.LaunchSpelling(docWindow)", "docWindow", 1,
     "app.LaunchSpelling(docWindow)"},
    {"CallOfAWrapperThatDoesNotAnswer", [](ObjectModel& m) { m.app->AnswerOwnInterface(false); },
     "app.LaunchSpelling(docWindow)", "docWindow", 0, ""},
    {"WriteQueriesTheValueOfAWrapperThatAnswers", nullptr, "void (slide.Design = design)", "design", 1,
     "slide.put_Design(design)"},
    {"WriteOfAWrapperThatDoesNotAnswer", [](ObjectModel& m) { m.slide->AnswerOwnInterface(false); },
     "void (slide.Design = design)", "design", 0, ""},
    {"SharedOfficeCallQueriesTheArgumentOfAWrapperThatAnswers", nullptr, "officeShape.ConvertTextToSmartArt(script)",
     "script", 1, "officeShape.ConvertTextToSmartArt(null)"},
    {"SharedOfficeCallOfAWrapperThatDoesNotAnswer", [](ObjectModel& m) { m.office_shape->AnswerOwnInterface(false); },
     "officeShape.ConvertTextToSmartArt(script)", "script", 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Order, TypedInterfaceFirstTest, ::testing::ValuesIn(kOrder), CaseName());

}  // namespace
}  // namespace objects_e2e
