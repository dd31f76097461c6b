/*
 * Implements a reference-counted COM object that answers for IUnknown and IDispatch, although its
 * IDispatch methods all return E_NOTIMPL. Class-level new and delete tie it to one allocator, so
 * the deletion in Release gives the memory back where it came from. It also keeps a ribbon file's
 * path, from which PageFolder cuts the folder.
 */
#include "bridge/js_ribbon.h"

#include <new>

#include "host/vel/fast_alloc.h"

ZJSRibbon* ZJSRibbon::CreateInstance() { return new ZJSRibbon(); }

ZJSRibbon::ZJSRibbon() : client_(new ZCefClient(this)) {}

ZJSRibbon::~ZJSRibbon() = default;

void* ZJSRibbon::operator new(std::size_t bytes) {
  void* memory = _XFastAllocate(bytes);
  // A throwing operator new must not return null, because the constructor would then run on a null
  // address.
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

void ZJSRibbon::operator delete(void* memory, std::size_t bytes) { _XFastDeallocate(memory, bytes); }

STDMETHODIMP ZJSRibbon::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
    // The caller receives a reference of its own and must release it.
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) ZJSRibbon::AddRef() { return ++ref_count_; }

STDMETHODIMP_(ULONG) ZJSRibbon::Release() {
  const ULONG count = --ref_count_;
  if (count == 0) {
    // References taken and dropped while the object is destroyed must not
    // destroy it a second time.
    ref_count_ = 0x7FFFFFFF;
    delete this;
  }
  return count;
}

STDMETHODIMP ZJSRibbon::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }

STDMETHODIMP ZJSRibbon::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

STDMETHODIMP ZJSRibbon::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

STDMETHODIMP ZJSRibbon::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

void ZJSRibbon::SetRibbonFile(const QString& path, int browser_id) {
  ribbon_file_ = path;
  browser_id_ = browser_id;
}

// The final slash is kept, so "C:/a/b.xml" gives "C:/a/". Only forward slashes count; without one
// the result is empty.
QString ZJSRibbon::PageFolder() const {
  const qsizetype slash = ribbon_file_.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : ribbon_file_.left(slash + 1);
}
