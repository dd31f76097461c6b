#include "objects/presentation/documents/url_transfer_arguments.h"

#include "bridge/browsers/browser_registry.h"
#include "bridge/service/js_api_service.h"
#include "bridge/wrappers/variant_helpers.h"
#include "platform/win32/wide_text.h"

QString ArgumentText(std::vector<VARIANT>& args, std::size_t position) {
  if (position >= args.size()) return QString();
  const BSTR text = VariantAsBSTR(&args[position]);
  if (text == nullptr) return QString();
  const UINT length = SysStringLen(text);
  UINT end = 0;
  while (end < length && text[end] != u'\0') ++end;
  return QStringFromWide(reinterpret_cast<const char16_t*>(text), static_cast<qsizetype>(end));
}

int CallingBrowserId() {
  ZJSApiService* service = GetService();
  if (service == nullptr || service->GetBrowsersSession() == nullptr) return 0;
  return service->GetBrowsersSession()->GetCurrentBrowserId();
}
