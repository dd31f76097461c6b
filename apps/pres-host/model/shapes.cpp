/*
 * Keeps the shapes of one slide and answers the scripts' calls on them. The collection holds
 * references to its shapes, and each shape points back with a plain pointer that it uses only to
 * delete itself, so a shape must be detached before the collection lets go of it. Script calls
 * that change something clear the shared saved state, while Add leaves that to its callers.
 * Booleans go out as -1 and 0.
 */
#include "apps/pres-host/model/shapes.h"

#include <algorithm>

#include "apps/pres-host/model/collection_index.h"
#include "platform/com/bstr_qstring.h"

namespace presmodel {

// saved_ copies the pointer before frame_ moves it away. Members are initialised in the order the
// class declares them, so saved_ must stay declared ahead of frame_, or it would copy an empty
// pointer.
ModelShape::ModelShape(ModelShapes* owner, SharedSavedState saved, LONG id, LONG type, const QString& name, float left,
                       float top, float width, float height)
    : owner_(owner),
      saved_(saved),
      id_(id),
      type_(type),
      name_(name),
      left_(left),
      top_(top),
      width_(width),
      height_(height),
      frame_(ComRef<ModelTextFrame>::Adopt(new ModelTextFrame(std::move(saved)))) {}

ModelShape::~ModelShape() = default;

STDMETHODIMP ModelShape::get_Name(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = BstrFromQString(name_);
  return S_OK;
}

STDMETHODIMP ModelShape::put_Name(BSTR name) {
  name_ = QStringFromBstr(name);
  saved_->Changed();
  return S_OK;
}

STDMETHODIMP ModelShape::get_Id(LONG* id) {
  if (id == nullptr) return E_POINTER;
  *id = id_;
  return S_OK;
}

STDMETHODIMP ModelShape::get_Type(LONG* type) {
  if (type == nullptr) return E_POINTER;
  *type = type_;
  return S_OK;
}

// Any value is taken as it is, and a write clears the saved state even when the value stays the
// same.
#define PRESMODEL_FLOAT_PROPERTY(Name, field)         \
  STDMETHODIMP ModelShape::get_##Name(float* value) { \
    if (value == nullptr) return E_POINTER;           \
    *value = field;                                   \
    return S_OK;                                      \
  }                                                   \
  STDMETHODIMP ModelShape::put_##Name(float value) {  \
    field = value;                                    \
    saved_->Changed();                                \
    return S_OK;                                      \
  }
PRESMODEL_FLOAT_PROPERTY(Left, left_)
PRESMODEL_FLOAT_PROPERTY(Top, top_)
PRESMODEL_FLOAT_PROPERTY(Width, width_)
PRESMODEL_FLOAT_PROPERTY(Height, height_)
#undef PRESMODEL_FLOAT_PROPERTY

STDMETHODIMP ModelShape::get_HasTextFrame(LONG* has_frame) {
  if (has_frame == nullptr) return E_POINTER;
  *has_frame = -1;
  return S_OK;
}

STDMETHODIMP ModelShape::get_TextFrame(hostom::pres::TextFrame** frame) { return HandOut(frame_, frame); }

// Remove detaches the shape, so a second Delete through a reference the script still holds finds
// no owner and fails.
STDMETHODIMP ModelShape::Delete() {
  if (owner_ == nullptr) return E_FAIL;
  owner_->Remove(this);
  return S_OK;
}

// A script may hold a shape longer than the collection lives; without this its owner_ would
// dangle.
ModelShapes::~ModelShapes() {
  for (const ComRef<ModelShape>& shape : shapes_) shape->Detach();
}

// One counter serves all kinds and no id is reused: a text box and then a shape become "TextBox 1"
// and "Shape 2", and once the latter is deleted the next shape is "Shape 3". The returned pointer
// is borrowed from the collection.
ModelShape* ModelShapes::Add(LONG type, const QString& kind, float left, float top, float width, float height) {
  const LONG id = next_id_++;
  auto* shape =
      new ModelShape(this, saved_, id, type, QStringLiteral("%1 %2").arg(kind).arg(id), left, top, width, height);
  shapes_.push_back(ComRef<ModelShape>::Adopt(shape));
  return shape;
}

void ModelShapes::Remove(ModelShape* shape) {
  auto found = std::find(shapes_.begin(), shapes_.end(), shape);
  if (found == shapes_.end()) return;
  // Detach has to come before erase, which drops the collection's reference and may destroy the
  // shape.
  shape->Detach();
  shapes_.erase(found);
  saved_->Changed();
}

// Goes by the flag, not the name or type, so a renamed title still counts; once it is deleted,
// AddTitle works again.
ModelShape* ModelShapes::Title() const {
  for (const ComRef<ModelShape>& shape : shapes_) {
    if (shape->is_title()) return shape.get();
  }
  return nullptr;
}

STDMETHODIMP ModelShapes::get_Count(LONG* count) {
  if (count == nullptr) return E_POINTER;
  *count = static_cast<LONG>(shapes_.size());
  return S_OK;
}

STDMETHODIMP ModelShapes::Item(VARIANT index, hostom::pres::Shape** shape) {
  if (shape == nullptr) return E_POINTER;
  *shape = nullptr;
  const CollectionIndex wanted = ReadCollectionIndex(index);
  for (int i = 0; i < count(); ++i) {
    // Numbers count from 1, so 2 picks shapes_[1]. Names are compared only when the index holds no
    // number, and among equal names the earliest shape wins.
    if ((wanted.number && *wanted.number == i + 1) || (!wanted.number && shapes_[i]->name() == wanted.name)) {
      return HandOut(shapes_[i], shape);
    }
  }
  return DISP_E_BADINDEX;
}

HRESULT ModelShapes::AddForScript(LONG type, const QString& kind, float left, float top, float width, float height,
                                  hostom::pres::Shape** shape) {
  // Tested before Add, so a call without an out pointer neither adds a shape nor clears the saved
  // state.
  if (shape == nullptr) return E_POINTER;
  saved_->Changed();
  return HandOut(Add(type, kind, left, top, width, height), shape);
}

STDMETHODIMP ModelShapes::AddTextbox(LONG, float left, float top, float width, float height,
                                     hostom::pres::Shape** shape) {
  return AddForScript(kShapeTextBox, QStringLiteral("TextBox"), left, top, width, height, shape);
}

STDMETHODIMP ModelShapes::AddShape(LONG, float left, float top, float width, float height,
                                   hostom::pres::Shape** shape) {
  return AddForScript(kShapeAutoShape, QStringLiteral("Shape"), left, top, width, height, shape);
}

STDMETHODIMP ModelShapes::get_HasTitle(LONG* has_title) {
  if (has_title == nullptr) return E_POINTER;
  *has_title = Title() ? -1 : 0;
  return S_OK;
}

// A slide has one title; asking for a second one fails, as on the host.
STDMETHODIMP ModelShapes::AddTitle(hostom::pres::Shape** shape) {
  if (shape == nullptr) return E_POINTER;
  *shape = nullptr;
  if (Title()) return E_FAIL;
  ModelShape* title = Add(kShapePlaceholder, QStringLiteral("Title"), 36, 20, 648, 90);
  title->set_is_title(true);
  saved_->Changed();
  return HandOut(title, shape);
}

STDMETHODIMP ModelShapes::get_Title(hostom::pres::Shape** shape) {
  if (shape == nullptr) return E_POINTER;
  *shape = nullptr;
  ModelShape* title = Title();
  return title ? HandOut(title, shape) : E_FAIL;
}

}  // namespace presmodel
