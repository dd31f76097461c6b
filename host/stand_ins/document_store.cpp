#include "host/stand_ins/document_store.h"

#include <QRandomGenerator>
#include <QString>

#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>

#include "platform/com/bstr_qstring.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32.h"

namespace stand_in {
namespace {

// The block format the host shares with the bridge: a 32-bit little-endian
// byte count, then the bytes.
constexpr SIZE_T kCountBytes = sizeof(std::uint32_t);
// New names are tried this often before a save gives up.
constexpr int kNameAttempts = 8;

// The bytes of the block |name|, or nothing when there is no such block or
// its count runs past the end of its mapping (the view is then refused).
std::optional<QByteArray> ReadBlock(const QString& name) {
  bool is_number = false;
  const int number = name.toInt(&is_number, 10);
  if (!is_number || number < 0) return std::nullopt;
  const HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, WideFromQString(QString::number(number)));
  if (mapping == nullptr) return std::nullopt;
  std::optional<QByteArray> bytes;
  if (const void* header = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kCountBytes)) {
    unsigned char raw[kCountBytes];
    std::memcpy(raw, header, kCountBytes);
    UnmapViewOfFile(header);
    const std::uint32_t count = raw[0] | raw[1] << 8 | raw[2] << 16 | static_cast<std::uint32_t>(raw[3]) << 24;
    if (const void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kCountBytes + count)) {
      bytes = QByteArray(static_cast<const char*>(view) + kCountBytes, static_cast<qsizetype>(count));
      UnmapViewOfFile(view);
    }
  }
  CloseHandle(mapping);
  return bytes;
}

// Makes a block holding |bytes| under a new name and keeps it until the
// process ends; the name, or an empty text when none could be made.
QString WriteNewBlock(const QByteArray& bytes) {
  if (static_cast<std::uint64_t>(bytes.size()) > std::numeric_limits<std::uint32_t>::max() - kCountBytes) {
    return QString();
  }
  const auto size = static_cast<DWORD>(kCountBytes + bytes.size());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const QString name = QString::number(QRandomGenerator::system()->bounded(std::numeric_limits<int>::max()));
    const HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, WideFromQString(name));
    if (mapping == nullptr) return QString();
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      CloseHandle(mapping);
      continue;
    }
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (view == nullptr) {
      CloseHandle(mapping);
      return QString();
    }
    const auto count = static_cast<std::uint32_t>(bytes.size());
    const unsigned char raw[kCountBytes] = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                                            static_cast<unsigned char>(count >> 16),
                                            static_cast<unsigned char>(count >> 24)};
    std::memcpy(view, raw, kCountBytes);
    if (!bytes.isEmpty()) std::memcpy(static_cast<char*>(view) + kCountBytes, bytes.constData(), bytes.size());
    // The view and the handle stay open: the name lives while they do.
    return name;
  }
  return QString();
}

bool IsMissing(const VARIANT& v) { return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND; }

}  // namespace

// StandInDocument

STDMETHODIMP StandInDocument::SetFileName(LPCWSTR file_name) {
  ++file_name_calls_;
  file_name_ = file_name == nullptr ? std::u16string() : std::u16string(file_name);
  return S_OK;
}

// StandInStoredPresentation

StandInStoredPresentation::StandInStoredPresentation(QByteArray bytes, ComRef<StandInDocument> document)
    : bytes_(std::move(bytes)), document_(std::move(document)) {}

STDMETHODIMP StandInStoredPresentation::GetDocument(IUnknown** document) {
  if (document == nullptr) return E_POINTER;
  *document = document_.Share();
  return S_OK;
}

STDMETHODIMP StandInStoredPresentation::SaveToShm(VARIANT* option1, VARIANT* option2, BSTR* block_name) {
  if (block_name == nullptr) return E_POINTER;
  *block_name = nullptr;
  ++save_calls_;
  if (option1 == nullptr || option2 == nullptr || !IsMissing(*option1) || !IsMissing(*option2)) {
    save_options_missing_ = false;
  }
  if (FAILED(save_result_)) return save_result_;
  const QString name = WriteNewBlock(bytes_);
  if (name.isEmpty()) return E_OUTOFMEMORY;
  *block_name = SysAllocString(WideFromQString(name));
  return save_result_;
}

// StandInDocumentStore

STDMETHODIMP StandInDocumentStore::OpenFromShm(BSTR block_name, VARIANT option1, VARIANT option2, LONG read_only,
                                               LONG untitled, LONG with_window, IDispatch** presentation) {
  if (presentation == nullptr) return E_POINTER;
  *presentation = nullptr;
  const QString name = QStringFromBstr(block_name);
  open_calls_.push_back(
      {name.toStdU16String(), IsMissing(option1) && IsMissing(option2), read_only, untitled, with_window});
  const std::optional<QByteArray> bytes = ReadBlock(name);
  if (!bytes) return E_FAIL;

  ComRef<StandInDocument> document = gives_documents_ ? ComRef<StandInDocument>::Adopt(new StandInDocument) : nullptr;
  opened_.push_back(
      ComRef<StandInStoredPresentation>::Adopt(new StandInStoredPresentation(*bytes, std::move(document))));
  *presentation = opened_.back().Share();
  return open_result_;
}

}  // namespace stand_in
