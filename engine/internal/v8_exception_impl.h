// The engine's CefV8Exception: a snapshot of a caught script exception.
#pragma once

#include <v8.h>

#include "engine/cef_v8.h"

namespace engine {

// Keeps no V8 handle, only strings and numbers of its own, so the object stays readable after the
// handle scope in which the exception was caught has closed.
class V8ExceptionImpl : public CefV8Exception {
 public:
  // |message| is a local handle and is not kept: whatever the getters are to return has to be
  // copied out of it here.
  V8ExceptionImpl(v8::Local<v8::Context> context, v8::Local<v8::Message> message);

  CefString GetMessage() override { return message_; }
  CefString GetSourceLine() override { return source_line_; }
  CefString GetScriptResourceName() override { return resource_name_; }
  int GetLineNumber() override { return line_number_; }
  int GetStartPosition() override { return start_position_; }
  int GetEndPosition() override { return end_position_; }
  int GetStartColumn() override { return start_column_; }
  int GetEndColumn() override { return end_column_; }

 private:
  CefString message_;
  CefString source_line_;
  CefString resource_name_;
  // Each number starts at 0, so a position that is not filled in reads as 0.
  int line_number_ = 0;
  int start_position_ = 0;
  int end_position_ = 0;
  int start_column_ = 0;
  int end_column_ = 0;

  IMPLEMENT_REFCOUNTING(V8ExceptionImpl);
};

}  // namespace engine
