// Object layouts, for native code that makes many script objects with the
// same accessor and the same properties in the same order (the wrappers of
// one class). CefEngineCreateObject gives a new object every property of a
// layout at once: the object is what CefV8Value::CreateObject followed by one
// SetValue per property, in the layout's order, would make, for about the
// cost of making one object from a V8 object template. Per context, the
// engine makes such a template of the layout on first use.
//
// A layout is built once and then used for many objects; every addition
// makes it a new layout for the engine (its templates are made again). It
// holds no script object: nothing of a page's context lives on in it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/cef_string.h"
#include "engine/cef_v8.h"

namespace engine {
class CompiledLayout;
}  // namespace engine

class CefEngineObjectLayout : public virtual CefBase {
 public:
  enum class Kind {
    kAccessor,  // an accessor property calling the object's accessor
    kMethod,    // a function whose calls go to a handler: one per context,
                // which every object made there shares
    kOwnValue,  // a read-only integer that each object gets at its creation
                // (one per layout)
  };
  struct Property {
    Kind kind;
    CefString name;
    cef_v8_accesscontrol_t settings;
    cef_v8_propertyattribute_t attribute;
    CefRefPtr<CefV8Handler> handler;  // kMethod only
  };

  CefEngineObjectLayout();
  ~CefEngineObjectLayout() override;

  // Append properties; names must differ from one another.
  // As SetValue(name, settings, attribute).
  void AddAccessor(const CefString& name, cef_v8_accesscontrol_t settings, cef_v8_propertyattribute_t attribute);
  // As SetValue(name, a function that CefV8Value::CreateFunction(name,
  // handler) made, attribute); the function is made once per context.
  void AddMethod(const CefString& name, CefRefPtr<CefV8Handler> handler, cef_v8_propertyattribute_t attribute);
  // As SetValue(name, the object's own value, READONLY and |attribute|); a
  // layout with a second one makes no objects.
  void AddOwnValue(const CefString& name, cef_v8_propertyattribute_t attribute);

  const std::vector<Property>& properties() const { return properties_; }
  // Differs for every layout and after every addition.
  std::uint64_t serial() const { return serial_; }

 private:
  friend class engine::CompiledLayout;
  void Append(Property property);

  // The engine's form of the layout in the context it was last used in.
  std::uint32_t compiled_for_document_ = 0;
  CefRefPtr<engine::CompiledLayout> compiled_;

  std::vector<Property> properties_;
  std::uint64_t serial_;

  IMPLEMENT_REFCOUNTING(CefEngineObjectLayout);
};

// Renderer thread, in a context: a new object with |accessor| and every
// property of |layout|; |own_value| is the value of its kOwnValue property
// (undefined when none is given). Null outside a context, without a layout
// or with a layout of more than one own value.
CefRefPtr<CefV8Value> CefEngineCreateObject(CefRefPtr<CefV8Accessor> accessor, CefRefPtr<CefEngineObjectLayout> layout,
                                            std::optional<int32> own_value = std::nullopt);

// Renderer thread: the identifier of the browser whose page the current
// context belongs to (that objects made now belong to), without making
// context or browser objects; -1 outside a context of a page.
int CefEngineCurrentBrowserId();
