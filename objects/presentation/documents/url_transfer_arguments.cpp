#include "objects/presentation/documents/url_transfer_arguments.h"

#include "bridge/wrappers/variant_helpers.h"
#include "platform/win32/wide_text.h"

QString ArgumentText(std::vector<VARIANT>& args, std::size_t position) {
  if (position >= args.size()) return QString();
  // Up to the first NUL: a text argument ends there.
  return QStringFromWide(VariantAsBSTR(&args[position]));
}
