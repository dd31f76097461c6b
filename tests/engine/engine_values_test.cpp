// Strings, structured values and JSON, reference counting and bound
// callbacks: the parts of the engine API that need no running engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/cef.h"

namespace {

using ::testing::ElementsAre;

TEST(CefStringTest, ConvertsBetweenUtf8Utf16AndQString) {
  // The text mixes two-byte characters with a four-byte one. The latter needs a surrogate pair in
  // UTF-16, so conversions that treat one unit as one character would fail.
  const std::string utf8 = "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80";  // "grüß 😀"
  CefString text(utf8);
  EXPECT_EQ(text.ToString16(), std::u16string(u"gr\u00FC\u00DF \U0001F600"));
  EXPECT_EQ(text.ToString(), utf8);
  EXPECT_EQ(text.ToQString(), QString::fromUtf8(utf8.c_str()));
  EXPECT_EQ(CefString(QString::fromUtf8(utf8.c_str())), text);
  EXPECT_EQ(CefString(u"gr\u00FC\u00DF \U0001F600"), text);
  EXPECT_EQ(std::string(text), utf8);
  // A null pointer gives an empty string. Passing it on to std::string would be undefined
  // behaviour.
  EXPECT_EQ(CefString(static_cast<const char*>(nullptr)), CefString());
}

TEST(CefStringTest, InvalidInputBecomesReplacementCharacters) {
  // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part of
  // the \xFF escape.
  EXPECT_EQ(CefString(std::string("a\xFF"
                                  "b"))
                .ToString16(),
            std::u16string(u"a\uFFFDb"));
  // 0xD800 is the first half of a surrogate pair with nothing after it. It becomes U+FFFD, which
  // is EF BF BD in UTF-8.
  EXPECT_EQ(CefString(std::u16string(u"x") + char16_t(0xD800)).ToString(), "x\xEF\xBF\xBD");
}

struct JsonCase {
  const char* label;
  // A factory and not a value, so the engine objects are made when the test runs and not when the
  // cases are registered.
  std::function<CefRefPtr<CefValue>()> make;
  cef_json_writer_options_t options;
  const char* json;
};

void PrintTo(const JsonCase& c, std::ostream* out) { *out << c.label; }

class JsonTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonTest, WritesTheExpectedText) {
  EXPECT_EQ(CefWriteJSON(GetParam().make(), GetParam().options).ToString(), GetParam().json);
}

CefRefPtr<CefValue> Wrap(CefRefPtr<CefDictionaryValue> dict) {
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDictionary(dict);
  return value;
}

INSTANTIATE_TEST_SUITE_P(
    Json, JsonTest,
    ::testing::Values(JsonCase{"Account",
                               [] {
                                 // The keys are set in a different order from the expected text,
                                 // which shows that they are written sorted: logined, userId,
                                 // userName.
                                 CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
                                 dict->SetString("userName", "N\xC3\xA4me");
                                 dict->SetBool("logined", true);
                                 dict->SetString("userId", "42");
                                 return Wrap(dict);
                               },
                               JSON_WRITER_DEFAULT,
                               "{\"logined\":true,\"userId\":\"42\",\"userName\":\"N\xC3\xA4me\"}"},
                      JsonCase{"Escapes",
                               [] {
                                 CefRefPtr<CefValue> value = CefValue::Create();
                                 value->SetString("q\"b\\n\n</script>\x01");
                                 return value;
                               },
                               JSON_WRITER_DEFAULT, "\"q\\\"b\\\\n\\n\\u003C/script>\\u0001\""},
                      JsonCase{"Numbers",
                               [] {
                                 CefRefPtr<CefListValue> list = CefListValue::Create();
                                 list->SetInt(0, -3);
                                 // By default a double keeps a sign of its type, so 2 is written
                                 // as 2.0.
                                 list->SetDouble(1, 2);
                                 list->SetDouble(2, 0.25);
                                 // Index 3 is skipped. The list grows to five entries and the gap
                                 // is written as null, hence the two nulls at the end.
                                 list->SetNull(4);
                                 CefRefPtr<CefValue> value = CefValue::Create();
                                 value->SetList(list);
                                 return value;
                               },
                               JSON_WRITER_DEFAULT, "[-3,2.0,0.25,null,null]"},
                      JsonCase{"IntegralDoublesAsIntegers",
                               [] {
                                 CefRefPtr<CefValue> value = CefValue::Create();
                                 value->SetDouble(7);
                                 return value;
                               },
                               JSON_WRITER_OMIT_DOUBLE_TYPE_PRESERVATION, "7"},
                      JsonCase{"Pretty",
                               [] {
                                 CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
                                 CefRefPtr<CefListValue> list = CefListValue::Create();
                                 list->SetBool(0, false);
                                 dict->SetList("a", list);
                                 return Wrap(dict);
                               },
                               JSON_WRITER_PRETTY_PRINT, "{\n   \"a\": [\n      false\n   ]\n}\n"}),
    [](const ::testing::TestParamInfo<JsonCase>& info) { return std::string(info.param.label); });

