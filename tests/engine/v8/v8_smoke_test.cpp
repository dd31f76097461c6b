// Proves the V8 from libnode links and runs: an isolate on a thread of its
// own, a native accessor, and a script that reads through it.
#include <libplatform/libplatform.h>
#include <v8.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace {

// Runs a script in a fresh V8 isolate on a new thread, where the global "answer" is read through a
// native getter. RunOnOwnThread copies the script's value into a string of the calling thread,
// which reads it only after the join. The platform has to be initialized before the first isolate
// is made, so the test does that first.
void GetAnswer(v8::Local<v8::Name>, const v8::PropertyCallbackInfo<v8::Value>& info) {
  info.GetReturnValue().Set(v8::Integer::New(info.GetIsolate(), 41));
}

std::string RunOnOwnThread(const char* source) {
  std::string result;
  std::thread worker([&] {
    v8::Isolate::CreateParams params;
    // The isolate keeps a plain pointer to the allocator, which therefore lives outside the inner
    // block and is freed after Dispose.
    std::unique_ptr<v8::ArrayBuffer::Allocator> allocator(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
    params.array_buffer_allocator = allocator.get();
    v8::Isolate* isolate = v8::Isolate::New(params);
    {
      v8::Locker locker(isolate);
      v8::Isolate::Scope isolate_scope(isolate);
      v8::HandleScope handle_scope(isolate);
      v8::Local<v8::ObjectTemplate> global = v8::ObjectTemplate::New(isolate);
      global->SetAccessor(v8::String::NewFromUtf8Literal(isolate, "answer"), GetAnswer);
      v8::Local<v8::Context> context = v8::Context::New(isolate, nullptr, global);
      v8::Context::Scope context_scope(context);
      v8::Local<v8::String> code = v8::String::NewFromUtf8(isolate, source).ToLocalChecked();
      v8::Local<v8::Script> script = v8::Script::Compile(context, code).ToLocalChecked();
      v8::Local<v8::Value> value = script->Run(context).ToLocalChecked();
      v8::String::Utf8Value text(isolate, value);
      result = *text;
    }
    isolate->Dispose();
  });
  worker.join();
  return result;
}

}  // namespace

TEST(V8Smoke, NativeAccessorOnOwnThread) {
  static std::unique_ptr<v8::Platform> platform = [] {
    auto p = v8::platform::NewDefaultPlatform();
    v8::V8::InitializePlatform(p.get());
    v8::V8::Initialize();
    return p;
  }();
  // 41 + 1 is 42, then joined to 'v'. Without the parentheses the script would give "v411".
  EXPECT_EQ(RunOnOwnThread("'v' + (answer + 1)"), "v42");
}
