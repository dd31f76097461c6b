// The engine's structured values: a tree of nodes with value semantics.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/cef_values.h"

namespace engine {

// Declared ahead because the types refer to each other: a ValueImpl can hold a dictionary or a
// list, and both of those hold ValueImpl nodes.
class DictionaryValueImpl;
class ListValueImpl;

// One node of the tree. Its type is whichever alternative Storage holds. Dictionaries and lists
// are held by counted reference, so the tree must stay free of cycles: a container placed beneath
// itself would keep its own count above zero and never be freed.
class ValueImpl : public CefValue {
 public:
  using Storage = std::variant<std::monostate, bool, int, double, CefString, CefRefPtr<DictionaryValueImpl>,
                               CefRefPtr<ListValueImpl>>;

  // Storage starts with std::monostate, so a node made this way holds no value; none of the other
  // alternatives is set.
  ValueImpl() = default;
  explicit ValueImpl(Storage storage) : storage_(std::move(storage)) {}

  // Copying the returned Storage copies only the reference to a dictionary or list. Both nodes
  // would then share one child, and a change through either would show in the other; CopyStorage
  // is for an independent tree.
  const Storage& storage() const { return storage_; }
  void SetOwned(bool owned) { owned_ = owned; }
  // A deep copy of this value's contents.
  Storage CopyStorage() const;
  bool Equals(const ValueImpl& other) const;

  bool IsValid() override { return true; }
  bool IsOwned() override { return owned_; }
  bool IsReadOnly() override { return false; }
  // Compares addresses, not contents: a copy that holds the same number is still another node, and
  // null gives false. IsEqual is the call for contents.
  bool IsSame(CefRefPtr<CefValue> that) override { return that.get() == this; }
  bool IsEqual(CefRefPtr<CefValue> that) override;
  CefRefPtr<CefValue> Copy() override;
  CefValueType GetType() override;
  bool GetBool() override;
  int GetInt() override;
  double GetDouble() override;
  CefString GetString() override;
  CefRefPtr<CefDictionaryValue> GetDictionary() override;
  CefRefPtr<CefListValue> GetList() override;
  bool SetNull() override;
  bool SetBool(bool value) override;
  bool SetInt(int value) override;
  bool SetDouble(double value) override;
  bool SetString(const CefString& value) override;
  bool SetDictionary(CefRefPtr<CefDictionaryValue> value) override;
  bool SetList(CefRefPtr<CefListValue> value) override;

 private:
  Storage storage_;
  bool owned_ = false;
  IMPLEMENT_REFCOUNTING(ValueImpl);
};

class DictionaryValueImpl : public CefDictionaryValue {
 public:
  // Sorted by the UTF-8 form of the key.
  using Entries = std::map<std::string, CefRefPtr<ValueImpl>>;

  // The map itself, not a copy: code that walks it must not add or remove keys on the way, since
  // removing the current entry invalidates its iterator.
  const Entries& entries() const { return entries_; }
  void SetOwned(bool owned) { owned_ = owned; }
  CefRefPtr<DictionaryValueImpl> DeepCopy(bool exclude_empty_children) const;
  bool Equals(const DictionaryValueImpl& other) const;

