// Script values on the renderer thread: accessor and handler round trips
// with thrown exception texts, property attributes, collection releasing
// accessors and handlers, number types and contexts.
#include <gmock/gmock.h>

#include <atomic>
#include <cctype>
#include <map>

#include "engine/engine_testing.h"
#include "tests/support/engine_test_support.h"

namespace engine_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Serves every accessor property from a map of primitive values.
class MapAccessor : public CefV8Accessor {
 public:
  // The counter is optional, so tests that don't care about lifetime pass only the log. A counter
  // that is passed must outlive the accessor, because the destructor writes through the pointer.
  MapAccessor(EventLog& log, std::atomic<int>* destroyed = nullptr) : log_(log), destroyed_(destroyed) {}
  ~MapAccessor() override {
    // The counter is atomic because a test may read it on a different thread from the one that
    // drops the last reference.
    if (destroyed_) ++*destroyed_;
  }

  bool Get(const CefString& name, const CefRefPtr<CefV8Value> object, CefRefPtr<CefV8Value>& retval,
           CefString& exception) override {
    // The name selects one of three outcomes. Exception text with a true result makes the script
    // throw, a false result makes the read yield undefined, and any other name yields a stored
    // value.
    const std::string key = name.ToString();
    if (key == "fails") {
      exception = "read refused";
      return true;
    }
    if (key == "unhandled") return false;
    auto found = values_.find(key);
    // A property that was never written reads as "initial", so a test can tell the first read from
    // one that follows a write.
    retval = CefV8Value::CreateString(found == values_.end() ? "initial" : found->second);
    return true;
  }

  bool Set(const CefString& name, const CefRefPtr<CefV8Value> object, const CefRefPtr<CefV8Value> value,
           CefString& exception) override {
    const std::string key = name.ToString();
    // A refused write returns before it is logged or stored. The script's exception text is
    // therefore its only trace, and no "set fails" event appears.
    if (key == "fails") {
      exception = "write refused";
      return true;
    }
    log_.Add("set " + key);
    // Only the string value is kept, so a test that wants to read back what it wrote should write
    // a string.
    values_[key] = value->GetStringValue().ToString();
    return true;
  }

 private:
  EventLog& log_;
  std::atomic<int>* destroyed_;
  std::map<std::string, std::string> values_;
  IMPLEMENT_REFCOUNTING(MapAccessor);
};

// A handler that exists to have its destruction counted. Unlike the counter of MapAccessor, this
// one is required, as the destructor increments it without a check.
class CountingHandler : public CefV8Handler {
 public:
  explicit CountingHandler(std::atomic<int>* destroyed) : destroyed_(destroyed) {}
  ~CountingHandler() override { ++*destroyed_; }
  bool Execute(const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>&,
               CefString&) override {
    return false;
  }

 private:
  std::atomic<int>* destroyed_;
  IMPLEMENT_REFCOUNTING(CountingHandler);
};

