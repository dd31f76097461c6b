/*
 * Implements CEF's value, dictionary and list interfaces as a tree of reference-counted nodes. A
 * ValueImpl keeps one variant, and the two containers hold ValueImpl objects; their typed getters
 * find one and ask it, so the conversion rules live in ValueImpl alone. Setters deep-copy the
 * values and containers they are given, so a stored tree shares no container with the caller's.
 * Getters hand out the stored object itself, so changes made through it show in the tree. Typed
 * setters of both containers go through Put, which replaces a node instead of changing it. Nothing
 * here takes a lock.
 */
#include "engine/internal/values_impl.h"

namespace engine {
namespace {

// The copy of a dictionary or list that a container stores.
CefRefPtr<DictionaryValueImpl> CopyOf(CefRefPtr<CefDictionaryValue> value) {
  // The downcast relies on the object being a DictionaryValueImpl; passing false keeps empty
  // children.
  return static_cast<DictionaryValueImpl*>(value.get())->DeepCopy(false);
}
CefRefPtr<ListValueImpl> CopyOf(CefRefPtr<CefListValue> value) {
  return static_cast<ListValueImpl*>(value.get())->DeepCopy();
}

CefValueType TypeOf(const ValueImpl::Storage& storage) {
  // The case numbers are the positions of the alternatives in Storage, so reordering the variant
  // means changing this switch too.
  switch (storage.index()) {
    case 0:
      return VTYPE_NULL;
    case 1:
      return VTYPE_BOOL;
    case 2:
      return VTYPE_INT;
    case 3:
      return VTYPE_DOUBLE;
    case 4:
      return VTYPE_STRING;
    case 5:
      return VTYPE_DICTIONARY;
    case 6:
      return VTYPE_LIST;
  }
  // Reached when the variant holds no alternative, which index() reports as variant_npos.
  return VTYPE_INVALID;
}

// A value held by a container; a dictionary or list in it is held too.
CefRefPtr<ValueImpl> NewOwnedValue(ValueImpl::Storage storage) {
  // The flag is set through the pointer in storage, so this must come before the move below. The
  // pointer is dereferenced unchecked; setters refuse null before they get here.
  if (auto* dict = std::get_if<CefRefPtr<DictionaryValueImpl>>(&storage)) (*dict)->SetOwned(true);
  if (auto* list = std::get_if<CefRefPtr<ListValueImpl>>(&storage)) (*list)->SetOwned(true);
  CefRefPtr<ValueImpl> value = new ValueImpl(std::move(storage));
  value->SetOwned(true);
  return value;
}

// Looks one level deep: a dictionary whose sole entry is an empty list is not empty.
bool IsEmptyContainer(const ValueImpl& value) {
  if (auto* dict = std::get_if<CefRefPtr<DictionaryValueImpl>>(&value.storage())) return (*dict)->entries().empty();
  if (auto* list = std::get_if<CefRefPtr<ListValueImpl>>(&value.storage())) return (*list)->items().empty();
  return false;
}

}  // namespace

// ValueImpl

ValueImpl::Storage ValueImpl::CopyStorage() const {
  // Containers are held by pointer, so returning storage_ for them would make two values share one
  // container.
  if (auto* dict = std::get_if<CefRefPtr<DictionaryValueImpl>>(&storage_)) return (*dict)->DeepCopy(false);
  if (auto* list = std::get_if<CefRefPtr<ListValueImpl>>(&storage_)) return (*list)->DeepCopy();
  return storage_;
}

bool ValueImpl::Equals(const ValueImpl& other) const {
  // Types must match before contents count: int 1 and double 1.0 are unequal, although GetDouble
  // reads both as 1. The check also keeps the std::get calls below from throwing.
  if (storage_.index() != other.storage_.index()) return false;
  if (auto* dict = std::get_if<CefRefPtr<DictionaryValueImpl>>(&storage_)) {
    return (*dict)->Equals(*std::get<CefRefPtr<DictionaryValueImpl>>(other.storage_));
  }
  if (auto* list = std::get_if<CefRefPtr<ListValueImpl>>(&storage_)) {
    return (*list)->Equals(*std::get<CefRefPtr<ListValueImpl>>(other.storage_));
  }
  // Only plain values get here; the variant's own comparison would compare containers by address.
  return storage_ == other.storage_;
}

bool ValueImpl::IsEqual(CefRefPtr<CefValue> that) { return that && Equals(*static_cast<ValueImpl*>(that.get())); }

CefRefPtr<CefValue> ValueImpl::Copy() { return new ValueImpl(CopyStorage()); }

CefValueType ValueImpl::GetType() { return TypeOf(storage_); }

bool ValueImpl::GetBool() {
  auto* value = std::get_if<bool>(&storage_);
  return value && *value;
}

int ValueImpl::GetInt() {
  auto* value = std::get_if<int>(&storage_);
  return value ? *value : 0;
}

double ValueImpl::GetDouble() {
  if (auto* value = std::get_if<double>(&storage_)) return *value;
  // An int widens to double, so 3 reads as 3.0. GetInt has no counterpart: a stored 3.5 reads as 0
  // there.
  if (auto* value = std::get_if<int>(&storage_)) return *value;
  return 0;
}

CefString ValueImpl::GetString() {
  auto* value = std::get_if<CefString>(&storage_);
  return value ? *value : CefString();
}

CefRefPtr<CefDictionaryValue> ValueImpl::GetDictionary() {
  // Gives the stored dictionary, not a copy; null for a value of another type.
  auto* value = std::get_if<CefRefPtr<DictionaryValueImpl>>(&storage_);
  return value ? value->get() : nullptr;
}

CefRefPtr<CefListValue> ValueImpl::GetList() {
  auto* value = std::get_if<CefRefPtr<ListValueImpl>>(&storage_);
  return value ? value->get() : nullptr;
}

bool ValueImpl::SetNull() {
  storage_ = std::monostate();
  return true;
}
bool ValueImpl::SetBool(bool value) {
  storage_ = value;
  return true;
}
bool ValueImpl::SetInt(int value) {
  storage_ = value;
  return true;
}
bool ValueImpl::SetDouble(double value) {
  storage_ = value;
  return true;
}
bool ValueImpl::SetString(const CefString& value) {
  storage_ = value;
  return true;
}
bool ValueImpl::SetDictionary(CefRefPtr<CefDictionaryValue> value) {
  if (!value) return false;
  // The copy is complete before the old content is released, so a value may be given its own
  // dictionary.
  storage_ = CopyOf(value);
  return true;
}
bool ValueImpl::SetList(CefRefPtr<CefListValue> value) {
  if (!value) return false;
  storage_ = CopyOf(value);
  return true;
}

// DictionaryValueImpl

CefRefPtr<DictionaryValueImpl> DictionaryValueImpl::DeepCopy(bool exclude_empty_children) const {
  CefRefPtr<DictionaryValueImpl> copy = new DictionaryValueImpl;
  for (const auto& [key, value] : entries_) {
    // The flag acts on this level only, because CopyStorage copies nested dictionaries with false.
    // With true, {a: {}, b: {c: {}}} becomes {b: {c: {}}}.
    if (exclude_empty_children && IsEmptyContainer(*value)) continue;
    copy->entries_[key] = NewOwnedValue(value->CopyStorage());
  }
  return copy;
}

bool DictionaryValueImpl::Equals(const DictionaryValueImpl& other) const {
  if (entries_.size() != other.entries_.size()) return false;
  // The parallel walk counts on both sides iterating equal keys in the same order; the size check
  // above keeps b from running past its end.
  for (auto a = entries_.begin(), b = other.entries_.begin(); a != entries_.end(); ++a, ++b) {
    if (a->first != b->first || !a->second->Equals(*b->second)) return false;
  }
  return true;
}

bool DictionaryValueImpl::IsEqual(CefRefPtr<CefDictionaryValue> that) {
  return that && Equals(*static_cast<DictionaryValueImpl*>(that.get()));
}

CefRefPtr<CefDictionaryValue> DictionaryValueImpl::Copy(bool exclude_empty_children) {
  return DeepCopy(exclude_empty_children).get();
}

bool DictionaryValueImpl::Clear() {
  entries_.clear();
  return true;
}

// The pointer is borrowed: without a reference of its own, it may dangle once the entry is
// replaced or removed.
ValueImpl* DictionaryValueImpl::Find(const CefString& key) const {
  auto found = entries_.find(key.ToString());
  return found == entries_.end() ? nullptr : found->second.get();
}

bool DictionaryValueImpl::Put(const CefString& key, ValueImpl::Storage storage) {
  // A new node takes the key's place. After SetInt("n", 1), GetValue("n") and SetInt("n", 2), the
  // value fetched earlier still reads 1 and is no longer in the dictionary.
  entries_[key.ToString()] = NewOwnedValue(std::move(storage));
  return true;
}

bool DictionaryValueImpl::HasKey(const CefString& key) { return Find(key) != nullptr; }

bool DictionaryValueImpl::GetKeys(KeyList& keys) {
  // Keys are appended; what the caller's list already holds stays.
  for (const auto& entry : entries_) keys.push_back(CefString(entry.first));
  return true;
}

bool DictionaryValueImpl::Remove(const CefString& key) { return entries_.erase(key.ToString()) > 0; }

CefValueType DictionaryValueImpl::GetType(const CefString& key) {
  ValueImpl* value = Find(key);
  // Tells a missing key, VTYPE_INVALID, from a stored null, VTYPE_NULL.
  return value ? value->GetType() : VTYPE_INVALID;
}

CefRefPtr<CefValue> DictionaryValueImpl::GetValue(const CefString& key) { return Find(key); }

bool DictionaryValueImpl::GetBool(const CefString& key) {
  ValueImpl* value = Find(key);
  // A missing key and an entry of another type both read as false; GetType tells them apart.
  return value && value->GetBool();
}
int DictionaryValueImpl::GetInt(const CefString& key) {
  ValueImpl* value = Find(key);
  return value ? value->GetInt() : 0;
}
double DictionaryValueImpl::GetDouble(const CefString& key) {
  ValueImpl* value = Find(key);
  return value ? value->GetDouble() : 0;
}
CefString DictionaryValueImpl::GetString(const CefString& key) {
  ValueImpl* value = Find(key);
  return value ? value->GetString() : CefString();
}
CefRefPtr<CefDictionaryValue> DictionaryValueImpl::GetDictionary(const CefString& key) {
  ValueImpl* value = Find(key);
  return value ? value->GetDictionary() : nullptr;
}
CefRefPtr<CefListValue> DictionaryValueImpl::GetList(const CefString& key) {
  ValueImpl* value = Find(key);
  return value ? value->GetList() : nullptr;
}

bool DictionaryValueImpl::SetValue(const CefString& key, CefRefPtr<CefValue> value) {
  if (!value) return false;
  return Put(key, static_cast<ValueImpl*>(value.get())->CopyStorage());
}
bool DictionaryValueImpl::SetNull(const CefString& key) { return Put(key, std::monostate()); }
bool DictionaryValueImpl::SetBool(const CefString& key, bool value) { return Put(key, value); }
bool DictionaryValueImpl::SetInt(const CefString& key, int value) { return Put(key, value); }
// The argument's type picks the alternative, so a whole number stays a double: after
// SetDouble(key, 2), GetInt(key) gives 0.
bool DictionaryValueImpl::SetDouble(const CefString& key, double value) { return Put(key, value); }
bool DictionaryValueImpl::SetString(const CefString& key, const CefString& value) { return Put(key, value); }
bool DictionaryValueImpl::SetDictionary(const CefString& key, CefRefPtr<CefDictionaryValue> value) {
  if (!value) return false;
  // The copy is made before Put runs, so a dictionary set into itself stores its earlier state and
  // forms no cycle.
  return Put(key, CopyOf(value));
}
bool DictionaryValueImpl::SetList(const CefString& key, CefRefPtr<CefListValue> value) {
  if (!value) return false;
  return Put(key, CopyOf(value));
}

// ListValueImpl

CefRefPtr<ListValueImpl> ListValueImpl::DeepCopy() const {
  CefRefPtr<ListValueImpl> copy = new ListValueImpl;
  for (const auto& item : items_) copy->items_.push_back(NewOwnedValue(item->CopyStorage()));
  return copy;
}

bool ListValueImpl::Equals(const ListValueImpl& other) const {
  if (items_.size() != other.items_.size()) return false;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i]->Equals(*other.items_[i])) return false;
  }
  return true;
}

