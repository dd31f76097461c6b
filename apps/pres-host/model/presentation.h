// A presentation of the sample model with its slides. Slides.Add lays out a
// new slide's placeholders by its layout (title, title and text, title only,
// blank). Save and Close raise the application's events, and a listener's
// veto stops them.
#pragma once

#include <QString>

#include <vector>

#include "apps/pres-host/model/model_bases.h"
#include "apps/pres-host/model/model_object.h"
#include "apps/pres-host/model/saved_state.h"
#include "apps/pres-host/model/shapes.h"

namespace presmodel {

class ModelApplication;
class ModelPresentation;
class ModelSlides;

// Slide layouts of the host object model that the model lays out; any other
// gets a title and a text placeholder.
inline constexpr LONG kLayoutTitle = 1;
inline constexpr LONG kLayoutText = 2;
inline constexpr LONG kLayoutTitleOnly = 11;
inline constexpr LONG kLayoutBlank = 12;

class ModelSlide : public ModelObject<hostom::pres::model_bases::SlideBase> {
 public:
  // |saved|: the state of the slide's presentation, which a change clears.
  ModelSlide(ModelSlides* owner, SharedSavedState saved, LONG id, LONG layout);

  ModelShapes* shapes() const { return shapes_.get(); }
  LONG layout() const { return layout_; }
  const QString& name() const { return name_; }
  void Detach() { owner_ = nullptr; }

  STDMETHOD(get_Shapes)(hostom::pres::Shapes** shapes) override;
  STDMETHOD(get_Name)(BSTR* name) override;
  STDMETHOD(put_Name)(BSTR name) override;
  STDMETHOD(get_SlideID)(LONG* id) override;
  STDMETHOD(get_SlideIndex)(LONG* index) override;
  STDMETHOD(get_SlideNumber)(LONG* number) override;
  STDMETHOD(get_Layout)(LONG* layout) override;
  STDMETHOD(put_Layout)(LONG layout) override;
  STDMETHOD(Delete)() override;

 private:
  ~ModelSlide() override;

  ModelSlides* owner_;
  SharedSavedState saved_;
  LONG id_;
  LONG layout_;
  QString name_;
  const ComRef<ModelShapes> shapes_;
};

class ModelSlides : public ModelObject<hostom::pres::model_bases::SlidesBase> {
 public:
  // |saved|: the state of the presentation, which a change clears.
  explicit ModelSlides(SharedSavedState saved) : saved_(std::move(saved)) {}

  int count() const { return static_cast<int>(slides_.size()); }
  ModelSlide* at(int index) const { return slides_[index].get(); }
  // 1-based index of |slide|, 0 when it is not in the presentation.
  int IndexOf(const ModelSlide* slide) const;
  // A new slide at 1-based |index| (the end when index is past it).
  ModelSlide* Insert(int index, LONG layout);
  // Takes |slide| out (it was deleted): a change of the presentation.
  void Remove(ModelSlide* slide);

  STDMETHOD(Item)(VARIANT index, hostom::pres::Slide** slide) override;
  STDMETHOD(FindBySlideID)(LONG id, hostom::pres::Slide** slide) override;
  STDMETHOD(Add)(INT index, LONG layout, hostom::pres::Slide** slide) override;

 private:
  ~ModelSlides() override;

  SharedSavedState saved_;
  std::vector<ComRef<ModelSlide>> slides_;
  LONG next_id_ = 256;
};

class ModelPresentation : public ModelObject<hostom::pres::model_bases::PresentationBase> {
 public:
  // |saved|: whether the presentation is as it was read (an opened one) or
  // has never been saved (a new one).
  ModelPresentation(ModelApplication* application, const QString& full_name, bool saved);

  const QString& name() const { return name_; }
  const QString& full_name() const { return full_name_; }
  ModelSlides* slides() const { return slides_.get(); }
  bool saved() const { return saved_->saved(); }
  bool closed() const { return application_ == nullptr; }
  // Save and Close as the host does them: the before-event may veto.
  // False when vetoed (or the presentation is closed).
  bool SaveAsHost();
  bool CloseAsHost();

  STDMETHOD(get_Slides)(hostom::pres::Slides** slides) override;
  STDMETHOD(get_Name)(BSTR* name) override;
  STDMETHOD(get_FullName)(BSTR* name) override;
  STDMETHOD(get_Path)(BSTR* path) override;
  STDMETHOD(get_ReadOnly)(LONG* read_only) override;
  STDMETHOD(get_Saved)(LONG* saved) override;
  STDMETHOD(put_Saved)(LONG saved) override;
  STDMETHOD(get_Windows)(hostom::pres::DocumentWindows** windows) override;
  STDMETHOD(get_PageSetup)(hostom::pres::PageSetup** page_setup) override;
  STDMETHOD(Save)() override;
  STDMETHOD(SaveAs)(BSTR file_name, LONG format, LONG embed_fonts) override;
  STDMETHOD(Close)() override;

 private:
  ~ModelPresentation() override;

  ModelApplication* application_;  // null once closed
  QString full_name_;
  QString name_;
  SharedSavedState saved_;
  const ComRef<ModelSlides> slides_;
};

}  // namespace presmodel
