/*
 * Implements OLE safe arrays: creation, copying, element access, locking and destruction. A
 * descriptor is allocated behind a small hidden prefix that records the element type, and the data
 * sits in a separate zeroed block. The element type decides how each element is copied and freed,
 * so strings, interfaces and variants are owned by the array while other types are plain bytes.
 * Bounds are stored last dimension first, and code that takes a dimension number or an index list
 * reverses them. A lock count on the descriptor blocks destruction until every lock is undone.
 */
#include "platform/com/safearray.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/com/unknown.h"
#include "platform/com/variant_types.h"

namespace {

// Every descriptor is allocated with this many bytes before it; the element
// type sits in the last four of them (FADF_HAVEVARTYPE).
constexpr std::size_t kPrefixBytes = 16;
constexpr ULONG kMaxLocks = 0xFFFF;

// A result of 0 means the type cannot be an array element; SafeArrayCreate refuses it. VARIANT is
// handled apart from the scalar types.
ULONG ElementSize(VARTYPE vt) {
  if (vt == VT_VARIANT) return sizeof(VARIANT);
  return static_cast<ULONG>(com_variant_types::ScalarSize(vt));
}

USHORT OwnershipFeature(VARTYPE vt) {
  switch (vt) {
    case VT_BSTR:
      return FADF_BSTR;
    case VT_DISPATCH:
      return FADF_DISPATCH;
    case VT_UNKNOWN:
      return FADF_UNKNOWN;
    case VT_VARIANT:
      return FADF_VARIANT;
    default:
      return 0;
  }
}

// Valid only for descriptors made by AllocateDescriptor; a descriptor allocated any other way has
// no prefix in front of it.
unsigned char* BlockOf(SAFEARRAY* psa) { return reinterpret_cast<unsigned char*>(psa) - kPrefixBytes; }

// The type is widened to a DWORD and written to bytes 12 to 15 of the block, directly before the
// descriptor.
void StoreVartype(SAFEARRAY* psa, VARTYPE vt) {
  const DWORD value = vt;
  std::memcpy(BlockOf(psa) + kPrefixBytes - sizeof(DWORD), &value, sizeof(DWORD));
}

VARTYPE LoadVartype(SAFEARRAY* psa) {
  DWORD value = 0;
  std::memcpy(&value, BlockOf(psa) + kPrefixBytes - sizeof(DWORD), sizeof(DWORD));
  return static_cast<VARTYPE>(value);
}

// Element type from the features; VT_EMPTY when the array does not say.
VARTYPE ElementType(SAFEARRAY* psa) {
  // The stored type comes first because it is exact; the ownership flags can name only the four
  // owning types.
  if (psa->fFeatures & FADF_HAVEVARTYPE) return LoadVartype(psa);
  if (psa->fFeatures & FADF_BSTR) return VT_BSTR;
  if (psa->fFeatures & FADF_DISPATCH) return VT_DISPATCH;
  if (psa->fFeatures & FADF_UNKNOWN) return VT_UNKNOWN;
  if (psa->fFeatures & FADF_VARIANT) return VT_VARIANT;
  return VT_EMPTY;
}

// Number of elements over all dimensions; false when it overflows.
bool CountElements(const SAFEARRAYBOUND* bounds, UINT cDims, std::size_t* count) {
  // Starting from 1 makes this a plain product: bounds of 3 and 2 elements give 6, and a dimension
  // with no elements makes the total 0.
  std::size_t total = 1;
  for (UINT i = 0; i < cDims; ++i) {
    if (__builtin_mul_overflow(total, static_cast<std::size_t>(bounds[i].cElements), &total)) {
      return false;
    }
  }
  *count = total;
  return true;
}

std::size_t ElementCount(SAFEARRAY* psa) {
  std::size_t count = 0;
  CountElements(psa->rgsabound, psa->cDims, &count);  // checked when created
  return count;
}

// A descriptor of cDims dimensions without data.
SAFEARRAY* AllocateDescriptor(UINT cDims) {
  // SAFEARRAY already contains one bound, so only cDims - 1 more are added. cDims must be at least
  // 1, or the subtraction would wrap around.
  const std::size_t size = kPrefixBytes + sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND);
  // Zeroed memory gives the new descriptor a null data pointer and no locks, which the cleanup
  // paths and SafeArrayDestroy rely on.
  auto* block = static_cast<unsigned char*>(std::calloc(1, size));
  if (block == nullptr) return nullptr;
  auto* psa = reinterpret_cast<SAFEARRAY*>(block + kPrefixBytes);
  psa->cDims = static_cast<USHORT>(cDims);
  return psa;
}