// Fixture for script tests. A test assigns `install` if it needs native objects in the page, then
// calls Load(), then uses Run() for script sent through the frame or InPage() for direct work with
// values on the renderer thread.
class ScriptTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The hook runs for each context reported as created, so `report` is also there after a
    // navigation. It is installed first, which lets the test's own hook rely on it.
    app_->on_context_created = [this](CefRefPtr<CefV8Context> context) {
      InstallReport(context, log_);
      // The member is read when the context is created, not here in SetUp, so a test body can
      // still set it before Load(). The check matters because calling an empty std::function
      // throws.
      if (install) install(context);
    };
  }

  void Load() {
    client_ = OpenAndLoad(WritePage("index.html", "<html><body></body></html>"));
    // Events from opening the page are dropped, so later expectations and waits see only what the
    // test itself causes.
    log_.Clear();
  }

  // Runs |code| in the page and waits until it has run.
  void Run(const std::string& code) {
    CefRefPtr<CefFrame> frame = client_->browser()->GetMainFrame();
    frame->ExecuteJavaScript(code, "file:///test.js", 1);
    // This second script is a marker that follows the code under test. Once its event is in the
    // log, the code before it has run, even if that code reported nothing.
    frame->ExecuteJavaScript("report('ran')", "", 0);
    log_.WaitFor("report ran");
    auto events = log_.Events();
    // The marker has to be the last event, and it is removed before the rest are stored. For code
    // that reports 5, the log holds "report 5" and "report ran", and ran_ becomes just "report 5".
    events.pop_back();
    ran_ = events;
    log_.Clear();
  }

  // Runs |work| on the renderer thread inside the page's context.
  void InPage(std::function<void(CefRefPtr<CefV8Context>)> work) {
    CefRefPtr<CefFrame> frame = client_->browser()->GetMainFrame();
    // The lambda captures locals by reference and the callers read results right afterwards, so
    // this depends on RunOn returning only when the work is done.
    RunOn(TID_RENDERER, [&] {
      CefRefPtr<CefV8Context> context = frame->GetV8Context();
      // A failed ASSERT returns only from the function it stands in. Here it skips the work, and
      // within `work` it ends the work alone, so Exit() below still balances this Enter().
      ASSERT_TRUE(context->Enter());
      work(context);
      context->Exit();
    });
  }

  // Evaluates a script condition. A false result can mean that the condition is false or that the
  // evaluation failed, but the second case is also recorded as a test failure that shows the code.
  bool Eval(CefRefPtr<CefV8Context> context, const std::string& code) {
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    EXPECT_TRUE(context->Eval(code, result, exception)) << code;
    // The result may be null after a failed evaluation, which the expectation above doesn't stop,
    // so it is checked before use.
    return result && result->GetBoolValue();
  }

  // Called with each new context after `report` is installed. It must be assigned before Load(),
  // since that is when the page's context comes into being.
  std::function<void(CefRefPtr<CefV8Context>)> install;
  CefRefPtr<TestClient> client_;
  // The events of the latest Run() without its marker. Each call replaces the previous ones.
  std::vector<std::string> ran_;
};

TEST_F(ScriptTest, AccessorPropertiesRoundTripThroughTheAccessor) {
  // This has to precede Load(), or the page's context would be created without `obj`.
  install = [this](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefV8Value> object = CefV8Value::CreateObject(new MapAccessor(log_));
    for (const char* name : {"name", "fails", "unhandled"}) {
      // This overload takes no value. It declares a property whose reads and writes go to the
      // object's accessor.
      object->SetValue(name, V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_NONE);
    }
    object->SetValue("fixed", V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_READONLY);
    context->GetGlobal()->SetValue("obj", object, V8_PROPERTY_ATTRIBUTE_NONE);
  };
  Load();
  // Native "set" events and script "report" events share one log, so the expected list also fixes
  // their order. The assignment to obj.name logs "set name" between the reads that give "initial"
  // and "first". The refused write to obj.fails leaves only its message.
  Run("report(obj.name); obj.name = 'first'; report(obj.name); report(obj.unhandled);"
      "try { obj.fails; } catch (e) { report(e instanceof Error, e.message); }"
      "try { obj.fails = 1; } catch (e) { report(e.message); }"
      "obj.fixed = 'changed'; report(obj.fixed);"
      "(function () { 'use strict'; obj.fixed = 'strict'; })(); report(obj.fixed);");
  // Writes of the read-only property reach the accessor too, in sloppy and
  // strict code alike: refusing them is the accessor's business.
  EXPECT_THAT(ran_,
              ElementsAre("report initial", "set name", "report first", "report undefined", "report true read refused",
                          "report write refused", "set fixed", "report changed", "set fixed", "report strict"));
}

// Logs every call of its accessor properties; "throws" throws on reads,
// "refuses" on writes.
class LoggingAccessor : public CefV8Accessor {
 public:
  explicit LoggingAccessor(EventLog& log) : log_(log) {}

  bool Get(const CefString& name, const CefRefPtr<CefV8Value>, CefRefPtr<CefV8Value>&, CefString& exception) override {
    // The call is logged before any refusal, so refused calls show up as well. The return value is
    // left unset throughout, which makes a handled read without an exception come out as
    // undefined.
    log_.Add("get " + name.ToString());
    if (name == CefString("throws")) exception = "read refused";
    return true;
  }

  bool Set(const CefString& name, const CefRefPtr<CefV8Value>, const CefRefPtr<CefV8Value> value,
           CefString& exception) override {
    // Logging comes first here too, which is why the refused write of "d" still appears in the
    // expected events.
    log_.Add("set " + name.ToString() + " " + value->GetStringValue().ToString());
    if (name == CefString("refuses")) exception = "write refused";
    return true;
  }

