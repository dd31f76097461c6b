// VariantChangeType on VARIANTs made from the input: every type tag (those
// this layout holds, by value, as arrays and by reference, and arbitrary
// ones), random values, strings and interfaces, into a separate or the same
// VARIANT, to every type. It checks that
//   - a failed change leaves both VARIANTs byte for byte as they were, and
//     what they hold (text, referred values) too;
//   - a change that succeeds gives the asked type;
//   - every interface ends with the references it started with once the
//     VARIANTs are cleared;
//   - an integer turned into text turns back into the same integer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/com/safearray.h"
#include "tests/support/counting_dispatch.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

constexpr VARTYPE kBaseTypes[] = {VT_EMPTY,   VT_NULL, VT_I2,       VT_I4,      VT_R4,        VT_R8,      VT_CY,
                                  VT_DATE,    VT_BSTR, VT_DISPATCH, VT_ERROR,   VT_BOOL,      VT_VARIANT, VT_UNKNOWN,
                                  VT_DECIMAL, VT_I1,   VT_UI1,      VT_UI2,     VT_UI4,       VT_I8,      VT_UI8,
                                  VT_INT,     VT_UINT, VT_VOID,     VT_HRESULT, VT_SAFEARRAY, VT_RECORD};

std::optional<__int128> IntegerOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I1:
      return static_cast<signed char>(v.cVal);
    case VT_UI1:
      return v.bVal;
    case VT_I2:
      return v.iVal;
    case VT_UI2:
      return v.uiVal;
    case VT_I4:
      return v.lVal;
    case VT_UI4:
      return v.ulVal;
    case VT_I8:
      return v.llVal;
    case VT_UI8:
      return v.ullVal;
    case VT_INT:
      return v.intVal;
    case VT_UINT:
      return v.uintVal;
    default:
      return std::nullopt;
  }
}

// A type tag: one of the base types by value, as an array or by reference,
// or any 16 bits.
VARTYPE PickType(FuzzedDataProvider& input) {
  const VARTYPE base = input.PickValueInArray(kBaseTypes);
  switch (input.ConsumeIntegralInRange(0, 7)) {
    case 0:
      return base | VT_ARRAY;
    case 1:
      return base | VT_BYREF;
    case 2:
      return input.ConsumeIntegral<VARTYPE>();
    default:
      return base;
  }
}

// Frees what a VARIANT holds, unlocking a locked array first.
void ClearFully(VARIANT* v) {
  if ((v->vt & ~VT_TYPEMASK) == VT_ARRAY && v->parray) {
    while (v->parray->cLocks > 0) SafeArrayUnlock(v->parray);
  }
  VariantClear(v);
}

// What the VARIANTs of one change hold or refer to: it owns the values that
// by-reference VARIANTs point at and clears the VARIANTs it filled.
class Values {
 public:
  Values(IUnknown* dispatch_object, IUnknown* unknown_object)
      : dispatch_object_(dispatch_object), unknown_object_(unknown_object) {}
  ~Values() {
    for (VARIANT* v : filled_) ClearFully(v);
    for (SAFEARRAY* array : arrays_) SafeArrayDestroy(array);
    for (BSTR text : texts_) SysFreeString(text);
    for (IUnknown* object : objects_) object->Release();
    for (VARIANT* v : referred_) {
      ClearFully(v);
      delete v;
    }
  }

  // Makes |v| a VARIANT of type |vt| with a valid value drawn from |input|,
  // cleared when the values go. A type this layout cannot hold gets random
  // bytes, which nothing may read.
  void Fill(FuzzedDataProvider& input, VARTYPE vt, VARIANT* v, int depth) {
    VariantInit(v);
    filled_.push_back(v);
    v->vt = vt;
    if ((vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) != 0) {
      v->llVal = input.ConsumeIntegral<LONGLONG>();
      return;
    }
    if (vt & VT_BYREF) {
      v->byref = Referred(input, vt & ~VT_BYREF, depth);
      if (v->byref == nullptr) v->vt = VT_EMPTY;
      return;
    }
    if (vt & VT_ARRAY) {
      v->parray = SafeArrayCreateVector(vt & VT_TYPEMASK, 0, input.ConsumeIntegralInRange(0, 3));
      if (v->parray == nullptr) {
        v->vt = VT_EMPTY;
      } else if (input.ConsumeBool()) {
        SafeArrayLock(v->parray);  // a locked array cannot be freed
      }
      return;
    }
    switch (vt) {
      case VT_BSTR:
        v->bstrVal = input.ConsumeBool() ? nullptr : Text(input);
        break;
      case VT_DISPATCH:
      case VT_UNKNOWN:
        v->punkVal = Object(input);
        if (v->punkVal) v->punkVal->AddRef();
        break;
      default:
        v->llVal = input.ConsumeIntegral<LONGLONG>();
        break;
    }
  }

 private:
  static BSTR Text(FuzzedDataProvider& input) {
    const std::string bytes = input.ConsumeRandomLengthString(64);
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    // Often digits, signs and words, so that texts read as numbers.
    if (input.ConsumeBool()) {
      for (char16_t& c : text) c = u"0123456789-+.eE \t,TrueFals"[c % 27];
    }
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }

