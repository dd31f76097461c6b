// Object layouts: objects made from a layout at once are what an accessor
// object with the same properties defined one by one is, each with its own
// values and sharing the others, made in the context they are asked for in,
// and released like any accessor object.
#include <gmock/gmock.h>

#include <atomic>

#include "engine/engine_object_layout.h"
#include "engine/engine_testing.h"
#include "tests/support/engine_test_support.h"

namespace engine_test {
namespace {

using ::testing::ElementsAre;

// Logs the reads and writes of its accessor properties; a read gives the
// property's name.
class NamingAccessor : public CefV8Accessor {
 public:
  // The log is held by reference and the counter by pointer, so both must outlive the last
  // reference to the accessor, which a script object can keep until it is collected.
  NamingAccessor(EventLog& log, std::atomic<int>* destroyed = nullptr) : log_(log), destroyed_(destroyed) {}
  ~NamingAccessor() override {
    // Counted when the last reference goes, which is how a test sees that a collected object has
    // let go of its accessor.
    if (destroyed_) ++*destroyed_;
  }

  // Returning true marks the read as handled, so retval is what the script gets. Answering with
  // the name shows which property was asked for.
  bool Get(const CefString& name, const CefRefPtr<CefV8Value>, CefRefPtr<CefV8Value>& retval, CefString&) override {
    log_.Add("get " + name.ToString());
    retval = CefV8Value::CreateString(name);
    return true;
  }
  // Nothing is stored: after o.name = 'x' the log has "set name x", and a read of o.name still
  // gives "name".
  bool Set(const CefString& name, const CefRefPtr<CefV8Value>, const CefRefPtr<CefV8Value> value, CefString&) override {
    log_.Add("set " + name.ToString() + " " + value->GetStringValue().ToString());
    return true;
  }

 private:
  EventLog& log_;
  std::atomic<int>* destroyed_;
  IMPLEMENT_REFCOUNTING(NamingAccessor);
};

// Stands in where a method has to exist but is not called; returning false would tell the engine
// that the call was not handled.
class NoHandler : public CefV8Handler {
 public:
  bool Execute(const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>&,
               CefString&) override {
    return false;
  }
  IMPLEMENT_REFCOUNTING(NoHandler);
};

// Answers a call with the name it was called by.
class NamingHandler : public CefV8Handler {
 public:
  // The answer holds the name passed in, so a script can tell which name the engine calls the
  // handler by: a method "method" answers "called method".
  bool Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>& retval,
               CefString&) override {
    retval = CefV8Value::CreateString("called " + name.ToString());
    return true;
  }
  IMPLEMENT_REFCOUNTING(NamingHandler);
};

// What a page script sees of an object: each own property's descriptor
// (type of value, Writable, Enumerable, Configurable), the enumerable keys,
// and what writes and deletions do.
constexpr char kObserve[] = R"(
  window.observe = function (o) {
    var seen = [];
    Object.getOwnPropertyNames(o).forEach(function (k) {
      var d = Object.getOwnPropertyDescriptor(o, k);
      seen.push(k + ':' + typeof d.value + (d.writable ? 'W' : '') + (d.enumerable ? 'E' : '') +
                (d.configurable ? 'C' : ''));
    });
    seen.push('keys=' + Object.keys(o).join(','));
    o.id = 9;
    seen.push('id=' + o.id);
    seen.push((function () {
      'use strict';
      try { o.id = 10; return 'strict write taken'; } catch (e) { return 'strict write ' + e.constructor.name; }
    })());
    o.name = 'x';
    o.fixed = 'y';
    seen.push('delete kept ' + delete o.kept, 'delete method ' + delete o.method);
    seen.push('keys=' + Object.keys(o).join(','));
    return seen.join(' ');
  };)";

class LayoutTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    client_ = OpenAndLoad(WritePage("index.html", std::string("<html><script>") + kObserve + "</script></html>"));
  }

  // Runs the work on the renderer thread between Enter and Exit, because CefEngineCreateObject
  // makes objects only in an entered context. The captures are by reference and callers read
  // results straight afterwards, so this relies on RunOn returning only when the work is done.
  void InPage(CefRefPtr<TestClient> client, const std::function<void(CefRefPtr<CefV8Context>)>& work) {
    CefRefPtr<CefFrame> frame = client->browser()->GetMainFrame();
    RunOn(TID_RENDERER, [&] {
      CefRefPtr<CefV8Context> context = frame->GetV8Context();
      // A failed assertion returns from this lambda alone, so without a successful Enter neither
      // the work nor Exit runs. An assertion that fails inside the work returns from the work
      // only, and Exit still follows.
      ASSERT_TRUE(context->Enter());
      work(context);
      context->Exit();
    });
  }
  void InPage(const std::function<void(CefRefPtr<CefV8Context>)>& work) { InPage(client_, work); }

  // String(the value of |code|) in |context|.
  static std::string Text(CefRefPtr<CefV8Context> context, const std::string& code) {
    // The code must be an expression, since it is put inside String(...). An array comes back
    // joined by commas, with undefined elements empty: [1, undefined, true] gives "1,,true". When
    // the evaluation fails, the test fails with the code shown, and the result is empty.
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    EXPECT_TRUE(context->Eval("String(" + code + ")", result, exception)) << code;
    return result ? result->GetStringValue().ToString() : std::string();
  }

  CefRefPtr<TestClient> client_;
};

TEST_F(LayoutTest, AnObjectOfALayoutIsWhatDefiningItsPropertiesOneByOneMakes) {
  InPage([&](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefV8Handler> handler = new NamingHandler();
    CefRefPtr<CefEngineObjectLayout> layout = new CefEngineObjectLayout();
    // The six properties cover the three kinds and the attributes one at a time, so a difference
    // between the two objects points at one kind or one attribute.
    layout->AddOwnValue("id", V8_PROPERTY_ATTRIBUTE_NONE);
    layout->AddAccessor("name", V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_NONE);
    layout->AddMethod("method", handler, V8_PROPERTY_ATTRIBUTE_READONLY);
    layout->AddAccessor("fixed", V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_READONLY);
    layout->AddAccessor("hidden", V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_DONTENUM);
    layout->AddAccessor("kept", V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_DONTDELETE);

    CefRefPtr<CefV8Value> one_by_one = CefV8Value::CreateObject(new NamingAccessor(log_));
    // The own value's number belongs to the object, not to the layout, so the loop below leaves it
    // out. It is defined first because observe lists properties in order and id comes first in the
    // layout. It is read-only here although the layout says NONE: script cannot write an own value
    // of a layout object either.
    one_by_one->SetValue("id", CefV8Value::CreateInt(7), V8_PROPERTY_ATTRIBUTE_READONLY);
    // Reading the definitions back from the layout keeps both objects to the same names, settings
    // and attributes when a property is added above.
    for (const CefEngineObjectLayout::Property& property : layout->properties()) {
      if (property.kind == CefEngineObjectLayout::Kind::kAccessor) {
        ASSERT_TRUE(one_by_one->SetValue(property.name, property.settings, property.attribute));
      } else if (property.kind == CefEngineObjectLayout::Kind::kMethod) {
        ASSERT_TRUE(one_by_one->SetValue(property.name, CefV8Value::CreateFunction(property.name, handler),
                                         property.attribute));
      }
    }
    // The 7 becomes the value of id, the layout's single own value.
    CefRefPtr<CefV8Value> at_once = CefEngineCreateObject(new NamingAccessor(log_), layout, 7);
    ASSERT_TRUE(at_once);
    EXPECT_TRUE(at_once->IsUserCreated());
    context->GetGlobal()->SetValue("oneByOne", one_by_one, V8_PROPERTY_ATTRIBUTE_NONE);
    context->GetGlobal()->SetValue("atOnce", at_once, V8_PROPERTY_ATTRIBUTE_NONE);

    // The method's function calls the handler by the method's name, and is
    // named so.
    const std::string call = "[oneByOne.method(), oneByOne.method.name, oneByOne.method.length]";
    // These calls have to come before observe, which deletes the method from the object it is
    // given.
    EXPECT_EQ(Text(context, "[atOnce.method(), atOnce.method.name, atOnce.method.length]"), Text(context, call));
    EXPECT_EQ(Text(context, call), "called method,method,0");

    // Cleared before each observe, so that each list of events holds the accessor calls of one
    // object only.
    log_.Clear();
    const std::string expected = Text(context, "observe(oneByOne)");
    // A copy, because the log is cleared again before the second object is observed.
    const std::vector<std::string> expected_calls = log_.Events();
    log_.Clear();
    EXPECT_EQ(Text(context, "observe(atOnce)"), expected);
    EXPECT_EQ(log_.Events(), expected_calls);
    // After the colon come the value's type and the letters W, E and C. The method is read-only
    // and has no W; hidden has no E and is missing from the keys; kept has no C, so deleting it
    // gives false. The plain write of 9 to id is ignored and leaves 7, while the strict one throws
    // a TypeError. Once deleted, method is gone from the second list of keys.
    EXPECT_EQ(expected,
              "id:numberEC name:stringWEC method:functionEC fixed:stringWEC hidden:stringWC kept:stringWE "
              "keys=id,name,method,fixed,kept id=7 strict write TypeError delete kept false delete method true "
              "keys=id,name,fixed,kept");
    // The accessor takes every script write of its properties, read-only or
    // not.
    EXPECT_THAT(expected_calls,
                ElementsAre("get name", "get fixed", "get hidden", "get kept", "set name x", "set fixed y"));
  });
}

