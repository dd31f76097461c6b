/*
 * Serves script objects from a constant row array whose positions double as the members' dispatch
 * indices. CreateObject fills the page's member table from the rows; later each check, get, set or
 * call looks the name up there and follows the index to its row. ZJSTableHandler uses the same
 * indices to answer some methods without a hand-over to the host thread.
 */
#include "bridge/wrappers/table_wrapper.h"

#include <utility>

ZJSTableWrapper::ZJSTableWrapper(IUnknown* host_interface, std::span<const MemberRow> rows)
    : ZJSApiBase(host_interface), rows_(rows) {}

ZJSTableWrapper::ZJSTableWrapper(IUnknown* host_interface, std::span<const MemberRow> rows, SharedByAllPages shared,
                                 std::string name_given_by_host)
    : ZJSApiBase(host_interface, shared), rows_(rows), name_given_by_host_(std::move(name_given_by_host)) {}

void ZJSTableWrapper::RegisterRows() {
  for (std::size_t index = 0; index < rows_.size(); ++index) {
    const MemberRow& row = rows_[index];
    // A skipped row keeps its position: with names a, null, b the registered indices are 0 and 2,
    // so an index leads straight back to its row.
    if (row.name == nullptr) continue;
    RegisterMember(row.name == kNamedByHost ? name_given_by_host_ : std::string(row.name), row.kind,
                   static_cast<int>(index), row.factory);
  }
}

const MemberRow* ZJSTableWrapper::RegisteredRow(const CefString& name) {
  const int index = GetMemberIndex(name);
  if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return nullptr;
  return &rows_[index];
}

CefRefPtr<CefV8Value>& ZJSTableWrapper::CreateObject(CefRefPtr<CefV8Value>& out) {
  // Rows go in only while the table is empty, and before the base makes the object.
  if (GetMemberCount() == 0) RegisterRows();
  return ZJSApiBase::CreateObject(out);
}

bool ZJSTableWrapper::CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) {
  const MemberRow* row = RegisteredRow(name);
  // Only what reaches the host takes arguments: a call or a write.
  const bool accepted = row != nullptr && (row->call != nullptr || row->set != nullptr) && ArgsMatch(args, row->rule);
  // A row with neither call nor set is refused even for an empty |args|, before its rule is looked
  // at.
  if (!accepted) RefuseArguments(exception);
  return accepted;
}

bool ZJSTableWrapper::GetProperty(const CefString& name, const CefRefPtr<CefV8Value>&, VARIANT* result, CefString&) {
  // Without a getter |result| stays as the caller left it, and the return value is still true.
  if (const MemberRow* row = RegisteredRow(name); row && row->get) (this->*row->get)(result);
  return true;
}

bool ZJSTableWrapper::SetProperty(const CefString& name, const CefRefPtr<CefV8Value>&, VARIANT* value, CefString&) {
  if (const MemberRow* row = RegisteredRow(name); row && row->set) (this->*row->set)(*value);
  return true;
}

bool ZJSTableWrapper::CallMethod(const CefString& name, const CefRefPtr<CefV8Value>&, std::vector<VARIANT>& args,
                                 VARIANT* result, CefString& exception) {
  if (const MemberRow* row = RegisteredRow(name); row && row->call) (this->*row->call)(args, result, exception);
  return true;
}

bool ZJSTableHandler::Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
                              CefRefPtr<CefV8Value>& retval, CefString& exception) {
  // The rows are registered under their positions.
  const int index = LookupIndex(name);
  // Answered on the calling thread; the base's Execute is not reached.
  if (index >= 0 && static_cast<std::size_t>(index) < rows_.size() && rows_[index].on_renderer != nullptr) {
    rows_[index].on_renderer(arguments, retval);
    return true;
  }
  return ZJSCefV8Handler::Execute(name, object, arguments, retval, exception);
}
