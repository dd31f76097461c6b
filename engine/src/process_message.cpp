/*
 * Implements a process message as a name and an argument list. Both are fixed at creation, but the
 * list's contents are not: a sender creates the message, then fills the list it gets from
 * GetArgumentList.
 */
#include "engine/cef_process_message.h"

namespace engine {
namespace {

class ProcessMessageImpl : public CefProcessMessage {
 public:
  ProcessMessageImpl(CefString name, CefRefPtr<CefListValue> arguments)
      : name_(std::move(name)), arguments_(arguments) {}

  bool IsValid() override { return true; }
  bool IsReadOnly() override { return false; }
  // The list is copied too, so the copy doesn't share its argument list.
  CefRefPtr<CefProcessMessage> Copy() override { return new ProcessMessageImpl(name_, arguments_->Copy()); }
  CefString GetName() override { return name_; }
  CefRefPtr<CefListValue> GetArgumentList() override { return arguments_; }

 private:
  const CefString name_;
  const CefRefPtr<CefListValue> arguments_;
  IMPLEMENT_REFCOUNTING(ProcessMessageImpl);
};

}  // namespace
}  // namespace engine

CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& name) {
  return new engine::ProcessMessageImpl(name, CefListValue::Create());
}