void FreeDescriptor(SAFEARRAY* psa) { std::free(BlockOf(psa)); }

// The index is the flat position that ElementIndex computes, not an index within one dimension.
unsigned char* ElementAt(SAFEARRAY* psa, std::size_t index) {
  return static_cast<unsigned char*>(psa->pvData) + index * psa->cbElements;
}

// Releases what the element owns and zeroes it.
void FreeElement(VARTYPE vt, void* element) {
  switch (vt) {
    case VT_BSTR:
      SysFreeString(*static_cast<BSTR*>(element));
      *static_cast<BSTR*>(element) = nullptr;
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      // One path serves both interface types, since IDispatch derives from IUnknown and Release is
      // all that is needed.
      if (auto* unknown = *static_cast<IUnknown**>(element)) unknown->Release();
      *static_cast<IUnknown**>(element) = nullptr;
      break;
    case VT_VARIANT:
      VariantClear(static_cast<VARIANT*>(element));
      break;
    default:
      break;
  }
}

void FreeAllElements(SAFEARRAY* psa) {
  // An array without elements has no data block, so there is nothing to walk.
  if (psa->pvData == nullptr) return;
  const VARTYPE vt = ElementType(psa);
  const std::size_t count = ElementCount(psa);
  for (std::size_t i = 0; i < count; ++i) FreeElement(vt, ElementAt(psa, i));
}

// Copies one element into zeroed storage, taking ownership of copies.
HRESULT CopyElement(VARTYPE vt, const void* source, void* target, ULONG size) {
  switch (vt) {
    case VT_BSTR: {
      const BSTR text = *static_cast<const BSTR*>(source);
      // The target is left as it is, so it must already hold null.
      if (text == nullptr) return S_OK;
      // Copying by byte length keeps embedded null characters and odd byte counts, which a copy up
      // to the terminator would lose.
      BSTR copy = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(text), SysStringByteLen(text));
      if (copy == nullptr) return E_OUTOFMEMORY;
      *static_cast<BSTR*>(target) = copy;
      return S_OK;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      IUnknown* unknown = *static_cast<IUnknown* const*>(source);
      if (unknown != nullptr) unknown->AddRef();
      *static_cast<IUnknown**>(target) = unknown;
      return S_OK;
    }
    case VT_VARIANT:
      // VariantCopy clears its target first, so the target must be a valid VARIANT; zeroed storage
      // counts as VT_EMPTY.
      return VariantCopy(static_cast<VARIANT*>(target), static_cast<const VARIANT*>(source));
    default:
      std::memcpy(target, source, size);
      return S_OK;
  }
}

// Offset of the element that rgIndices names (first dimension first).
HRESULT ElementIndex(SAFEARRAY* psa, const LONG* rgIndices, std::size_t* index) {
  std::size_t offset = 0;
  std::size_t stride = 1;
  // The first dimension varies fastest. With 3 elements from 0 and 2 elements from 1, the indices
  // {2, 2} give positions 2 and 1, so the offset is 2 + 1 * 3 = 5, the last of 6 elements.
  for (UINT d = 0; d < psa->cDims; ++d) {
    const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - 1 - d];
    // Subtracted in 64 bits, because an index and a lower bound of opposite signs can differ by
    // more than a LONG holds.
    const std::int64_t position = static_cast<std::int64_t>(rgIndices[d]) - bound.lLbound;
    if (position < 0 || position >= static_cast<std::int64_t>(bound.cElements)) {
      return DISP_E_BADINDEX;
    }
    offset += static_cast<std::size_t>(position) * stride;
    stride *= bound.cElements;
  }
  *index = offset;
  return S_OK;
}

}  // namespace

