// CefRefPtr: a smart pointer that holds one reference to an object with
// AddRef() and Release() (any class derived from CefBase).
#pragma once

#include <cstddef>
#include <utility>

// Ties the reference count to ownership: taking a raw pointer or copying calls AddRef(),
// destruction calls Release(), and moves hand the held reference over without touching the count.
// Assignments from copies and from null end in the T* overload, while moves between pointer types
// go through release_unchecked(). A null pointer skips both calls.
template <class T>
class CefRefPtr {
 public:
  using element_type = T;

  CefRefPtr() : ptr_(nullptr) {}
  CefRefPtr(std::nullptr_t) : ptr_(nullptr) {}
  CefRefPtr(T* p) : ptr_(p) {
    if (ptr_) ptr_->AddRef();
  }
  CefRefPtr(const CefRefPtr<T>& r) : ptr_(r.ptr_) {
    if (ptr_) ptr_->AddRef();
  }
  template <typename U>
  CefRefPtr(const CefRefPtr<U>& r) : ptr_(r.get()) {
    if (ptr_) ptr_->AddRef();
  }
  CefRefPtr(CefRefPtr<T>&& r) noexcept : ptr_(r.ptr_) { r.ptr_ = nullptr; }
  template <typename U>
  CefRefPtr(CefRefPtr<U>&& r) noexcept : ptr_(r.release_unchecked()) {}

  ~CefRefPtr() {
    if (ptr_) ptr_->Release();
  }

  T* get() const { return ptr_; }
  operator T*() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }

  CefRefPtr<T>& operator=(T* p) {
    // The new object is referenced before the old one is released, so assigning the pointer
    // already held takes a count of 1 to 2 and back instead of destroying the object.
    if (p) p->AddRef();
    T* old = ptr_;
    ptr_ = p;
    if (old) old->Release();
    return *this;
  }
  CefRefPtr<T>& operator=(const CefRefPtr<T>& r) { return *this = r.ptr_; }
  template <typename U>
  CefRefPtr<T>& operator=(const CefRefPtr<U>& r) {
    return *this = r.get();
  }
  CefRefPtr<T>& operator=(CefRefPtr<T>&& r) noexcept {
    if (this != &r) {
      T* old = ptr_;
      ptr_ = r.ptr_;
      r.ptr_ = nullptr;
      if (old) old->Release();
    }
    return *this;
  }
  template <typename U>
  CefRefPtr<T>& operator=(CefRefPtr<U>&& r) noexcept {
    T* old = ptr_;
    ptr_ = r.release_unchecked();
    if (old) old->Release();
    return *this;
  }
  // The cast selects the T* overload; a bare nullptr would pick this one again and recurse without
  // end.
  CefRefPtr<T>& operator=(std::nullptr_t) { return *this = static_cast<T*>(nullptr); }

  // The two references trade places, so neither count changes.
  void swap(T** pp) {
    T* p = ptr_;
    ptr_ = *pp;
    *pp = p;
  }
  void swap(CefRefPtr<T>& r) { swap(&r.ptr_); }

  // Gives up the held reference without releasing it; used by the moving
  // conversions between pointer types.
  T* release_unchecked() {
    T* p = ptr_;
    ptr_ = nullptr;
    return p;
  }

 private:
  T* ptr_;
};
