// ScriptCallTask: the request that the renderer thread hands to the waiting
// host thread: a record of VARIANTs in a fixed order.
//
//   0  VT_I4       ScriptCallKind: 0 get, 1 set, 2 call
//   1  pointer     the wrapper (ZJSApiBase)
//   2  VT_BSTR     the member name
//   3  pointer     address of the reference to the script object (held
//                  in the task)
//   4  pointer     get: the result VARIANT; set: the value VARIANT;
//                  call: the argument vector
//   5  pointer     get and set: the exception text (CefString);
//                  call: the result VARIANT
//   6  pointer     call only: the exception text
//
// Pointers travel as pointer-wide integers (kPointerVarType). Everything the
// record points to lives on the renderer thread's stack until the host thread
// has marked the task done. The task itself is made on that stack, with the
// record in place, the reference to the script object and, for a get or a
// call, the result VARIANT beside the done flag: the host thread finds what
// it reads on the task's own cache lines, and the renderer thread finds the
// result with the flag when the task ends. The member name's BSTR is the
// making thread's text of that name, made once and never changed (nor freed)
// after: both threads only read it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cef_string.h"
#include "engine/cef_v8.h"
#include "platform/com/variant.h"
#include "platform/com/variant_holder.h"

class ZJSApiBase;

enum class ScriptCallKind : int { kGet = 0, kSet = 1, kCall = 2 };

// The VARIANT type that carries a pointer at the library's pointer width.
inline constexpr VARTYPE kPointerVarType = sizeof(void*) == 8 ? VT_I8 : VT_I4;

class ScriptCallTask {
 public:
  static constexpr int kKindField = 0;
  static constexpr int kWrapperField = 1;
  static constexpr int kNameField = 2;
  static constexpr int kObjectField = 3;

  ~ScriptCallTask();
  ScriptCallTask(const ScriptCallTask&) = delete;
  ScriptCallTask& operator=(const ScriptCallTask&) = delete;

  // A get and a call have their result in the task (result()).
  static ScriptCallTask ForGet(ZJSApiBase* wrapper, const CefString& name, CefRefPtr<CefV8Value> object,
                               CefString* exception);
  static ScriptCallTask ForSet(ZJSApiBase* wrapper, const CefString& name, CefRefPtr<CefV8Value> object,
                               VARIANT* value, CefString* exception);
  static ScriptCallTask ForCall(ZJSApiBase* wrapper, const CefString& name, CefRefPtr<CefV8Value> object,
                                std::vector<VARIANT>* args, CefString* exception);

  // The reading thread keeps a copy of each member name it was handed, by
  // the text that carried it. Once the thread that made the texts has
  // stopped (the engine is shut down), the copies are of no more use: this
  // forgets the calling thread's. The count is for tests of leaks.
  static void ForgetCarriedNames();
  static int CarriedNameCount();

  // The kind as recorded (an unknown number is possible in a forged record).
  int kind() const;
  ZJSApiBase* wrapper() const;
  // The name, as the reading thread's copy of it (kept for its life).
  const CefString& member_name() const;
  CefRefPtr<CefV8Value>* object() const;
  // Get: the result; set: the value.
  VARIANT* variant_operand() const;
  // Call: the arguments and the result.
  std::vector<VARIANT>* call_arguments() const;
  VARIANT* call_result() const;
  CefString* exception() const;

  std::span<const VARIANT> fields() const { return {fields_.data(), field_count_}; }
  // The result of a get or a call, cleared with the task.
  VARIANT* result() { return result_.get(); }

  // Set by the host thread when it has run the task; the renderer thread
  // waits for exactly its own task.
  // Sequentially consistent: the hand-over's waiter and waker each look at
  // the other's word after writing their own (hand_over_spin.h).
  void MarkDone() { done_.store(true, std::memory_order_seq_cst); }
  bool IsDone() const { return done_.load(std::memory_order_seq_cst); }

 private:
  ScriptCallTask(ScriptCallKind kind, ZJSApiBase* wrapper, const CefString& name, CefRefPtr<CefV8Value> object,
                 const void* operand, CefString* exception);
  void AppendPointer(const void* pointer);
  void* PointerAt(std::size_t index) const;

  // The host thread writes the done flag and the result, the renderer
  // thread the rest: a get's task takes three cache lines.
  alignas(64) std::atomic<bool> done_{false};
  std::uint8_t field_count_ = 0;
  CefRefPtr<CefV8Value> object_;
  VariantHolder result_;
  std::array<VARIANT, 7> fields_;
};
