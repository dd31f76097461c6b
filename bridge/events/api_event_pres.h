// ZJSApiEvent_Pres: the application-event service of the presentation host.
// It names the six events that pages can listen to and owns the sink that
// the host raises them on; making it (on the host thread) connects the sink,
// destroying it disconnects it.
#pragma once

#include "bridge/events/api_event.h"
#include "bridge/events/app_event_sink.h"

class ZJSApiEvent_Pres : public ZJSApiEvent {
 public:
  enum EventId : int {
    kNewPresentation = 0,
    kPresentationOpen = 1,
    kPresentationBeforeClose = 2,
    kPresentationBeforeSave = 3,
    kPresentationSave = 4,
    kWindowActivate = 5,
  };

  ZJSApiEvent_Pres();
  ~ZJSApiEvent_Pres() override;

  // Whether the host's application took the sink.
  bool sink_connected() const { return sink_.connected(); }

 private:
  ZAppApiEvnetSink sink_;
};