  bool IsValid() override { return true; }
  bool IsOwned() override { return owned_; }
  bool IsReadOnly() override { return false; }
  bool IsSame(CefRefPtr<CefDictionaryValue> that) override { return that.get() == this; }
  bool IsEqual(CefRefPtr<CefDictionaryValue> that) override;
  CefRefPtr<CefDictionaryValue> Copy(bool exclude_empty_children) override;
  std::size_t GetSize() override { return entries_.size(); }
  bool Clear() override;
  bool HasKey(const CefString& key) override;
  bool GetKeys(KeyList& keys) override;
  bool Remove(const CefString& key) override;
  CefValueType GetType(const CefString& key) override;
  CefRefPtr<CefValue> GetValue(const CefString& key) override;
  bool GetBool(const CefString& key) override;
  int GetInt(const CefString& key) override;
  double GetDouble(const CefString& key) override;
  CefString GetString(const CefString& key) override;
  CefRefPtr<CefDictionaryValue> GetDictionary(const CefString& key) override;
  CefRefPtr<CefListValue> GetList(const CefString& key) override;
  bool SetValue(const CefString& key, CefRefPtr<CefValue> value) override;
  bool SetNull(const CefString& key) override;
  bool SetBool(const CefString& key, bool value) override;
  bool SetInt(const CefString& key, int value) override;
  bool SetDouble(const CefString& key, double value) override;
  bool SetString(const CefString& key, const CefString& value) override;
  bool SetDictionary(const CefString& key, CefRefPtr<CefDictionaryValue> value) override;
  bool SetList(const CefString& key, CefRefPtr<CefListValue> value) override;

 private:
  // The result is borrowed: it holds no reference, so it is good only while the entry stays in the
  // map or someone else holds the node.
  ValueImpl* Find(const CefString& key) const;
  bool Put(const CefString& key, ValueImpl::Storage storage);

  // std::string keys compare byte by byte, so the order is not numeric and not without regard to
  // case: "10" comes before "9", and "Z" before "a".
  Entries entries_;
  bool owned_ = false;
  IMPLEMENT_REFCOUNTING(DictionaryValueImpl);
};

class ListValueImpl : public CefListValue {
 public:
  // A reference to the live vector: anything that resizes the list can invalidate iterators taken
  // from it.
  const std::vector<CefRefPtr<ValueImpl>>& items() const { return items_; }
  void SetOwned(bool owned) { owned_ = owned; }
  CefRefPtr<ListValueImpl> DeepCopy() const;
  bool Equals(const ListValueImpl& other) const;

  bool IsValid() override { return true; }
  bool IsOwned() override { return owned_; }
  bool IsReadOnly() override { return false; }
  bool IsSame(CefRefPtr<CefListValue> that) override { return that.get() == this; }
  bool IsEqual(CefRefPtr<CefListValue> that) override;
  // The temporary from DeepCopy holds the new list until the end of the statement, by which time
  // the returned pointer has taken its own reference.
  CefRefPtr<CefListValue> Copy() override { return DeepCopy().get(); }
  bool SetSize(std::size_t size) override;
  std::size_t GetSize() override { return items_.size(); }
  bool Clear() override;
  bool Remove(std::size_t index) override;
  CefValueType GetType(std::size_t index) override;
  CefRefPtr<CefValue> GetValue(std::size_t index) override;
  bool GetBool(std::size_t index) override;
  int GetInt(std::size_t index) override;
  double GetDouble(std::size_t index) override;
  CefString GetString(std::size_t index) override;
  CefRefPtr<CefDictionaryValue> GetDictionary(std::size_t index) override;
  CefRefPtr<CefListValue> GetList(std::size_t index) override;
  bool SetValue(std::size_t index, CefRefPtr<CefValue> value) override;
  bool SetNull(std::size_t index) override;
  bool SetBool(std::size_t index, bool value) override;
  bool SetInt(std::size_t index, int value) override;
  bool SetDouble(std::size_t index, double value) override;
  bool SetString(std::size_t index, const CefString& value) override;
  bool SetDictionary(std::size_t index, CefRefPtr<CefDictionaryValue> value) override;
  bool SetList(std::size_t index, CefRefPtr<CefListValue> value) override;

 private:
  // Null stands for both an index past the end and an empty slot. With three items, index 2 gives
  // the last one and index 3 gives null; a negative number converted to size_t becomes huge and
  // gives null too. The pointer is borrowed, as with a dictionary's Find.
  ValueImpl* At(std::size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
  bool Put(std::size_t index, ValueImpl::Storage storage);

  std::vector<CefRefPtr<ValueImpl>> items_;
  bool owned_ = false;
  IMPLEMENT_REFCOUNTING(ListValueImpl);
};

}  // namespace engine
