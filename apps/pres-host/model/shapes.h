// The shapes of a slide: a collection that adds text boxes, auto shapes and
// the title, and shapes with a name, a position and a text frame.
#pragma once

#include <QString>

#include <vector>

#include "apps/pres-host/model/model_bases.h"
#include "apps/pres-host/model/model_object.h"
#include "apps/pres-host/model/text.h"

namespace presmodel {

class ModelShapes;

// Shape types of the host object model.
inline constexpr LONG kShapeAutoShape = 1;
inline constexpr LONG kShapePlaceholder = 14;
inline constexpr LONG kShapeTextBox = 17;

class ModelShape : public ModelObject<hostom::pres::model_bases::ShapeBase> {
 public:
  // |saved|: the state of the shape's presentation, which a change clears.
  ModelShape(ModelShapes* owner, SharedSavedState saved, LONG id, LONG type, const QString& name, float left, float top,
             float width, float height);

  const QString& name() const { return name_; }
  LONG type() const { return type_; }
  QString text() const { return frame_->text(); }
  void set_text(const QString& text) { frame_->set_text(text); }
  bool is_title() const { return is_title_; }
  void set_is_title(bool is_title) { is_title_ = is_title; }
  // The collection forgets the shape (deleted, or the collection is gone).
  void Detach() { owner_ = nullptr; }

  STDMETHOD(get_Name)(BSTR* name) override;
  STDMETHOD(put_Name)(BSTR name) override;
  STDMETHOD(get_Id)(LONG* id) override;
  STDMETHOD(get_Type)(LONG* type) override;
  STDMETHOD(get_Left)(float* value) override;
  STDMETHOD(put_Left)(float value) override;
  STDMETHOD(get_Top)(float* value) override;
  STDMETHOD(put_Top)(float value) override;
  STDMETHOD(get_Width)(float* value) override;
  STDMETHOD(put_Width)(float value) override;
  STDMETHOD(get_Height)(float* value) override;
  STDMETHOD(put_Height)(float value) override;
  STDMETHOD(get_HasTextFrame)(LONG* has_frame) override;
  STDMETHOD(get_TextFrame)(hostom::pres::TextFrame** frame) override;
  STDMETHOD(Delete)() override;

 private:
  ~ModelShape() override;

  ModelShapes* owner_;
  SharedSavedState saved_;
  LONG id_;
  LONG type_;
  QString name_;
  float left_, top_, width_, height_;
  bool is_title_ = false;
  const ComRef<ModelTextFrame> frame_;
};

class ModelShapes : public ModelObject<hostom::pres::model_bases::ShapesBase> {
 public:
  // |saved|: the state of the slide's presentation, which a change clears.
  explicit ModelShapes(SharedSavedState saved) : saved_(std::move(saved)) {}

  int count() const { return static_cast<int>(shapes_.size()); }
  ModelShape* at(int index) const { return shapes_[index].get(); }
  // Adds a shape of |type| named "<kind> <n>", n counting every shape the
  // slide ever had.
  ModelShape* Add(LONG type, const QString& kind, float left, float top, float width, float height);
  void Remove(ModelShape* shape);

  STDMETHOD(get_Count)(LONG* count) override;
  STDMETHOD(Item)(VARIANT index, hostom::pres::Shape** shape) override;
  STDMETHOD(AddTextbox)
  (LONG orientation, float left, float top, float width, float height, hostom::pres::Shape** shape) override;
  STDMETHOD(AddShape)
  (LONG type, float left, float top, float width, float height, hostom::pres::Shape** shape) override;
  STDMETHOD(get_HasTitle)(LONG* has_title) override;
  STDMETHOD(AddTitle)(hostom::pres::Shape** shape) override;
  STDMETHOD(get_Title)(hostom::pres::Shape** shape) override;

 private:
  ~ModelShapes() override;
  ModelShape* Title() const;
  // Adds a shape that a script asked for: a change of the slide.
  HRESULT AddForScript(LONG type, const QString& kind, float left, float top, float width, float height,
                       hostom::pres::Shape** shape);

  SharedSavedState saved_;
  std::vector<ComRef<ModelShape>> shapes_;
  LONG next_id_ = 1;
};

}  // namespace presmodel
