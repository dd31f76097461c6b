// Structured values: a variant value, dictionaries and lists, as written by
// CefWriteJSON. Setting a value, dictionary or list into a container stores
// a copy of it; the getters of a container give the value it holds, so
// changes made through them change the container.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/cef_ref_counted.h"
#include "engine/cef_string.h"
#include "engine/cef_types.h"

class CefDictionaryValue;
class CefListValue;

using CefValueType = cef_value_type_t;

class CefValue : public virtual CefBase {
 public:
  // A new value of type VTYPE_NULL.
  static CefRefPtr<CefValue> Create();

  virtual bool IsValid() = 0;
  // True when this value is held by a dictionary or list.
  virtual bool IsOwned() = 0;
  virtual bool IsReadOnly() = 0;
  virtual bool IsSame(CefRefPtr<CefValue> that) = 0;
  // Deep comparison.
  virtual bool IsEqual(CefRefPtr<CefValue> that) = 0;
  // A deep copy.
  virtual CefRefPtr<CefValue> Copy() = 0;

  virtual CefValueType GetType() = 0;
  // The getters give 0, false, empty or null for values of another type.
  virtual bool GetBool() = 0;
  virtual int GetInt() = 0;
  virtual double GetDouble() = 0;
  virtual CefString GetString() = 0;
  virtual CefRefPtr<CefDictionaryValue> GetDictionary() = 0;
  virtual CefRefPtr<CefListValue> GetList() = 0;

  // The setters replace the value and its type; they return true.
  virtual bool SetNull() = 0;
  virtual bool SetBool(bool value) = 0;
  virtual bool SetInt(int value) = 0;
  virtual bool SetDouble(double value) = 0;
  virtual bool SetString(const CefString& value) = 0;
  virtual bool SetDictionary(CefRefPtr<CefDictionaryValue> value) = 0;
  virtual bool SetList(CefRefPtr<CefListValue> value) = 0;
};

// String keys to values. Keys are kept in sorted order.
class CefDictionaryValue : public virtual CefBase {
 public:
  using KeyList = std::vector<CefString>;

  static CefRefPtr<CefDictionaryValue> Create();

  virtual bool IsValid() = 0;
  virtual bool IsOwned() = 0;
  virtual bool IsReadOnly() = 0;
  virtual bool IsSame(CefRefPtr<CefDictionaryValue> that) = 0;
  virtual bool IsEqual(CefRefPtr<CefDictionaryValue> that) = 0;
  // A deep copy; with |exclude_empty_children| empty dictionaries and lists
  // are left out.
  virtual CefRefPtr<CefDictionaryValue> Copy(bool exclude_empty_children) = 0;

  virtual std::size_t GetSize() = 0;
  virtual bool Clear() = 0;
  virtual bool HasKey(const CefString& key) = 0;
  virtual bool GetKeys(KeyList& keys) = 0;
  virtual bool Remove(const CefString& key) = 0;
  // VTYPE_INVALID for a missing key.
  virtual CefValueType GetType(const CefString& key) = 0;
  // The value held under |key| (changes to it change the dictionary), or
  // null.
  virtual CefRefPtr<CefValue> GetValue(const CefString& key) = 0;
  virtual bool GetBool(const CefString& key) = 0;
  virtual int GetInt(const CefString& key) = 0;
  virtual double GetDouble(const CefString& key) = 0;
  virtual CefString GetString(const CefString& key) = 0;
  virtual CefRefPtr<CefDictionaryValue> GetDictionary(const CefString& key) = 0;
  virtual CefRefPtr<CefListValue> GetList(const CefString& key) = 0;

  // The setters add or replace the entry and return true (false for a null
  // value).
  virtual bool SetValue(const CefString& key, CefRefPtr<CefValue> value) = 0;
  virtual bool SetNull(const CefString& key) = 0;
  virtual bool SetBool(const CefString& key, bool value) = 0;
  virtual bool SetInt(const CefString& key, int value) = 0;
  virtual bool SetDouble(const CefString& key, double value) = 0;
  virtual bool SetString(const CefString& key, const CefString& value) = 0;
  virtual bool SetDictionary(const CefString& key, CefRefPtr<CefDictionaryValue> value) = 0;
  virtual bool SetList(const CefString& key, CefRefPtr<CefListValue> value) = 0;
};

// A list of values indexed from 0.
class CefListValue : public virtual CefBase {
 public:
  static CefRefPtr<CefListValue> Create();

  virtual bool IsValid() = 0;
  virtual bool IsOwned() = 0;
  virtual bool IsReadOnly() = 0;
  virtual bool IsSame(CefRefPtr<CefListValue> that) = 0;
  virtual bool IsEqual(CefRefPtr<CefListValue> that) = 0;
  virtual CefRefPtr<CefListValue> Copy() = 0;

  // Grows with null values or shrinks to |size|.
  virtual bool SetSize(std::size_t size) = 0;
  virtual std::size_t GetSize() = 0;
  virtual bool Clear() = 0;
  virtual bool Remove(std::size_t index) = 0;
  virtual CefValueType GetType(std::size_t index) = 0;
  virtual CefRefPtr<CefValue> GetValue(std::size_t index) = 0;
  virtual bool GetBool(std::size_t index) = 0;
  virtual int GetInt(std::size_t index) = 0;
  virtual double GetDouble(std::size_t index) = 0;
  virtual CefString GetString(std::size_t index) = 0;
  virtual CefRefPtr<CefDictionaryValue> GetDictionary(std::size_t index) = 0;
  virtual CefRefPtr<CefListValue> GetList(std::size_t index) = 0;

  // The setters grow the list as needed (with null values) and return true
  // (false for a null value).
  virtual bool SetValue(std::size_t index, CefRefPtr<CefValue> value) = 0;
  virtual bool SetNull(std::size_t index) = 0;
  virtual bool SetBool(std::size_t index, bool value) = 0;
  virtual bool SetInt(std::size_t index, int value) = 0;
  virtual bool SetDouble(std::size_t index, double value) = 0;
  virtual bool SetString(std::size_t index, const CefString& value) = 0;
  virtual bool SetDictionary(std::size_t index, CefRefPtr<CefDictionaryValue> value) = 0;
  virtual bool SetList(std::size_t index, CefRefPtr<CefListValue> value) = 0;
};
