// CefString: the engine's string, UTF-16 like the platform's wide strings
// (WCHAR is char16_t) and QString, so those cross without conversion.
// 8-bit strings are taken and given as UTF-8; invalid sequences become
// U+FFFD.
#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <string>

#include "platform/win32/wide_text.h"

// Keeps one std::u16string and converts at its edges. UTF-16 sources are copied or moved straight
// in, while 8-bit sources go through FromString and ToString gives the text back as UTF-8. Null
// pointers of either width are replaced by empty text. Comparison, ordering and hashing all work
// on the stored code units, so the class can key both ordered and hashed containers.
class CefString {
 public:
  using char_type = char16_t;
  using string_type = std::u16string;

  CefString() = default;
  CefString(const CefString&) = default;
  CefString(CefString&&) noexcept = default;
  CefString& operator=(const CefString&) = default;
  CefString& operator=(CefString&&) noexcept = default;

  // UTF-16 sources: the COM layer's wide strings, std::u16string, QString.
  CefString(const std::u16string& src) : str_(src) {}
  CefString(std::u16string&& src) noexcept : str_(std::move(src)) {}
  CefString(const char16_t* src) : str_(src ? src : u"") {}
  // The length counts char16_t units and is taken as given, so embedded NULs are kept; the
  // overload without a length stops at the first NUL.
  CefString(const char16_t* src, std::size_t length) : str_(src ? std::u16string(src, length) : std::u16string()) {}
  CefString(const QString& src)
      : str_(reinterpret_cast<const char16_t*>(src.utf16()), static_cast<std::size_t>(src.size())) {}

  // UTF-8 sources.
  CefString(const std::string& src) { FromString(src); }
  // A std::string must not be built from a null pointer, so null is swapped for an empty string
  // first.
  CefString(const char* src) { FromString(src ? std::string(src) : std::string()); }

  const char16_t* c_str() const { return str_.c_str(); }
  // Counts UTF-16 units, not characters: U+1F600 is stored as D83D DE00 and counts as 2.
  std::size_t length() const { return str_.length(); }
  std::size_t size() const { return str_.size(); }
  bool empty() const { return str_.empty(); }
  void clear() { str_.clear(); }
  int compare(const CefString& other) const { return str_.compare(other.str_); }

  // The UTF-16 text itself.
  const std::u16string& str() const { return str_; }

  std::string ToString() const;  // UTF-8
  std::u16string ToString16() const { return str_; }
  QString ToQString() const { return QStringFromWide(str_.data(), static_cast<qsizetype>(str_.size())); }

  // Replace the contents; return true (every input converts).
  bool FromString(const std::string& utf8);
  bool FromString16(const std::u16string& src) {
    str_ = src;
    return true;
  }

  operator std::string() const { return ToString(); }
  operator std::u16string() const { return str_; }

  CefString& operator=(const std::u16string& src) {
    str_ = src;
    return *this;
  }
  CefString& operator=(const char16_t* src) {
    str_ = src ? src : u"";
    return *this;
  }
  CefString& operator=(const std::string& src) {
    FromString(src);
    return *this;
  }
  CefString& operator=(const char* src) {
    FromString(src ? std::string(src) : std::string());
    return *this;
  }
  CefString& operator=(const QString& src) {
    str_.assign(reinterpret_cast<const char16_t*>(src.utf16()), static_cast<std::size_t>(src.size()));
    return *this;
  }

  friend bool operator==(const CefString& a, const CefString& b) { return a.str_ == b.str_; }
  friend bool operator!=(const CefString& a, const CefString& b) { return a.str_ != b.str_; }
  // Orders by code unit, not by code point: U+1F600 starts with D83D and so sorts before U+FF5E,
  // though its code point is higher.
  friend bool operator<(const CefString& a, const CefString& b) { return a.str_ < b.str_; }
  friend bool operator<=(const CefString& a, const CefString& b) { return a.str_ <= b.str_; }
  friend bool operator>(const CefString& a, const CefString& b) { return a.str_ > b.str_; }
  friend bool operator>=(const CefString& a, const CefString& b) { return a.str_ >= b.str_; }

 private:
  std::u16string str_;
};

template <>
struct std::hash<CefString> {
  // Hashes the same text that operator== compares, so equal strings get equal hashes, as hashed
  // containers require.
  std::size_t operator()(const CefString& s) const noexcept { return std::hash<std::u16string>()(s.str()); }
};
