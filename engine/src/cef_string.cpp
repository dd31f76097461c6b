// UTF-8 <-> UTF-16 conversion of CefString. Invalid or unpaired input
// becomes U+FFFD, so every input converts.
#include "engine/cef_string.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Takes a code point of at most 0x10FFFF that is not a surrogate; ToString replaces lone
// surrogates before calling. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 0x02, 0x80 |
// 0x2C, which is E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    // What is left fits in 20 bits, ten for each surrogate. U+1F600 leaves 0xF600, which gives
    // D83D and DE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 | (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
  }
}

// Decodes one UTF-8 sequence at |i|; advances |i| past it, or by one byte
// when the sequence is invalid.
char32_t DecodeUtf8(const std::string& s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int length = 0;
  char32_t c = 0;
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // Must come before the loop, which reads the continuation bytes without a bounds check. E2 82 at
  // the end of the input becomes two U+FFFD, one for each byte.
  if (i + length > s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      // Skips the lead byte only, so the byte that broke the sequence is decoded afresh: C3 41
      // gives U+FFFD and then "A".
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return c;
}

}  // namespace

std::string CefString::ToString() const {
  std::string out;
  out.reserve(str_.size());
  for (std::size_t i = 0; i < str_.size(); ++i) {
    char32_t c = str_[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < str_.size() && str_[i + 1] >= 0xDC00 && str_[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (str_[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

bool CefString::FromString(const std::string& utf8) {
  std::u16string out;
  // Enough for the whole result, as no sequence yields more UTF-16 units than it has bytes.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) AppendUtf16(out, DecodeUtf8(utf8, i));
  str_ = std::move(out);
  return true;
}