 private:
  EventLog& log_;
  IMPLEMENT_REFCOUNTING(LoggingAccessor);
};

TEST_F(ScriptTest, NativeWritesOfAccessorPropertiesCallSetAloneAndSkipReadOnlyOnes) {
  Load();
  // Here the properties are written through the native SetValue with a value, not by script. The
  // two differ for read-only properties.
  InPage([&](CefRefPtr<CefV8Context>) {
    CefRefPtr<CefV8Value> object = CefV8Value::CreateObject(new LoggingAccessor(log_));
    for (const char* name : {"plain", "throws", "refuses"}) {
      ASSERT_TRUE(object->SetValue(name, V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_NONE));
    }
    ASSERT_TRUE(object->SetValue("fixed", V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_READONLY));

    EXPECT_TRUE(object->SetValue("plain", CefV8Value::CreateString("a"), V8_PROPERTY_ATTRIBUTE_NONE));
    // Reading this property would raise an exception. The write succeeds and leaves none, so
    // SetValue doesn't read the old value first.
    EXPECT_TRUE(object->SetValue("throws", CefV8Value::CreateString("b"), V8_PROPERTY_ATTRIBUTE_NONE));
    EXPECT_FALSE(object->HasException());
    // The call reports success, yet the log has no "set fixed c": a native write of a read-only
    // property never reaches the accessor. A script write of such a property does.
    EXPECT_TRUE(object->SetValue("fixed", CefV8Value::CreateString("c"), V8_PROPERTY_ATTRIBUTE_NONE));
    // An exception from the accessor turns the result into false and stays on the object, where
    // the next lines read it.
    EXPECT_FALSE(object->SetValue("refuses", CefV8Value::CreateString("d"), V8_PROPERTY_ATTRIBUTE_NONE));
    ASSERT_TRUE(object->HasException());
    EXPECT_THAT(object->GetException()->GetMessage().ToString(), HasSubstr("write refused"));
    // The properties are still the accessor's.
    EXPECT_TRUE(object->GetValue("plain")->IsUndefined());
  });
  // The single "get plain" comes from the final GetValue. An extra read during a write, or a write
  // of "fixed" that got through, would change this list.
  EXPECT_THAT(log_.Events(), ElementsAre("set plain a", "set throws b", "set refuses d", "get plain"));
}

TEST_F(ScriptTest, AccessorPropertiesNeedAnObjectWithAnAccessor) {
  Load();
  InPage([](CefRefPtr<CefV8Context>) {
    CefRefPtr<CefV8Value> plain = CefV8Value::CreateObject(nullptr);
    // With no accessor there is nothing to serve the property, so the declaration is refused with
    // false.
    EXPECT_FALSE(plain->SetValue("x", V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_NONE));
    EXPECT_TRUE(plain->IsUserCreated());
  });
}

TEST_F(ScriptTest, HandlerFunctionsRoundTripThroughTheHandler) {
  // The functions go onto the global object while the context is being set up, so the page's
  // script can call them by bare name.
  install = [](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefV8Value> global = context->GetGlobal();
    global->SetValue(
        "add",
        CefV8Value::CreateFunction(
            "add", new FunctionHandler([](const CefV8ValueList& args, CefRefPtr<CefV8Value>& retval, CefString&) {
              // The arguments are indexed without a check of their number, so script has to pass
              // at least two. add(2, 3) gives 5.
              retval = CefV8Value::CreateInt(args[0]->GetIntValue() + args[1]->GetIntValue());
              return true;
            })),
        V8_PROPERTY_ATTRIBUTE_NONE);
    global->SetValue(
        "fail",
        CefV8Value::CreateFunction(
            "fail", new FunctionHandler([](const CefV8ValueList&, CefRefPtr<CefV8Value>&, CefString& exception) {
              // The quotes are part of the text. They show that the message reaches the script's
              // Error object unchanged.
              exception = "\"The arguments are incorrect!\"";
              return true;
            })),
        V8_PROPERTY_ATTRIBUTE_NONE);
    global->SetValue(
        "unhandled",
        CefV8Value::CreateFunction(
            "unhandled", new FunctionHandler([](const CefV8ValueList&, CefRefPtr<CefV8Value>& retval, CefString&) {
              // The value is set on purpose although the handler returns false. The script sees
              // undefined and not 1, so the return value of an unhandled call is dropped.
              retval = CefV8Value::CreateInt(1);
              return false;
            })),
        V8_PROPERTY_ATTRIBUTE_NONE);
  };
  Load();
  Run("report(add(2, 3)); report(add.name);"
      "try { fail(); } catch (e) { report(e instanceof Error, e.message); }"
      "report(unhandled());");
  EXPECT_THAT(
      ran_, ElementsAre("report 5", "report add", "report true \"The arguments are incorrect!\"", "report undefined"));
}