TEST_F(LayoutTest, ObjectsHaveTheirOwnValuesAndShareTheOthers) {
  InPage([&](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefEngineObjectLayout> layout = new CefEngineObjectLayout();
    layout->AddOwnValue("id", V8_PROPERTY_ATTRIBUTE_NONE);
    layout->AddMethod("method", new NoHandler(), V8_PROPERTY_ATTRIBUTE_READONLY);
    // One accessor serves all three objects, so what differs between them can come only from the
    // own value passed with each.
    CefRefPtr<NamingAccessor> accessor = new NamingAccessor(log_);
    context->GetGlobal()->SetValue("a", CefEngineCreateObject(accessor, layout, 1), V8_PROPERTY_ATTRIBUTE_NONE);
    context->GetGlobal()->SetValue("b", CefEngineCreateObject(accessor, layout, 2), V8_PROPERTY_ATTRIBUTE_NONE);
    // Made without an own value, so c.id is undefined and shows as the empty place in
    // "1,2,,id,method,true,false". The keys of b are flattened into the same text.
    context->GetGlobal()->SetValue("c", CefEngineCreateObject(accessor, layout), V8_PROPERTY_ATTRIBUTE_NONE);
    EXPECT_EQ(Text(context, "[a.id, b.id, c.id, Object.keys(b), a.method === b.method, a === b]"),
              "1,2,,id,method,true,false");
  });
}

TEST_F(LayoutTest, ANativeWriteOfAnOwnValueRedefinesIt) {
  InPage([&](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefEngineObjectLayout> layout = new CefEngineObjectLayout();
    layout->AddOwnValue("id", V8_PROPERTY_ATTRIBUTE_NONE);
    CefRefPtr<CefV8Value> object = CefEngineCreateObject(new NamingAccessor(log_), layout, 1);
    // Anything logged while the object was made is dropped, so the last check speaks only of the
    // reads and the write below.
    log_.Clear();
    EXPECT_EQ(object->GetValue("id")->GetIntValue(), 1);
    // Script cannot change this property, but native code can: SetValue defines it anew with 2,
    // and neither the write nor the reads around it reach the accessor.
    EXPECT_TRUE(object->SetValue("id", CefV8Value::CreateInt(2), V8_PROPERTY_ATTRIBUTE_READONLY));
    EXPECT_EQ(object->GetValue("id")->GetIntValue(), 2);
    EXPECT_TRUE(log_.Events().empty());
  });
}

TEST_F(LayoutTest, ObjectsBelongToTheContextTheyAreMadeInAndFollowLaterAdditions) {
  CefRefPtr<CefEngineObjectLayout> layout = new CefEngineObjectLayout();
  layout->AddOwnValue("id", V8_PROPERTY_ATTRIBUTE_NONE);
  // Each call makes a fresh object, with its own accessor, in whichever context is entered at the
  // time, while the layout is the same for both pages.
  const auto put = [&](CefRefPtr<CefV8Context> context, const char* name) {
    context->GetGlobal()->SetValue(name, CefEngineCreateObject(new NamingAccessor(log_), layout),
                                   V8_PROPERTY_ATTRIBUTE_NONE);
  };
  log_.Clear();
  CefRefPtr<TestClient> second = OpenAndLoad(WritePage("second.html", "<html></html>"));
  InPage([&](CefRefPtr<CefV8Context> context) { put(context, "first"); });
  InPage(second, [&](CefRefPtr<CefV8Context> context) { put(context, "first"); });
  // Added after both pages have made their first object. Those keep the single key id, and only
  // objects made from now on get name as well.
  layout->AddAccessor("name", V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_NONE);
  InPage(second, [&](CefRefPtr<CefV8Context> context) {
    put(context, "later");
    // instanceof is true only if the object's prototype chain leads to this page's own Object, so
    // an object made for the other page's context would give false.
    EXPECT_EQ(Text(context, "[first instanceof Object, Object.keys(first), Object.keys(later)]"), "true,id,id,name");
  });
  InPage([&](CefRefPtr<CefV8Context> context) {
    EXPECT_EQ(Text(context, "[first instanceof Object, Object.keys(first)]"), "true,id");
  });
  log_.Clear();
  CloseAndWait(second);
}