TEST(CefValuesTest, ContainersStoreCopiesAndHandOutTheirOwnValues) {
  CefRefPtr<CefDictionaryValue> inner = CefDictionaryValue::Create();
  inner->SetInt("n", 1);
  CefRefPtr<CefDictionaryValue> outer = CefDictionaryValue::Create();
  outer->SetDictionary("inner", inner);
  // The dictionary was copied when it was stored, so this change stays outside and the stored
  // value is still 1.
  inner->SetInt("n", 2);
  EXPECT_EQ(outer->GetDictionary("inner")->GetInt("n"), 1);

  // What the getter hands out is tied to the container, so writing through it changes the stored
  // value to 3.
  outer->GetDictionary("inner")->SetInt("n", 3);
  EXPECT_EQ(outer->GetDictionary("inner")->GetInt("n"), 3);
  EXPECT_TRUE(outer->GetDictionary("inner")->IsOwned());
  EXPECT_FALSE(inner->IsOwned());

  CefRefPtr<CefDictionaryValue> copy = outer->Copy(false);
  EXPECT_TRUE(copy->IsEqual(outer));
  // An added key makes the copy differ from its source.
  copy->SetString("extra", "x");
  EXPECT_FALSE(copy->IsEqual(outer));
  std::vector<CefString> keys;
  copy->GetKeys(keys);
  EXPECT_THAT(keys, ElementsAre(CefString("extra"), CefString("inner")));
  EXPECT_EQ(copy->GetType("missing"), VTYPE_INVALID);
}

// Counts its deletions through a pointer, so the counter has to be declared before the references
// that keep the object alive.
class Counted : public CefBase {
 public:
  explicit Counted(int* deleted) : deleted_(deleted) {}
  ~Counted() override { ++*deleted_; }
  int Twice(int x) { return 2 * x; }
  void Note(std::string* out, const std::string& text) { *out += text; }

 private:
  int* deleted_;
  IMPLEMENT_REFCOUNTING(Counted);
};

TEST(RefCountingTest, TheLastReferenceDeletesTheObject) {
  int deleted = 0;
  {
    CefRefPtr<Counted> first = new Counted(&deleted);
    EXPECT_TRUE(first->HasOneRef());
    CefRefPtr<Counted> second = first;
    EXPECT_FALSE(first->HasOneRef());
    // The move hands the reference on to a pointer of the base type and leaves `second` null.
    CefRefPtr<CefBase> base = std::move(second);
    EXPECT_EQ(second, nullptr);
  }
  EXPECT_EQ(deleted, 1);
}

void Append(std::string* out, const std::string& a, int b) { *out += a + std::to_string(b); }

TEST(BindTest, CallbacksCarryBoundArgumentsAndReferences) {
  std::string out;
  // The first two arguments are bound now and the int is supplied by Run(), so Run(1) appends
  // "x1".
  base::Callback<void(int)> partial = base::Bind(&Append, &out, std::string("x"));
  partial.Run(1);
  const std::string text = "ref";
  // ConstRef binds a reference and no copy, so `text` must live until the callback has run.
  base::Closure by_reference = base::Bind(&Append, &out, base::ConstRef(text), 2);
  by_reference.Run();
  EXPECT_EQ(out, "x1ref2");

  int deleted = 0;
  base::Callback<int(int)> twice;
  {
    CefRefPtr<Counted> object = new Counted(&deleted);
    // A raw pointer is passed, yet the callback takes its own reference, so the object survives
    // the end of this scope until Reset().
    twice = base::Bind(&Counted::Twice, object.get());
  }
  EXPECT_EQ(deleted, 0) << "a bound receiver is held by a reference";
  EXPECT_EQ(twice.Run(21), 42);
  twice.Reset();
  EXPECT_EQ(deleted, 1);

  Counted* unretained = new Counted(&deleted);
  // An unretained receiver gets no reference from the callback, so this one has to keep the object
  // alive during the call.
  CefRefPtr<Counted> keep = unretained;
  base::Bind(&Counted::Note, base::Unretained(unretained), &out, std::string("!")).Run();
  EXPECT_EQ(out, "x1ref2!");
  EXPECT_TRUE(keep->HasOneRef());
}

// Tells whether the lock is free. It has to ask from another thread, because the thread that holds
// the lock may take it again and would always succeed.
bool TryFromOtherThread(base::Lock& lock) {
  bool taken = false;
  std::thread other([&] {
    taken = lock.Try();
    if (taken) lock.Release();
  });
  // Joining first makes the result complete before it is read.
  other.join();
  return taken;
}

TEST(LockTest, AutoLockHoldsAndAutoUnlockReleases) {
  base::Lock lock;
  {
    base::AutoLock hold(lock);
    base::AutoLock again(lock);  // the holding thread may take it again
    EXPECT_FALSE(TryFromOtherThread(lock));
  }
  EXPECT_TRUE(TryFromOtherThread(lock));
  base::AutoLock hold(lock);
  {
    // Gives up the lock held by the enclosing AutoLock for this scope and takes it back at the
    // end, as the last check shows.
    base::AutoUnlock release(lock);
    EXPECT_TRUE(TryFromOtherThread(lock));
  }
  EXPECT_FALSE(TryFromOtherThread(lock));
}

void Nothing() {}

TEST(TasksTest, PostingFailsWhileTheEngineIsNotRunning) {
  // No engine is started in this test, so posting must report failure through its return value.
  EXPECT_FALSE(CefPostTask(TID_UI, base::Bind(&Nothing)));
  EXPECT_FALSE(CefPostTask(TID_RENDERER, base::Bind(&Nothing)));
  EXPECT_FALSE(CefCurrentlyOn(TID_UI));
}

}  // namespace
