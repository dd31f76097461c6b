// Two interfaces of the tests' own and an object implementing both, for the
// tests of the COM object base and the reference owner.
#pragma once

#include "platform/com/com_object.h"

namespace com_test {

struct ITestShape : IDispatch {
  static constexpr IID kIID = MakeGuid("{6A1E0C55-7B2D-4F0E-9C31-2D5B8E4A7F10}");
  virtual LONG STDMETHODCALLTYPE Sides() = 0;
};

struct ITestColour : IUnknown {
  static constexpr IID kIID = MakeGuid("{6A1E0C56-7B2D-4F0E-9C31-2D5B8E4A7F10}");
  virtual LONG STDMETHODCALLTYPE Red() = 0;
};

// Implemented by no test object.
struct ITestOther : IUnknown {
  static constexpr IID kIID = MakeGuid("{6A1E0C57-7B2D-4F0E-9C31-2D5B8E4A7F10}");
};

// Starts with |references| and notes its destruction in |destroyed|.
class Square final : public ComObject<ITestShape, ITestColour> {
 public:
  Square(ULONG references, bool& destroyed) : ComObject(references), destroyed_(destroyed) {}
  LONG STDMETHODCALLTYPE Sides() override { return 4; }
  LONG STDMETHODCALLTYPE Red() override { return 255; }

 private:
  ~Square() override { destroyed_ = true; }
  bool& destroyed_;
};

}  // namespace com_test