TEST_F(ScriptTest, HandlersSeeTheirThisObjectAndTheirName) {
  install = [](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefV8Value> holder = CefV8Value::CreateObject(nullptr);
    // A handler class of its own is needed because the lambdas given to FunctionHandler receive
    // only the arguments, the return value and the exception, not the name or the receiver.
    class ThisChecker : public CefV8Handler {
     public:
      bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList&,
                   CefRefPtr<CefV8Value>& retval, CefString&) override {
        // Joins the function's name with the receiver's `tag`, as in "who holder". A null result
        // for the tag falls back to "none".
        retval = CefV8Value::CreateString(
            name.ToString() + " " +
            (object->GetValue("tag") ? object->GetValue("tag")->GetStringValue() : CefString("none")).ToString());
        return true;
      }
      IMPLEMENT_REFCOUNTING(ThisChecker);
    };
    holder->SetValue("tag", CefV8Value::CreateString("holder"), V8_PROPERTY_ATTRIBUTE_NONE);
    holder->SetValue("who", CefV8Value::CreateFunction("who", new ThisChecker), V8_PROPERTY_ATTRIBUTE_NONE);
    context->GetGlobal()->SetValue("holder", holder, V8_PROPERTY_ATTRIBUTE_NONE);
  };
  Load();
  // The same function object is called through two receivers. The second call reports "other", so
  // the handler gets the object of the call and not the one the function was first stored on.
  Run("report(holder.who()); var other = { tag: 'other', who: holder.who }; report(other.who());");
  EXPECT_THAT(ran_, ElementsAre("report who holder", "report who other"));
}

// One property setup and what script should observe. `accessor` selects how the property is made,
// and the last three flags are expected results, not inputs.
struct AttributeCase {
  const char* label;
  cef_v8_propertyattribute_t attribute;
  bool accessor;
  bool writable;
  bool enumerable;
  bool deletable;
};

// googletest finds this by argument-dependent lookup and prints the label in failure messages in
// place of the raw bytes of the struct.
void PrintTo(const AttributeCase& c, std::ostream* out) { *out << c.label; }

class AttributeTest : public ScriptTest, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(AttributeTest, AttributesGovernWritesEnumerationAndDeletion) {
  const AttributeCase& c = GetParam();
  Load();
  InPage([&](CefRefPtr<CefV8Context> context) {
    // The object gets an accessor in the plain cases too, so the cases differ only in how "p" is
    // declared. Both kinds start out as "initial".
    CefRefPtr<CefV8Value> object = CefV8Value::CreateObject(new MapAccessor(log_));
    if (c.accessor) {
      ASSERT_TRUE(object->SetValue("p", V8_ACCESS_CONTROL_DEFAULT, c.attribute));
    } else {
      ASSERT_TRUE(object->SetValue("p", CefV8Value::CreateString("initial"), c.attribute));
    }
    context->GetGlobal()->SetValue("t", object, V8_PROPERTY_ATTRIBUTE_NONE);
    // The code runs in sloppy mode, where a write to a read-only plain property is ignored without
    // an error. The evaluation then succeeds and the comparison gives false; strict code would
    // throw instead.
    EXPECT_EQ(Eval(context, "t.p = 'changed'; t.p === 'changed'"), c.writable);
    EXPECT_EQ(Eval(context, "Object.keys(t).indexOf('p') >= 0"), c.enumerable);
    // Deletion comes last because the checks above need the property. In sloppy mode, deleting a
    // fixed property yields false and doesn't throw.
    EXPECT_EQ(Eval(context, "delete t.p"), c.deletable);
  });
}

