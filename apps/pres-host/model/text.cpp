/*
 * Stores a shape's text in a frame and lets scripts read and edit it through ranges. A range keeps
 * no text, only a reference to the frame and, for a part, an offset and a length, which are
 * checked against the current text when used. Edits change a copy of the whole text and hand it to
 * set_text, the one place that stores it and clears the saved state.
 */
#include "apps/pres-host/model/text.h"

#include <algorithm>

#include "host/doubles/presentation/shapes/text.h"
#include "platform/com/bstr_qstring.h"

namespace presmodel {
namespace {

bool IsParagraphEnd(QChar c) { return c == u'\r' || c == u'\n'; }

}  // namespace

void ModelTextFrame::set_text(const QString& text) {
  text_ = text;
  saved_->Changed();
}

STDMETHODIMP ModelTextFrame::get_HasText(LONG* has_text) {
  if (has_text == nullptr) return E_POINTER;
  *has_text = text_.isEmpty() ? 0 : -1;
  return S_OK;
}

STDMETHODIMP ModelTextFrame::get_TextRange(hostom::pres::TextRange** range) {
  if (range == nullptr) return E_POINTER;
  *range = new ModelTextRange(this);
  return S_OK;
}

STDMETHODIMP ModelTextFrame::DeleteText() {
  set_text(QString());
  return S_OK;
}

STDMETHODIMP ModelTextFrame::get_WordWrap(LONG* wrap) {
  if (wrap == nullptr) return E_POINTER;
  *wrap = word_wrap_;
  return S_OK;
}

STDMETHODIMP ModelTextFrame::put_WordWrap(LONG wrap) {
  word_wrap_ = wrap;
  saved_->Changed();
  return S_OK;
}

ModelTextRange::ModelTextRange(ModelTextFrame* frame) : frame_(frame), whole_(true) {}

ModelTextRange::ModelTextRange(ModelTextFrame* frame, int offset, int length)
    : frame_(frame), whole_(false), offset_(offset), length_(length) {}

ModelTextRange::~ModelTextRange() = default;

// A part range is clipped to the text as it is now: other ranges may have
// shortened it meanwhile.
int ModelTextRange::Offset() const { return whole_ ? 0 : std::min(offset_, static_cast<int>(frame_->text().size())); }

// With the text cut to 4 units, a part with offset 6 and length 3 gives Offset() 4 and Length() 0,
// so the range does not reach past the end.
int ModelTextRange::Length() const {
  const int size = static_cast<int>(frame_->text().size());
  return whole_ ? size : std::min(length_, size - Offset());
}

// Offset() and Length() measure the stored text, so they are read before set_text replaces it.
// Putting "you" into the part 6, 5 of "Hello world" gives "Hello you" and a length of 3.
void ModelTextRange::ReplaceText(const QString& text) {
  QString all = frame_->text();
  all.replace(Offset(), Length(), text);
  if (!whole_) length_ = static_cast<int>(text.size());
  frame_->set_text(all);
}

STDMETHODIMP ModelTextRange::get_Text(BSTR* text) {
  if (text == nullptr) return E_POINTER;
  *text = BstrFromQString(frame_->text().mid(Offset(), Length()));
  return S_OK;
}

STDMETHODIMP ModelTextRange::put_Text(BSTR text) {
  ReplaceText(QStringFromBstr(text));
  return S_OK;
}

STDMETHODIMP ModelTextRange::get_Start(LONG* start) {
  if (start == nullptr) return E_POINTER;
  *start = Offset() + 1;
  return S_OK;
}

STDMETHODIMP ModelTextRange::get_Length(LONG* length) {
  if (length == nullptr) return E_POINTER;
  *length = Length();
  return S_OK;
}

// This range grows by what is added, while the one handed out covers just the addition: with "
// all" added after the part 0, 5 of "Hello", they are 0, 9 and 5, 4.
STDMETHODIMP ModelTextRange::InsertAfter(BSTR text, hostom::pres::TextRange** range) {
  if (range == nullptr) return E_POINTER;
  const QString added = QStringFromBstr(text);
  const int at = Offset() + Length();
  QString all = frame_->text();
  all.insert(at, added);
  if (!whole_) length_ += static_cast<int>(added.size());
  frame_->set_text(all);
  *range = new ModelTextRange(frame_.get(), at, static_cast<int>(added.size()));
  return S_OK;
}

STDMETHODIMP ModelTextRange::InsertBefore(BSTR text, hostom::pres::TextRange** range) {
  if (range == nullptr) return E_POINTER;
  const QString added = QStringFromBstr(text);
  const int at = Offset();
  QString all = frame_->text();
  all.insert(at, added);
  // offset_ stays as it is, because the added text now begins there.
  if (!whole_) length_ += static_cast<int>(added.size());
  frame_->set_text(all);
  *range = new ModelTextRange(frame_.get(), at, static_cast<int>(added.size()));
  return S_OK;
}

// Paragraphs(start, count) of this range; -1 for start means the first and
// -1 for count means one (or all, when start is -1 too), as the host counts.
STDMETHODIMP ModelTextRange::Paragraphs(INT start, INT length, hostom::pres::TextRange** range) {
  if (range == nullptr) return E_POINTER;
  *range = nullptr;
  const QString text = frame_->text().mid(Offset(), Length());
  struct Span {
    int offset, length;
  };
  std::vector<Span> paragraphs;
  int begin = 0;
  // Runs one step past the last character to close a paragraph that has no end mark. The text
  // "a\rb\rc" gives {0, 2}, {2, 2} and {4, 1}; a mark at the very end opens no further paragraph,
  // and empty text still counts as one.
  for (int i = 0; i <= text.size(); ++i) {
    if (i == text.size() || IsParagraphEnd(text[i])) {
      // A paragraph includes its end mark.
      const int end = i < text.size() ? i + 1 : i;
      if (end > begin || paragraphs.empty()) paragraphs.push_back({begin, end - begin});
      begin = end;
    }
  }
  const int count = static_cast<int>(paragraphs.size());
  const int first = start == -1 ? 1 : start;
  const int wanted = length == -1 ? (start == -1 ? count : 1) : length;
  if (first < 1 || first > count || wanted < 1) return E_INVALIDARG;
  // Asking for more paragraphs than there are is no error: 5 from the second of 3 gives the second
  // and third.
  const int last = std::min(count, first + wanted - 1);
  // The spans count from the start of this range, hence the Offset() added below. Paragraphs 2 to
  // 3 of the example start at 2 and are 4 + 1 - 2 = 3 units long.
  const Span from = paragraphs[first - 1];
  const Span to = paragraphs[last - 1];
  *range = new ModelTextRange(frame_.get(), Offset() + from.offset, to.offset + to.length - from.offset);
  return S_OK;
}

STDMETHODIMP ModelTextRange::Delete() {
  ReplaceText(QString());
  return S_OK;
}

// The model keeps no character format: the font is a test double that
// answers every read with an empty value.
STDMETHODIMP ModelTextRange::get_Font(hostom::pres::Font** font) {
  if (font == nullptr) return E_POINTER;
  *font = new hostom::pres::FontDouble;
  return S_OK;
}

}  // namespace presmodel