TEST_F(LayoutTest, CollectedObjectsReleaseTheirAccessors) {
  // Counts the accessors that have been destroyed, not those alive.
  std::atomic<int> accessors{0};
  InPage([&](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefEngineObjectLayout> layout = new CefEngineObjectLayout();
    layout->AddOwnValue("id", V8_PROPERTY_ATTRIBUTE_NONE);
    // The returned reference is dropped at once and no script holds the object, so the first
    // collection can take it and its accessor.
    CefEngineCreateObject(new NamingAccessor(log_, &accessors), layout, 1);
    context->GetGlobal()->SetValue("kept", CefEngineCreateObject(new NamingAccessor(log_, &accessors), layout, 2),
                                   V8_PROPERTY_ATTRIBUTE_NONE);
    CefEngineTestCollectGarbage();
    // Only the dropped object's accessor has gone; the other object is still a property of the
    // global object.
    EXPECT_EQ(accessors, 1);
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    // Removes the last reference to the second object, so the next collection brings the count
    // from 1 to 2.
    ASSERT_TRUE(context->Eval("delete window.kept", result, exception));
    CefEngineTestCollectGarbage();
    EXPECT_EQ(accessors, 2);
  });
}

TEST_F(LayoutTest, ALayoutOfTwoOwnValuesMakesNoObjects) {
  InPage([&](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefEngineObjectLayout> two_own_values = new CefEngineObjectLayout();
    two_own_values->AddOwnValue("id", V8_PROPERTY_ATTRIBUTE_NONE);
    two_own_values->AddOwnValue("tag", V8_PROPERTY_ATTRIBUTE_NONE);
    // The call takes one own value, so a layout asking for two gets a null result instead of an
    // object with one of them unset.
    EXPECT_EQ(CefEngineCreateObject(new NamingAccessor(log_), two_own_values, 1), nullptr);
  });
}

// The methods of a page's objects belong to the page: once it has gone, an
// object that another page still holds has no method left to call.
TEST_F(LayoutTest, AnObjectThatOutlivesItsPageHasNoMethods) {
  CefRefPtr<TestClient> second = OpenAndLoad(WritePage("second.html", "<html></html>"));
  CefRefPtr<CefEngineObjectLayout> layout = new CefEngineObjectLayout();
  layout->AddMethod("method", new NamingHandler(), V8_PROPERTY_ATTRIBUTE_READONLY);
  CefRefPtr<CefV8Value> made_there;
  InPage(second, [&](CefRefPtr<CefV8Context> context) {
    made_there = CefEngineCreateObject(new NamingAccessor(log_), layout);
    EXPECT_TRUE(made_there);
  });
  InPage([&](CefRefPtr<CefV8Context> context) {
    // The object is handed to the first page while its own page is still open, and its method can
    // be called from there.
    context->GetGlobal()->SetValue("foreign", made_there, V8_PROPERTY_ATTRIBUTE_NONE);
    EXPECT_EQ(Text(context, "foreign.method()"), "called method");
  });
  CloseAndWait(second);
  InPage([&](CefRefPtr<CefV8Context> context) {
    EXPECT_EQ(Text(context, "typeof foreign.method"), "undefined");
    // Dropped here on the renderer thread; left alone, the reference would go at the end of the
    // test, on the test's own thread.
    made_there = nullptr;
  });
}

TEST_F(LayoutTest, ObjectsAreMadeOnlyInAContext) {
  CefRefPtr<CefEngineObjectLayout> layout = new CefEngineObjectLayout();
  // The right thread, but no context has been entered, so no object is made.
  RunOn(TID_RENDERER, [&] { EXPECT_FALSE(CefEngineCreateObject(new NamingAccessor(log_), layout, {})); });
  // The other way round: a context is entered, but a null layout gives no object.
  InPage([&](CefRefPtr<CefV8Context>) { EXPECT_FALSE(CefEngineCreateObject(new NamingAccessor(log_), nullptr, {})); });
}

}  // namespace
}  // namespace engine_test