// Returns null for every kind of failure, whether the arguments are unusable or memory runs out.
// The caller gives the bounds first dimension first.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound) {
  const ULONG elementSize = ElementSize(vt);
  if (elementSize == 0 || cDims == 0 || cDims > std::numeric_limits<USHORT>::max() || rgsabound == nullptr) {
    return nullptr;
  }
  std::size_t count = 0;
  std::size_t bytes = 0;
  if (!CountElements(rgsabound, cDims, &count) ||
      __builtin_mul_overflow(count, static_cast<std::size_t>(elementSize), &bytes)) {
    return nullptr;
  }
  // For example, a lower bound of 0 allows 0x80000000 elements, whose last index is 0x7FFFFFFF;
  // one element more is refused.
  for (UINT i = 0; i < cDims; ++i) {
    // The upper bound must be a LONG as well.
    if (static_cast<std::int64_t>(rgsabound[i].lLbound) + rgsabound[i].cElements - 1 >
        std::numeric_limits<LONG>::max()) {
      return nullptr;
    }
  }
  SAFEARRAY* psa = AllocateDescriptor(cDims);
  if (psa == nullptr) return nullptr;
  psa->fFeatures = FADF_HAVEVARTYPE | OwnershipFeature(vt);
  psa->cbElements = elementSize;
  StoreVartype(psa, vt);
  // Stored in reverse, so the first dimension ends up in the last slot.
  for (UINT i = 0; i < cDims; ++i) psa->rgsabound[cDims - 1 - i] = rgsabound[i];
  if (count > 0) {
    // Zeroed data makes every element a valid empty value at once: a null string, a null interface
    // or a VT_EMPTY variant. Destroying a new array is therefore harmless before anything is
    // stored.
    psa->pvData = std::calloc(count, elementSize);
    if (psa->pvData == nullptr) {
      FreeDescriptor(psa);
      return nullptr;
    }
  }
  return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
  SAFEARRAYBOUND bound{cElements, lLbound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (psa == nullptr) return S_OK;
  // A locked array is left untouched, since a holder may still be using its data pointer.
  if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  // The elements go first, because finding and releasing them needs the data block as well as the
  // type and bounds in the descriptor.
  FreeAllElements(psa);
  std::free(psa->pvData);
  FreeDescriptor(psa);
  return S_OK;
}

// Makes a deep copy: strings are duplicated, interfaces gain a reference and variants go through
// VariantCopy. A null source succeeds with a null result. The lock count is not carried over, so
// the copy starts unlocked.
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
  if (ppsaOut == nullptr) return E_INVALIDARG;
  *ppsaOut = nullptr;
  if (psa == nullptr) return S_OK;
  SAFEARRAY* copy = AllocateDescriptor(psa->cDims);
  if (copy == nullptr) return E_OUTOFMEMORY;
  copy->fFeatures = psa->fFeatures;
  copy->cbElements = psa->cbElements;
  StoreVartype(copy, LoadVartype(psa));
  // Both descriptors use the stored order, so nothing is reversed here.
  for (UINT i = 0; i < psa->cDims; ++i) copy->rgsabound[i] = psa->rgsabound[i];
  const std::size_t count = ElementCount(psa);
  if (count > 0 && psa->pvData != nullptr) {
    copy->pvData = std::calloc(count, psa->cbElements);
    if (copy->pvData == nullptr) {
      FreeDescriptor(copy);
      return E_OUTOFMEMORY;
    }
    const VARTYPE vt = ElementType(psa);
    for (std::size_t i = 0; i < count; ++i) {
      const HRESULT hr = CopyElement(vt, ElementAt(psa, i), ElementAt(copy, i), psa->cbElements);
      if (FAILED(hr)) {
        SafeArrayDestroy(copy);  // elements not yet copied are still zero
        return hr;
      }
    }
  }
  *ppsaOut = copy;
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa == nullptr ? 0 : psa->cDims; }

UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa == nullptr ? 0 : psa->cbElements; }

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
  if (psa == nullptr || pvt == nullptr) return E_INVALIDARG;
  const VARTYPE vt = ElementType(psa);
  // VT_EMPTY here means that neither the stored type nor an ownership flag names the elements.
  if (vt == VT_EMPTY) return E_INVALIDARG;
  *pvt = vt;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
  if (psa == nullptr || plLbound == nullptr) return E_INVALIDARG;
  // Dimensions are numbered from 1. In an array of three, nDim 1 reads slot 2 and nDim 3 reads
  // slot 0.
  if (nDim == 0 || nDim > psa->cDims) return DISP_E_BADINDEX;
  *plLbound = psa->rgsabound[psa->cDims - nDim].lLbound;
  return S_OK;
}

