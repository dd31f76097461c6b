// Private interfaces of the presentation application through which the
// bridge hands whole documents to the host and takes them back: opening a
// presentation from a shared-memory block, giving the opened document its
// file name, and saving a presentation into a new block. No wrapper exposes
// them; the bridge reaches each by QueryInterface.
//
// Each operation stands at the host's vtable position (IUnknown's three
// operations count as 0 to 2); the positions before it are reserved and
// answer E_NOTIMPL, so an implementation writes only the operations it has.
#pragma once

#include "platform/com/com.h"

#define HOST_RESERVED_SLOT(n) \
  virtual HRESULT STDMETHODCALLTYPE ReservedSlot##n() { return E_NOTIMPL; }

// Queried on the object of the presentations collection.
struct IHostPresentationsOpen : IUnknown {
  static constexpr IID kIID = MakeGuid("{F60F4E79-55EA-4A66-8457-CEBDD47C3143}");
  HOST_RESERVED_SLOT(3)
  HOST_RESERVED_SLOT(4)
  HOST_RESERVED_SLOT(5)
  HOST_RESERVED_SLOT(6)
  // Position 7. Opens the document held by the block |block_name| and gives
  // the new presentation, with a reference for the caller. The two VARIANTs
  // and three integers are those of an open with every option omitted.
  STDMETHOD(OpenFromShm)
  (BSTR block_name, VARIANT option1, VARIANT option2, LONG read_only, LONG untitled, LONG with_window,
   IDispatch** presentation) = 0;
};

// Queried on an opened presentation: its host implementation, which leads to
// the presentation's document object.
struct IHostPresentationImpl : IUnknown {
  static constexpr IID kIID = MakeGuid("{D49388D9-ACE1-43E9-84D7-6DC8D56E2B07}");
  // Position 3. The presentation's document object, with a reference for the
  // caller; null when the presentation has none.
  STDMETHOD(GetDocument)(IUnknown** document) = 0;
};

// Queried on a presentation's document object.
struct IHostDocumentFileName : IUnknown {
  static constexpr IID kIID = MakeGuid("{62EFEBDA-BED0-405D-A60F-B26F167A1748}");
  HOST_RESERVED_SLOT(3)
  HOST_RESERVED_SLOT(4)
  HOST_RESERVED_SLOT(5)
  HOST_RESERVED_SLOT(6)
  HOST_RESERVED_SLOT(7)
  HOST_RESERVED_SLOT(8)
  HOST_RESERVED_SLOT(9)
  HOST_RESERVED_SLOT(10)
  HOST_RESERVED_SLOT(11)
  HOST_RESERVED_SLOT(12)
  HOST_RESERVED_SLOT(13)
  HOST_RESERVED_SLOT(14)
  HOST_RESERVED_SLOT(15)
  HOST_RESERVED_SLOT(16)
  HOST_RESERVED_SLOT(17)
  HOST_RESERVED_SLOT(18)
  HOST_RESERVED_SLOT(19)
  HOST_RESERVED_SLOT(20)
  HOST_RESERVED_SLOT(21)
  HOST_RESERVED_SLOT(22)
  HOST_RESERVED_SLOT(23)
  HOST_RESERVED_SLOT(24)
  HOST_RESERVED_SLOT(25)
  HOST_RESERVED_SLOT(26)
  HOST_RESERVED_SLOT(27)
  HOST_RESERVED_SLOT(28)
  HOST_RESERVED_SLOT(29)
  HOST_RESERVED_SLOT(30)
  HOST_RESERVED_SLOT(31)
  HOST_RESERVED_SLOT(32)
  HOST_RESERVED_SLOT(33)
  // Position 34. |file_name| is a zero-terminated UTF-16 text (not a BSTR).
  STDMETHOD(SetFileName)(LPCWSTR file_name) = 0;
};

// Queried on a presentation.
struct IHostPresentationShmSave : IUnknown {
  static constexpr IID kIID = MakeGuid("{7759D313-9C91-46E3-BF38-3B6E68E0B1C9}");
  HOST_RESERVED_SLOT(3)
  HOST_RESERVED_SLOT(4)
  HOST_RESERVED_SLOT(5)
  HOST_RESERVED_SLOT(6)
  HOST_RESERVED_SLOT(7)
  HOST_RESERVED_SLOT(8)
  // Position 9. Saves the presentation into a new block and gives the
  // block's name, a BSTR the caller frees. The two VARIANTs are options the
  // caller leaves missing.
  STDMETHOD(SaveToShm)(VARIANT* option1, VARIANT* option2, BSTR* block_name) = 0;
};

#undef HOST_RESERVED_SLOT
