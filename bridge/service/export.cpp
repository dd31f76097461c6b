// The library's one export.
#include "bridge/service/izjs_api_service.h"
#include "bridge/service/js_api_service.h"

// Initialises the process's single static service with the host and returns it; callers never own
// it.
extern "C" __attribute__((visibility("default"))) IZJSApiService* CreateJSApiService(IZJSApiHost* host) {
  return CreateJSApiServiceForHost(host);
}
