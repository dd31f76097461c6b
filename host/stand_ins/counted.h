// The stand-in host's objects that count their references but are deleted
// by their owner, never by Release. The count starts at 0.
#pragma once

#include "platform/com/com_object.h"

namespace stand_in {

template <class... Interfaces>
class Counted : public ComObject<Interfaces...> {
 protected:
  Counted() : ComObject<Interfaces...>(0) {}

 private:
  void LastReleased() override {}
};

}  // namespace stand_in
