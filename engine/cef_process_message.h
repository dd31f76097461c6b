// Messages between the browser side and the renderer side. The renderer
// runs in the same process here and nothing sends such messages; the type
// exists for the handlers that receive them.
#pragma once

#include "engine/cef_ref_counted.h"
#include "engine/cef_string.h"
#include "engine/cef_values.h"

class CefProcessMessage : public virtual CefBase {
 public:
  static CefRefPtr<CefProcessMessage> Create(const CefString& name);

  virtual bool IsValid() = 0;
  virtual bool IsReadOnly() = 0;
  virtual CefRefPtr<CefProcessMessage> Copy() = 0;
  virtual CefString GetName() = 0;
  virtual CefRefPtr<CefListValue> GetArgumentList() = 0;
};
