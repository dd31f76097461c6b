// ZjPresPresentation.SaveAsUrl (file name, url, field name, [on success],
// [on error]): has the host save the presentation into a new shared-memory
// block and starts the upload of that block as a form field carrying the
// file name. True when the upload was started; the page's success or error
// function runs when the reply arrives, after the current run. False at once,
// with no upload and no callback, when the host cannot save.
#include "bridge/http/http_request.h"
#include "bridge/service/js_api_service.h"
#include "bridge/wrappers/typed_interface.h"
#include "bridge/wrappers/variant_helpers.h"
#include "host/interfaces/pres_private_interfaces.h"
#include "objects/families/presentation_factories.h"
#include "objects/presentation/documents/presentation.h"
#include "objects/presentation/documents/url_transfer_arguments.h"
#include "platform/com/bstr_qstring.h"
#include "platform/com/variant_holder.h"
#include "platform/win32/wide_text.h"

void ZjPresPresentation::CallSaveAsUrl(std::vector<VARIANT>& args, VARIANT* result) {
  // Both options point at one copy of the missing argument.
  VariantHolder missing(presentation_objects::kMissingArgument);
  BstrHolder block_name;
  HRESULT hr = E_NOINTERFACE;
  if (IHostPresentationShmSave* saver = QueryBorrowed<IHostPresentationShmSave>(GetInterface())) {
    hr = saver->SaveToShm(missing.get(), missing.get(), block_name.Receive());
  }

  bool started = false;
  if (hr == S_OK) {
    const QString block = QStringFromBstr(block_name.get());
    started =
        ZHttpRequest::StartUploadFromShm(ArgumentText(args, 0), block, ArgumentText(args, 1), ArgumentText(args, 2),
                                         ServiceCurrentBrowserId(), ArgumentText(args, 3), ArgumentText(args, 4));
  }
  SetVariantBool(result, started ? VARIANT_TRUE : VARIANT_FALSE);
}