// The labels become part of the test names, so they must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Attributes, AttributeTest,
    ::testing::Values(AttributeCase{"Plain", V8_PROPERTY_ATTRIBUTE_NONE, false, true, true, true},
                      AttributeCase{"PlainReadOnly", V8_PROPERTY_ATTRIBUTE_READONLY, false, false, true, true},
                      AttributeCase{"PlainDontEnum", V8_PROPERTY_ATTRIBUTE_DONTENUM, false, true, false, true},
                      AttributeCase{"PlainDontDelete", V8_PROPERTY_ATTRIBUTE_DONTDELETE, false, true, true, false},
                      AttributeCase{"PlainReadOnlyDontDelete",
                                    V8_PROPERTY_ATTRIBUTE_READONLY | V8_PROPERTY_ATTRIBUTE_DONTDELETE, false, false,
                                    true, false},
                      AttributeCase{"Accessor", V8_PROPERTY_ATTRIBUTE_NONE, true, true, true, true},
                      // The accessor takes script writes of its read-only properties.
                      AttributeCase{"AccessorReadOnly", V8_PROPERTY_ATTRIBUTE_READONLY, true, true, true, true},
                      AttributeCase{"AccessorDontEnum", V8_PROPERTY_ATTRIBUTE_DONTENUM, true, true, false, true},
                      AttributeCase{"AccessorDontDelete", V8_PROPERTY_ATTRIBUTE_DONTDELETE, true, true, true, false}),
    [](const ::testing::TestParamInfo<AttributeCase>& info) { return std::string(info.param.label); });

TEST_F(ScriptTest, CollectedObjectsReleaseTheirAccessorsAndHandlersOnTheRenderer) {
  Load();
  std::atomic<int> accessors{0};
  std::atomic<int> handlers{0};
  InPage([&](CefRefPtr<CefV8Context> context) {
    // The returned references die at the end of each statement and no script variable holds the
    // values, so the next collection may take them.
    CefV8Value::CreateObject(new MapAccessor(log_, &accessors));
    CefV8Value::CreateFunction("f", new CountingHandler(&handlers));
    // This object is reachable from the window, so it has to survive the first collection.
    context->GetGlobal()->SetValue("kept", CefV8Value::CreateObject(new MapAccessor(log_, &accessors)),
                                   V8_PROPERTY_ATTRIBUTE_NONE);
    CefEngineTestCollectGarbage();
    // Only the dropped object's accessor is gone. The count would be 2 if the collection also took
    // the kept one.
    EXPECT_EQ(accessors, 1);
    EXPECT_EQ(handlers, 1);
    // Deleting the property removes the last path to the object, and the second collection then
    // raises the count from 1 to 2.
    EXPECT_TRUE(Eval(context, "delete window.kept"));
    CefEngineTestCollectGarbage();
    EXPECT_EQ(accessors, 2);
  });
}

TEST_F(ScriptTest, ObjectsStillAliveReleaseTheirAccessorsAtShutdown) {
  Load();
  std::atomic<int> accessors{0};
  InPage([&](CefRefPtr<CefV8Context> context) {
    context->GetGlobal()->SetValue("kept", CefV8Value::CreateObject(new MapAccessor(log_, &accessors)),
                                   V8_PROPERTY_ATTRIBUTE_NONE);
  });
  // The window still holds the object here, so no collection has released the accessor beforehand.
  // The count is read right after this call, so the release must be complete when it returns.
  CefShutdown();
  // The test has shut the engine down itself, so the fixture's flag is brought in line by hand.
  started_ = false;
  EXPECT_EQ(accessors, 1);
}

TEST_F(ScriptTest, ValuesMayBeReleasedOnAnyThreadEvenAfterShutdown) {
  Load();
  // These references live on the test's own thread and outlast the renderer work that fills them.
  CefRefPtr<CefV8Value> released_now;
  CefRefPtr<CefV8Value> released_later;
  CefRefPtr<CefV8Context> context_later;
  InPage([&](CefRefPtr<CefV8Context> context) {
    released_now = CefV8Value::CreateObject(nullptr);
    released_later = CefV8Value::CreateObject(nullptr);
    context_later = context;
  });
  // What is checked is that dropping these off the renderer thread, before
  // and after shutdown, neither crashes nor touches freed memory (the
  // sanitizer build sees the latter); they must exist for that to mean much.
  ASSERT_TRUE(released_now && released_later && context_later);
  released_now = nullptr;
  // A collection between the two releases makes the renderer deal with the value just dropped from
  // another thread while the engine still runs.
  RunOn(TID_RENDERER, [] { CefEngineTestCollectGarbage(); });
  CefShutdown();
  started_ = false;
  released_later = nullptr;
  context_later = nullptr;
}

