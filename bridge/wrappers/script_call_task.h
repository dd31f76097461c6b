// ScriptCallTask: the request that the renderer thread hands to the waiting
// host thread: a record of VARIANTs in a fixed order.
//
//   0  VT_I4       ScriptCallKind: 0 get, 1 set, 2 call
//   1  pointer     the wrapper (ZJSApiBase)
//   2  VT_BSTR     the member name
//   3  pointer     address of the caller's reference to the script object,
//                  which it holds for the length of the call
//   4  pointer     get: the result VARIANT; set: the value VARIANT;
//                  call: the argument vector
//   5  pointer     get and set: the exception text (CefString);
//                  call: the result VARIANT
//   6  pointer     call only: the exception text
//
// Pointers travel as pointer-wide integers (kPointerVarType). Everything the
// record points to lives on the renderer thread's stack, or in the task,
// until the host thread has marked the task done. The member name's BSTR is
// the making thread's text of that name, made once and never changed (nor
// freed) after: both threads only read it.
//
// The renderer thread keeps one task for each depth of requests in flight
// (a host call may start a nested run, whose requests come while the outer
// one waits) and reuses it for every request of that depth (Request). A
// field is written only when it changes, and the host thread writes only the
// result and the count of tasks done, on a cache line of their own: a
// request like the one before (the same member of the same wrapper, read
// again) gives the host thread nothing new to fetch but the hand-over's
// mailbox, and the renderer thread nothing but that line.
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

  // Renderer thread: the task of the next depth, for one request. A result
  // that owns something is cleared when the request ends.
  class Request {
   public:
    Request();
    ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    ScriptCallTask& task() { return *task_; }

   private:
    ScriptCallTask* task_;
  };

  ScriptCallTask();
  ~ScriptCallTask();
  ScriptCallTask(const ScriptCallTask&) = delete;
  ScriptCallTask& operator=(const ScriptCallTask&) = delete;

  // Renderer thread: the request a task carries. A get and a call have
  // their result in the task (result()). |object| is held by the caller for
  // the length of the call.
  void SetGet(ZJSApiBase* wrapper, const CefString& name, const CefRefPtr<CefV8Value>& object, CefString* exception);
  void SetSet(ZJSApiBase* wrapper, const CefString& name, const CefRefPtr<CefV8Value>& object, VARIANT* value,
              CefString* exception);
  void SetCall(ZJSApiBase* wrapper, const CefString& name, const CefRefPtr<CefV8Value>& object,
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
  const CefRefPtr<CefV8Value>* object() const;
  // Get: the result; set: the value.
  VARIANT* variant_operand() const;
  // Call: the arguments and the result.
  std::vector<VARIANT>* call_arguments() const;
  VARIANT* call_result() const;
  CefString* exception() const;

  std::span<const VARIANT> fields() const { return {fields_.data(), field_count_}; }
  // The result of a get or a call.
  VARIANT* result() { return result_.get(); }

  // Host thread, when it has run the task. Renderer thread: whether the host
  // thread has run the task posted last (Posted), which the renderer thread
  // waits for.
  // Sequentially consistent: the hand-over's waiter and waker each look at
  // the other's word after writing their own (hand_over_spin.h).
  void MarkDone() { done_count_.store(done_count_.load(std::memory_order_relaxed) + 1, std::memory_order_seq_cst); }
  void Posted() { awaited_count_ = done_count_.load(std::memory_order_relaxed) + 1; }
  bool IsDone() const { return done_count_.load(std::memory_order_seq_cst) == awaited_count_; }

 private:
  void Set(ScriptCallKind kind, ZJSApiBase* wrapper, const CefString& name, const CefRefPtr<CefV8Value>& object,
           const void* operand, CefString* exception);
  // Each writes the field only when its value changes.
  void SetKind(ScriptCallKind kind);
  void SetName(BSTR text);
  void SetPointer(int index, const void* pointer);
  void* PointerAt(std::size_t index) const;

  // Written by the renderer thread, read by the host thread.
  alignas(64) std::array<VARIANT, 7> fields_;
  std::uint8_t field_count_ = 0;
  // Written by the host thread, read by the renderer thread.
  alignas(64) std::atomic<std::uint32_t> done_count_{0};
  VariantHolder result_;
  // The renderer thread's own.
  alignas(64) std::uint32_t awaited_count_ = 0;
};
