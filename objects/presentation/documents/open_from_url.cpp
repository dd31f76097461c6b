// ZjPresPresentations.OpenFromUrl (url, [on success], [on error], ...):
// downloads the document under the loading dialog, has the host open it from
// the shared-memory block the download made, names the opened document after
// the downloaded file and gives the script the new presentation. The page's
// success or error function has been queued behind the current run by the
// download; positions 4 to 6 are accepted and not used.
#include "bridge/http/http_request.h"
#include "bridge/service/js_api_service.h"
#include "bridge/wrappers/host_results.h"
#include "bridge/wrappers/typed_interface.h"
#include "bridge/wrappers/variant_helpers.h"
#include "host/interfaces/pres_private_interfaces.h"
#include "objects/families/presentation_factories.h"
#include "objects/presentation/documents/application.h"
#include "objects/presentation/documents/url_transfer_arguments.h"
#include "platform/com/bstr_qstring.h"
#include "platform/com/variant_holder.h"
#include "platform/win32/wide_text.h"

namespace {

// Asks the host to open block |block_name|; the HRESULT, and the presentation
// (or null) in |presentation|.
HRESULT OpenBlock(IHostPresentationsOpen* opener, const QString& block_name, ComRef<IDispatch>& presentation) {
  const BstrHolder name = BstrHolder::Adopt(BstrFromQString(block_name));
  const VariantHolder option1(presentation_objects::kMissingArgument);
  const VariantHolder option2(presentation_objects::kMissingArgument);
  // The integers are those Open passes for its omitted options.
  return opener->OpenFromShm(name.get(), *option1, *option2, 0, 0, -1, presentation.Receive());
}

// The opened presentation's document object; null when the presentation
// leads to none.
ComRef<IUnknown> DocumentOf(IDispatch* presentation) {
  IHostPresentationImpl* impl = QueryBorrowed<IHostPresentationImpl>(presentation);
  if (impl == nullptr) return nullptr;
  ComRef<IUnknown> document;
  if (FAILED(impl->GetDocument(document.Receive()))) return nullptr;
  return document;
}

}  // namespace

void ZjPresPresentations::CallOpenFromUrl(std::vector<VARIANT>& args, VARIANT* result) {
  const QString url = ArgumentText(args, 0);
  const QString on_success = ArgumentText(args, 1);
  const QString on_error = ArgumentText(args, 2);
  QString file_name;
  const QString block_name =
      ZHttpRequest::DownloadUrlToShm(url, ServiceCurrentBrowserId(), on_success, on_error, file_name);

  IHostPresentationsOpen* opener = QueryBorrowed<IHostPresentationsOpen>(GetInterface());
  if (opener == nullptr) return;
  ComRef<IDispatch> presentation;
  const HRESULT hr = OpenBlock(opener, block_name, presentation);
  if (!presentation) return;

  const ComRef<IUnknown> document = DocumentOf(presentation.get());
  if (!document) return;
  if (IHostDocumentFileName* named = QueryBorrowed<IHostDocumentFileName>(document.get())) {
    named->SetFileName(WideFromQString(file_name));
  }
  // The result takes a reference of its own; ours goes in every case.
  StoreDispatch(hr, presentation.Detach(), result);
}