  IUnknown* Object(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 2)) {
      case 0:
        return dispatch_object_;
      case 1:
        return unknown_object_;
      default:
        return nullptr;
    }
  }

  // Storage that a VT_BYREF VARIANT of base type |vt| points at; null for
  // a type no reference can have.
  void* Referred(FuzzedDataProvider& input, VARTYPE vt, int depth) {
    auto* slot = new VARIANT;  // its union is wide enough for any value
    referred_.push_back(slot);
    VariantInit(slot);
    if (vt == VT_VARIANT) {
      if (depth > 1) return nullptr;
      Fill(input, PickType(input), slot, depth + 1);
      return slot;
    }
    if (vt & VT_ARRAY) {
      SAFEARRAY* array = SafeArrayCreateVector(vt & VT_TYPEMASK, 0, input.ConsumeIntegralInRange(0, 3));
      if (array == nullptr) return nullptr;
      arrays_.push_back(array);
      slot->parray = array;
      return &slot->parray;
    }
    switch (vt) {
      case VT_BSTR:
        slot->bstrVal = Text(input);
        texts_.push_back(slot->bstrVal);
        return &slot->bstrVal;
      case VT_DISPATCH:
      case VT_UNKNOWN:
        slot->punkVal = Object(input);
        if (slot->punkVal) {
          slot->punkVal->AddRef();
          objects_.push_back(slot->punkVal);
        }
        return &slot->punkVal;
      default:
        slot->llVal = input.ConsumeIntegral<LONGLONG>();
        return &slot->llVal;
    }
  }

  IUnknown* const dispatch_object_;
  IUnknown* const unknown_object_;
  std::vector<VARIANT*> filled_;
  std::vector<SAFEARRAY*> arrays_;
  std::vector<BSTR> texts_;
  std::vector<IUnknown*> objects_;
  std::vector<VARIANT*> referred_;
};

// A VARIANT's bytes and the text it holds, to compare before and after.
struct Snapshot {
  explicit Snapshot(const VARIANT& v) {
    std::memcpy(bytes, &v, sizeof(VARIANT));
    if (v.vt == VT_BSTR && v.bstrVal) text.assign(v.bstrVal, SysStringLen(v.bstrVal));
    if (v.vt == (VT_BYREF | VT_BSTR) && v.pbstrVal && *v.pbstrVal) {
      text.assign(*v.pbstrVal, SysStringLen(*v.pbstrVal));
    }
    // Only these tags were given a pointer (Values::Fill).
    const VARTYPE flags = v.vt & ~VT_TYPEMASK;
    if ((flags == VT_BYREF || flags == (VT_BYREF | VT_ARRAY)) && v.byref) {
      std::memcpy(referred, v.byref, v.vt == (VT_BYREF | VT_VARIANT) ? sizeof(VARIANT) : sizeof(LONGLONG));
    }
  }
  bool operator==(const Snapshot& other) const {
    return std::memcmp(bytes, other.bytes, sizeof(VARIANT)) == 0 && text == other.text &&
           std::memcmp(referred, other.referred, sizeof(VARIANT)) == 0;
  }

  unsigned char bytes[sizeof(VARIANT)];
  std::u16string text;
  unsigned char referred[sizeof(VARIANT)] = {};
};

// When |source| holds an integer (or refers to one), its |text| must read
// back as the same integer of the same type.
void CheckIntegerTextRoundTrip(const VARIANT& source, const VARIANT& text) {
  VARIANT value;
  VariantInit(&value);
  if (FAILED(VariantCopyInd(&value, &source))) return;
  const std::optional<__int128> before = IntegerOf(value);
  if (before) {
    VARIANT back;
    VariantInit(&back);
    Check(SUCCEEDED(VariantChangeType(&back, &text, 0, value.vt)), "an integer's text turns back into its type");
    Check(IntegerOf(back) == before, "an integer's text turns back into the same integer");
    VariantClear(&back);
  }
  VariantClear(&value);
}

void ChangeOnce(FuzzedDataProvider& input) {
  CountingDispatch dispatch_object;
  CountingUnknownOf<IUnknown> unknown_object;
  {
    VARIANT source;
    VARIANT destination;
    Values values(&dispatch_object, &unknown_object);  // clears both when it goes
    values.Fill(input, PickType(input), &source, 0);
    const bool in_place = input.ConsumeBool();
    VARIANT* target = &source;
    if (!in_place) {
      values.Fill(input, PickType(input), &destination, 0);
      target = &destination;
    }
    const auto flags = input.ConsumeIntegral<USHORT>();
    const VARTYPE vt = PickType(input);

    const Snapshot source_before(source);
    const Snapshot target_before(*target);
    const ULONG dispatch_references = dispatch_object.references();
    const ULONG unknown_references = unknown_object.references();

    const HRESULT hr = VariantChangeType(target, &source, flags, vt);
    if (FAILED(hr)) {
      Check(Snapshot(source) == source_before, "a failed change leaves the source as it was");
      Check(Snapshot(*target) == target_before, "a failed change leaves the destination as it was");
      Check(dispatch_object.references() == dispatch_references && unknown_object.references() == unknown_references,
            "a failed change takes no reference and releases none");
    } else {
      Check(target->vt == vt, "a change that succeeds gives the asked type");
      if (!in_place) {
        Check(Snapshot(source) == source_before, "the source of a change stays as it was");
        if (vt == VT_BSTR) CheckIntegerTextRoundTrip(source, *target);
      }
    }
  }
  Check(dispatch_object.references() == 1 && unknown_object.references() == 1,
        "once the VARIANTs are cleared, every interface has the references it started with");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  for (int i = 0; i < 4 && input.remaining_bytes() > 0; ++i) ChangeOnce(input);
  return 0;
}