bool ListValueImpl::IsEqual(CefRefPtr<CefListValue> that) {
  return that && Equals(*static_cast<ListValueImpl*>(that.get()));
}

// Shrinking drops items from the end; growing appends a separate null node for each new place.
bool ListValueImpl::SetSize(std::size_t size) {
  while (items_.size() > size) items_.pop_back();
  while (items_.size() < size) items_.push_back(NewOwnedValue(std::monostate()));
  return true;
}

bool ListValueImpl::Clear() {
  items_.clear();
  return true;
}

bool ListValueImpl::Remove(std::size_t index) {
  // Later items move down by one after the erase, so indexes held by callers shift.
  if (index >= items_.size()) return false;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

bool ListValueImpl::Put(std::size_t index, ValueImpl::Storage storage) {
  // Writing past the end fills the gap with nulls: Put at 3 on a one-item list grows it to 4, then
  // replaces the last.
  if (index >= items_.size()) SetSize(index + 1);
  items_[index] = NewOwnedValue(std::move(storage));
  return true;
}

CefValueType ListValueImpl::GetType(std::size_t index) {
  ValueImpl* value = At(index);
  return value ? value->GetType() : VTYPE_INVALID;
}
CefRefPtr<CefValue> ListValueImpl::GetValue(std::size_t index) { return At(index); }
bool ListValueImpl::GetBool(std::size_t index) {
  ValueImpl* value = At(index);
  return value && value->GetBool();
}
int ListValueImpl::GetInt(std::size_t index) {
  ValueImpl* value = At(index);
  return value ? value->GetInt() : 0;
}
double ListValueImpl::GetDouble(std::size_t index) {
  ValueImpl* value = At(index);
  return value ? value->GetDouble() : 0;
}
CefString ListValueImpl::GetString(std::size_t index) {
  ValueImpl* value = At(index);
  return value ? value->GetString() : CefString();
}
CefRefPtr<CefDictionaryValue> ListValueImpl::GetDictionary(std::size_t index) {
  ValueImpl* value = At(index);
  return value ? value->GetDictionary() : nullptr;
}
CefRefPtr<CefListValue> ListValueImpl::GetList(std::size_t index) {
  ValueImpl* value = At(index);
  return value ? value->GetList() : nullptr;
}

bool ListValueImpl::SetValue(std::size_t index, CefRefPtr<CefValue> value) {
  // Refused before Put, so a null argument does not grow the list.
  if (!value) return false;
  return Put(index, static_cast<ValueImpl*>(value.get())->CopyStorage());
}
bool ListValueImpl::SetNull(std::size_t index) { return Put(index, std::monostate()); }
bool ListValueImpl::SetBool(std::size_t index, bool value) { return Put(index, value); }
bool ListValueImpl::SetInt(std::size_t index, int value) { return Put(index, value); }
bool ListValueImpl::SetDouble(std::size_t index, double value) { return Put(index, value); }
bool ListValueImpl::SetString(std::size_t index, const CefString& value) { return Put(index, value); }
bool ListValueImpl::SetDictionary(std::size_t index, CefRefPtr<CefDictionaryValue> value) {
  if (!value) return false;
  return Put(index, CopyOf(value));
}
bool ListValueImpl::SetList(std::size_t index, CefRefPtr<CefListValue> value) {
  if (!value) return false;
  return Put(index, CopyOf(value));
}

}  // namespace engine

// The static_casts above depend on these factories giving out the Impl classes.
CefRefPtr<CefValue> CefValue::Create() { return new engine::ValueImpl(); }
CefRefPtr<CefDictionaryValue> CefDictionaryValue::Create() { return new engine::DictionaryValueImpl(); }
CefRefPtr<CefListValue> CefListValue::Create() { return new engine::ListValueImpl(); }