// The type flags are independent because one number can fit several types: 5 is an int, a uint and
// a double. Where a flag is false, the matching getter is expected to give 0.
struct NumberCase {
  const char* expression;
  bool is_int;
  bool is_uint;
  bool is_double;
  int32 int_value;
  uint32 uint_value;
  double double_value;
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.expression; }

class NumberTest : public ScriptTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberTest, NumberTypesFollowTheValueRange) {
  const NumberCase& c = GetParam();
  Load();
  InPage([&](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefV8Value> value;
    CefRefPtr<CefV8Exception> exception;
    ASSERT_TRUE(context->Eval(c.expression, value, exception));
    EXPECT_EQ(value->IsInt(), c.is_int);
    EXPECT_EQ(value->IsUInt(), c.is_uint);
    EXPECT_EQ(value->IsDouble(), c.is_double);
    EXPECT_EQ(value->GetIntValue(), c.int_value);
    EXPECT_EQ(value->GetUIntValue(), c.uint_value);
    EXPECT_EQ(value->GetDoubleValue(), c.double_value);
  });
}

// The values sit around the range limits. 2147483648 is one more than the largest int32, so it is
// a uint but no int; 4294967296 is one more than the largest uint32, so only double remains. The
// string '5' is not converted and gives 0 throughout.
INSTANTIATE_TEST_SUITE_P(Numbers, NumberTest,
                         ::testing::Values(NumberCase{"5", true, true, true, 5, 5, 5},
                                           NumberCase{"10 / 2", true, true, true, 5, 5, 5},
                                           NumberCase{"-5", true, false, true, -5, 0, -5},
                                           NumberCase{"2147483648", false, true, true, 0, 2147483648u, 2147483648.0},
                                           NumberCase{"4294967296", false, false, true, 0, 0, 4294967296.0},
                                           NumberCase{"2.5", false, false, true, 0, 0, 2.5},
                                           NumberCase{"'5'", false, false, false, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<NumberCase>& info) {
                           std::string name;
                           // Test names can't contain the signs and spaces of the expressions, so
                           // each such character becomes an underscore: "10 / 2" turns into
                           // "10___2". New expressions must still differ after this replacement.
                           for (const char* c = info.param.expression; *c; ++c) {
                             // The cast is needed because std::isalnum has undefined behaviour for
                             // negative char values.
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return name;
                         });

TEST_F(ScriptTest, CreatedNumbersKeepTheirRange) {
  Load();
  InPage([](CefRefPtr<CefV8Context>) {
    CefRefPtr<CefV8Value> big = CefV8Value::CreateUInt(2147483648u);
    EXPECT_FALSE(big->IsInt());
    EXPECT_TRUE(big->IsUInt());
    EXPECT_EQ(big->GetIntValue(), 0) << "no int, so no int value";
    EXPECT_EQ(big->GetUIntValue(), 2147483648u);
    CefRefPtr<CefV8Value> negative = CefV8Value::CreateInt(-12);
    EXPECT_TRUE(negative->IsInt());
    EXPECT_FALSE(negative->IsUInt());
    EXPECT_EQ(negative->GetUIntValue(), 0u) << "no uint, so no uint value";
    EXPECT_EQ(negative->GetIntValue(), -12);
    // Small values cross over between the types: 5 made as a uint reads as an int, and 12 made as
    // an int reads as a uint.
    EXPECT_EQ(CefV8Value::CreateUInt(5)->GetIntValue(), 5);
    EXPECT_EQ(CefV8Value::CreateInt(12)->GetUIntValue(), 12u);
    // A number made as a double is no int even if it is integral, whereas the script expression
    // "10 / 2" above counts as one.
    EXPECT_FALSE(CefV8Value::CreateDouble(5)->IsInt());
  });
  EXPECT_EQ(CefV8Value::CreateInt(1), nullptr) << "values are made on the renderer thread only";
}

TEST_F(ScriptTest, FunctionCallsReportTheirExceptions) {
  Load();
  InPage([&](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefV8Value> function;
    CefRefPtr<CefV8Exception> exception;
    // The parentheses make this a function expression, so the evaluation yields the function. As a
    // declaration it would yield undefined.
    ASSERT_TRUE(
        context->Eval("(function thrower(x) { if (x) throw new Error('boom'); return 'fine'; })", function, exception));
    EXPECT_EQ(function->GetFunctionName().ToString(), "thrower");
    CefRefPtr<CefV8Value> result = function->ExecuteFunction(nullptr, {CefV8Value::CreateBool(false)});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetStringValue().ToString(), "fine");
    EXPECT_FALSE(function->HasException());
    // A null result signals that the call threw. The exception itself is kept on the function
    // value, not returned.
    EXPECT_EQ(function->ExecuteFunction(nullptr, {CefV8Value::CreateBool(true)}), nullptr);
    ASSERT_TRUE(function->HasException());
    EXPECT_EQ(function->GetException()->GetMessage().ToString(), "Uncaught Error: boom");
    // The exception stays on the function until it is cleared, so a caller that goes on using the
    // value has to do this.
    EXPECT_TRUE(function->ClearException());
    EXPECT_FALSE(function->HasException());
  });
}

TEST_F(ScriptTest, ObjectsAndArraysHoldValues) {
  Load();
  InPage([](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefV8Value> object = CefV8Value::CreateObject(nullptr);
    object->SetValue("a", CefV8Value::CreateInt(1), V8_PROPERTY_ATTRIBUTE_NONE);
    object->SetValue("b", CefV8Value::CreateNull(), V8_PROPERTY_ATTRIBUTE_NONE);
    std::vector<CefString> keys;
    ASSERT_TRUE(object->GetKeys(keys));
    EXPECT_THAT(keys, ElementsAre(CefString("a"), CefString("b")));
    EXPECT_TRUE(object->HasValue("a"));
    EXPECT_TRUE(object->GetValue("b")->IsNull());
    // A missing key gives an undefined value and not a null pointer, so the result can be used
    // directly.
    EXPECT_TRUE(object->GetValue("missing")->IsUndefined());
    EXPECT_TRUE(object->DeleteValue("a"));
    EXPECT_FALSE(object->HasValue("a"));

    CefRefPtr<CefV8Value> array = CefV8Value::CreateArray(2);
    array->SetValue(0, CefV8Value::CreateString("x"));
    // Index 2 lies past the end of an array made with length 2. The write extends it to length 3
    // and leaves index 1 unset.
    array->SetValue(2, CefV8Value::CreateBool(true));
    EXPECT_TRUE(array->IsArray());
    EXPECT_EQ(array->GetArrayLength(), 3);
    EXPECT_EQ(array->GetValue(0)->GetStringValue().ToString(), "x");
    EXPECT_TRUE(array->GetValue(2)->GetBoolValue());
    EXPECT_FALSE(array->IsSame(object));
    EXPECT_TRUE(context->GetGlobal()->IsSame(context->GetGlobal()));
  });
}

TEST_F(ScriptTest, ContextsNameTheirBrowserFrameAndGlobal) {
  Load();
  const int id = client_->browser()->GetIdentifier();
  CefRefPtr<CefFrame> frame = client_->browser()->GetMainFrame();
  // This uses RunOn and not InPage, because the first checks need the renderer thread before any
  // context is entered.
  RunOn(TID_RENDERER, [&] {
    EXPECT_FALSE(CefV8Context::InContext());
    EXPECT_EQ(CefV8Context::GetCurrentContext(), nullptr);
    CefRefPtr<CefV8Context> context = frame->GetV8Context();
    ASSERT_TRUE(context->Enter());
    EXPECT_TRUE(CefV8Context::InContext());
    EXPECT_TRUE(CefV8Context::GetCurrentContext()->IsSame(context));
    EXPECT_TRUE(CefV8Context::GetEnteredContext()->IsSame(context));
    EXPECT_EQ(context->GetBrowser()->GetIdentifier(), id);
    EXPECT_TRUE(context->GetFrame()->IsMain());
    CefRefPtr<CefV8Value> window;
    CefRefPtr<CefV8Exception> exception;
    ASSERT_TRUE(context->Eval("window", window, exception));
    EXPECT_TRUE(window->IsSame(context->GetGlobal()));
    CefRefPtr<CefV8Value> ignored;
    // Code that doesn't parse makes Eval return false and fill in the exception, just as a failure
    // report for running code would be delivered.
    EXPECT_FALSE(context->Eval("syntax error here", ignored, exception));
    ASSERT_NE(exception, nullptr);
    EXPECT_THAT(exception->GetMessage().ToString(), HasSubstr("SyntaxError"));
    context->Exit();
  });
}

TEST_F(ScriptTest, EachHolderOfAContextHasItsOwnEnterAndExit) {
  Load();
  CefRefPtr<CefFrame> frame = client_->browser()->GetMainFrame();
  RunOn(TID_RENDERER, [&] {
    CefRefPtr<CefV8Context> first = frame->GetV8Context();
    ASSERT_TRUE(first->Enter());
    // This is a second holder of the same context. The two compare as the same, but each keeps
    // track of its own entries.
    CefRefPtr<CefV8Context> second = CefV8Context::GetCurrentContext();
    EXPECT_TRUE(second->IsSame(first));
    EXPECT_FALSE(second->Exit());  // entered through the first only
    EXPECT_TRUE(second->Enter());
    EXPECT_TRUE(second->Exit());
    // Dropping this holder leaves the first one's entry alone, so the Exit() below still succeeds.
    second = nullptr;
    EXPECT_TRUE(first->Exit());
    first = nullptr;
    // Asked for again once nobody holds one: nothing of before shows.
    CefRefPtr<CefV8Context> third = frame->GetV8Context();
    // An Exit() without a matching Enter() is refused, also for a holder obtained after the
    // earlier ones were released.
    EXPECT_FALSE(third->Exit());
    EXPECT_TRUE(third->Enter());
    EXPECT_TRUE(CefV8Context::GetCurrentContext()->IsSame(third));
    EXPECT_TRUE(third->Exit());
  });
}

TEST_F(ScriptTest, AReleasedContextIsNoLongerValid) {
  Load();
  CefRefPtr<CefV8Context> old_context;
  CefRefPtr<CefFrame> frame = client_->browser()->GetMainFrame();
  RunOn(TID_RENDERER, [&] { old_context = frame->GetV8Context(); });
  frame->LoadURL(WritePage("next.html", "<html></html>"));
  // Load() cleared the log, so this waits for the end of the second load and can't be satisfied by
  // the first.
  log_.WaitFor("not-loading");
  RunOn(TID_RENDERER, [&] {
    EXPECT_FALSE(old_context->IsValid());
    EXPECT_FALSE(old_context->Enter());
    EXPECT_EQ(old_context->GetFrame(), nullptr);
    // The frame outlives the navigation and hands out the new page's context, while the old one
    // refuses entry and no longer names a frame.
    EXPECT_TRUE(frame->GetV8Context()->IsValid());
    old_context = nullptr;
  });
}

TEST_F(ScriptTest, ValuesMadeInAReleasedContextAreNoLongerValid) {
  Load();
  CefRefPtr<CefFrame> frame = client_->browser()->GetMainFrame();
  std::vector<CefRefPtr<CefV8Value>> old_values;
  InPage([&](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefV8Value> evaluated;
    CefRefPtr<CefV8Exception> exception;
    ASSERT_TRUE(context->Eval("({ a: 1 })", evaluated, exception));
    // The list mixes primitives, a created object, an evaluated one and the global, because the
    // rule covers plain numbers and strings as well as objects.
    old_values = {CefV8Value::CreateInt(1), CefV8Value::CreateString("s"), CefV8Value::CreateObject(nullptr), evaluated,
                  context->GetGlobal()};
    // Checking validity beforehand ties the later false results to the navigation.
    for (const auto& value : old_values) EXPECT_TRUE(value->IsValid());
  });
  frame->LoadURL(WritePage("next.html", "<html></html>"));
  log_.WaitFor("not-loading");
  InPage([&](CefRefPtr<CefV8Context> context) {
    // The check runs inside the new page's context, so being in a valid context doesn't revive
    // values of the old one.
    for (const auto& value : old_values) EXPECT_FALSE(value->IsValid());
    EXPECT_TRUE(CefV8Value::CreateInt(1)->IsValid());
    EXPECT_TRUE(context->GetGlobal()->IsValid());
  });
  RunOn(TID_RENDERER, [&] {
    EXPECT_TRUE(CefV8Value::CreateInt(1)->IsValid()) << "made outside any context";
    old_values.clear();
  });
}

}  // namespace
}  // namespace engine_test
