// Object layouts, for native code that makes many script objects with the
// same accessor and the same properties in the same order (the wrappers of
// one class). CefEngineCreateObject gives a new object every property of a
// layout at once: the object is what CefV8Value::CreateObject followed by one
// SetValue per property, in the layout's order, would make, for about the
// cost of copying one V8 object. Per context, the engine builds a model
// object of the layout on first use and copies it for every new object.
//
// A layout is built once and then used for many objects; every addition
// makes it a new layout for the engine (its models are built again).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/cef_string.h"
#include "engine/cef_v8.h"

class CefEngineObjectLayout : public virtual CefBase {
 public:
  enum class Kind {
    kAccessor,  // an accessor property calling the object's accessor
    kValue,     // the same value in every object
    kOwnValue,  // a read-only integer that each object gets at its creation
                // (one per layout)
  };
  struct Property {
    Kind kind;
    CefString name;
    cef_v8_accesscontrol_t settings;
    cef_v8_propertyattribute_t attribute;
    CefRefPtr<CefV8Value> value;  // kValue only
  };

  CefEngineObjectLayout();

  // Append properties; names must differ from one another.
  // As SetValue(name, settings, attribute).
  void AddAccessor(const CefString& name, cef_v8_accesscontrol_t settings, cef_v8_propertyattribute_t attribute);
  // As SetValue(name, value, attribute); an object value must belong to the
  // context that the objects are made in.
  void AddValue(const CefString& name, CefRefPtr<CefV8Value> value, cef_v8_propertyattribute_t attribute);
  // As SetValue(name, the object's own value, READONLY and |attribute|); a
  // layout with a second one makes no objects.
  void AddOwnValue(const CefString& name, cef_v8_propertyattribute_t attribute);

  const std::vector<Property>& properties() const { return properties_; }
  // Differs for every layout and after every addition.
  std::uint64_t serial() const { return serial_; }

 private:
  void Append(Property property);

  std::vector<Property> properties_;
  std::uint64_t serial_;

  IMPLEMENT_REFCOUNTING(CefEngineObjectLayout);
};

// Renderer thread, in a context: a new object with |accessor| and every
// property of |layout|; |own_value| is the value of its kOwnValue property
// (undefined when none is given). Null outside a context, without a layout
// or with a layout of more than one own value.
CefRefPtr<CefV8Value> CefEngineCreateObject(CefRefPtr<CefV8Accessor> accessor,
                                            CefRefPtr<CefEngineObjectLayout> layout,
                                            std::optional<int32> own_value = std::nullopt);

// Renderer thread: the identifier of the browser whose page the current
// context belongs to (that objects made now belong to), without making
// context or browser objects; -1 outside a context of a page.
int CefEngineCurrentBrowserId();
