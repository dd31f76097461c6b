// Text of a shape: the text frame owns the text; a text range is a view of
// all of it or of a part (1-based start and length in UTF-16 units, as the
// host object model counts). Paragraphs are separated by "\r" (a "\n" counts
// too).
#pragma once

#include <QString>

#include "apps/pres-host/model/model_bases.h"
#include "apps/pres-host/model/model_object.h"
#include "apps/pres-host/model/saved_state.h"

namespace presmodel {

class ModelTextFrame : public ModelObject<hostom::pres::model_bases::TextFrameBase> {
 public:
  // |saved|: the state of the frame's presentation, which a change clears.
  explicit ModelTextFrame(SharedSavedState saved) : saved_(std::move(saved)) {}

  const QString& text() const { return text_; }
  void set_text(const QString& text);

  STDMETHOD(get_HasText)(LONG* has_text) override;
  STDMETHOD(get_TextRange)(hostom::pres::TextRange** range) override;
  STDMETHOD(DeleteText)() override;
  STDMETHOD(get_WordWrap)(LONG* wrap) override;
  STDMETHOD(put_WordWrap)(LONG wrap) override;

 private:
  SharedSavedState saved_;
  QString text_;
  LONG word_wrap_ = -1;
};

class ModelTextRange : public ModelObject<hostom::pres::model_bases::TextRangeBase> {
 public:
  // The whole text of |frame|, however it changes.
  explicit ModelTextRange(ModelTextFrame* frame);
  // The part of |frame|'s text from 0-based |offset|, |length| units long.
  ModelTextRange(ModelTextFrame* frame, int offset, int length);

  STDMETHOD(get_Text)(BSTR* text) override;
  STDMETHOD(put_Text)(BSTR text) override;
  STDMETHOD(get_Start)(LONG* start) override;
  STDMETHOD(get_Length)(LONG* length) override;
  STDMETHOD(InsertAfter)(BSTR text, hostom::pres::TextRange** range) override;
  STDMETHOD(InsertBefore)(BSTR text, hostom::pres::TextRange** range) override;
  STDMETHOD(Paragraphs)(INT start, INT length, hostom::pres::TextRange** range) override;
  STDMETHOD(Delete)() override;
  STDMETHOD(get_Font)(hostom::pres::Font** font) override;

 private:
  ~ModelTextRange() override;
  int Offset() const;
  int Length() const;
  // Replaces this range's text; the range then covers |text|.
  void ReplaceText(const QString& text);

  const ComRef<ModelTextFrame> frame_;
  bool whole_;
  int offset_ = 0;
  int length_ = 0;
};

}  // namespace presmodel
