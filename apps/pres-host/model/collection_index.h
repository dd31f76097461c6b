// How the model's collections read an Item argument: a 1-based number, or a
// name.
#pragma once

#include <QString>

#include <optional>

#include "platform/com/bstr_qstring.h"
#include "platform/com/variant.h"
#include "platform/com/variant_holder.h"
#include "platform/win32/wide_text.h"

namespace presmodel {

struct CollectionIndex {
  std::optional<int> number;  // 1-based
  QString name;
};

inline CollectionIndex ReadCollectionIndex(const VARIANT& index) {
  CollectionIndex result;
  if (index.vt == VT_BSTR) {
    result.name = QStringFromBstr(index.bstrVal);
    return result;
  }
  VariantHolder number;
  if (SUCCEEDED(VariantChangeType(number.get(), &index, 0, VT_I4))) result.number = number->lVal;
  return result;
}

}  // namespace presmodel
