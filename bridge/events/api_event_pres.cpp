#include "bridge/events/api_event_pres.h"

namespace {

std::map<int, std::u16string> PresentationEventNames() {
  return {
      {ZJSApiEvent_Pres::kNewPresentation, u"NewPresentation"},
      {ZJSApiEvent_Pres::kPresentationOpen, u"PresentationOpen"},
      {ZJSApiEvent_Pres::kPresentationBeforeClose, u"PresentationBeforeClose"},
      {ZJSApiEvent_Pres::kPresentationBeforeSave, u"PresentationBeforeSave"},
      {ZJSApiEvent_Pres::kPresentationSave, u"PresentationSave"},
      {ZJSApiEvent_Pres::kWindowActivate, u"WindowActivate"},
  };
}

}  // namespace

// The names are in place before the sink connects: the host may raise an
// event at once.
ZJSApiEvent_Pres::ZJSApiEvent_Pres() : ZJSApiEvent(PresentationEventNames()), sink_(*this) {}

ZJSApiEvent_Pres::~ZJSApiEvent_Pres() = default;