// The upper bound is inclusive: a lower bound of 1 with 5 elements gives 5. A dimension without
// elements reports one less than its lower bound.
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
  if (psa == nullptr || plUbound == nullptr) return E_INVALIDARG;
  if (nDim == 0 || nDim > psa->cDims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - nDim];
  *plUbound = static_cast<LONG>(static_cast<std::int64_t>(bound.lLbound) + bound.cElements - 1);
  return S_OK;
}

// The caller receives its own copy and must free the string, release the interface or clear the
// variant.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (psa == nullptr || rgIndices == nullptr || pv == nullptr) return E_INVALIDARG;
  std::size_t index = 0;
  if (const HRESULT hr = ElementIndex(psa, rgIndices, &index); FAILED(hr)) return hr;
  const VARTYPE vt = ElementType(psa);
  // The caller's storage may be uninitialised. VariantCopy would try to clear whatever it found
  // there, and CopyElement writes nothing for a null string.
  if (vt == VT_VARIANT) VariantInit(static_cast<VARIANT*>(pv));
  if (vt == VT_BSTR) *static_cast<BSTR*>(pv) = nullptr;
  SafeArrayLock(psa);
  const HRESULT hr = CopyElement(vt, ElementAt(psa, index), pv, psa->cbElements);
  SafeArrayUnlock(psa);
  return hr;
}

// What pv means depends on the type: for strings and interfaces it is the BSTR or interface
// pointer itself, otherwise it points to the value. SafeArrayGetElement differs, as its pv always
// points to the receiving storage.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (psa == nullptr || rgIndices == nullptr) return E_INVALIDARG;
  const VARTYPE vt = ElementType(psa);
  // A null value is a null string or a null interface; other types need one.
  if (pv == nullptr && vt != VT_BSTR && vt != VT_DISPATCH && vt != VT_UNKNOWN) return E_INVALIDARG;
  std::size_t index = 0;
  if (const HRESULT hr = ElementIndex(psa, rgIndices, &index); FAILED(hr)) return hr;
  void* element = ElementAt(psa, index);
  switch (vt) {
    case VT_BSTR: {
      const auto text = static_cast<BSTR>(pv);
      BSTR copy = nullptr;
      if (text != nullptr) {
        // The copy is made before the old string is freed, so running out of memory leaves the
        // element unchanged, and storing an element's own string back works.
        copy = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(text), SysStringByteLen(text));
        if (copy == nullptr) return E_OUTOFMEMORY;
      }
      SysFreeString(*static_cast<BSTR*>(element));
      *static_cast<BSTR*>(element) = copy;
      return S_OK;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      auto* unknown = static_cast<IUnknown*>(pv);
      // The new reference is taken before the old one is released; if both are the same object,
      // releasing first could destroy it.
      if (unknown != nullptr) unknown->AddRef();
      FreeElement(vt, element);
      *static_cast<IUnknown**>(element) = unknown;
      return S_OK;
    }
    case VT_VARIANT:
      return VariantCopy(static_cast<VARIANT*>(element), static_cast<const VARIANT*>(pv));
    default:
      std::memcpy(element, pv, psa->cbElements);
      return S_OK;
  }
}

// Locks are counted, so each successful call needs its own SafeArrayUnlock.
HRESULT SafeArrayLock(SAFEARRAY* psa) {
  if (psa == nullptr) return E_INVALIDARG;
  if (psa->cLocks >= kMaxLocks) return E_UNEXPECTED;
  ++psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
  if (psa == nullptr) return E_INVALIDARG;
  // An unlock without a matching lock is refused, which keeps the count from wrapping below zero.
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}

// On success the array stays locked until SafeArrayUnaccessData, and SafeArrayDestroy refuses it
// meanwhile. The pointer is null for an array without elements.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
  if (psa == nullptr || ppvData == nullptr) return E_INVALIDARG;
  if (const HRESULT hr = SafeArrayLock(psa); FAILED(hr)) return hr;
  *ppvData = psa->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }
