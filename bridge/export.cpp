// The library's one export.
#include "bridge/izjs_api_service.h"
#include "bridge/jsapi_service.h"

// Passes the host to CreateJSApiServiceForHost and returns its result unchanged.
extern "C" __attribute__((visibility("default"))) IZJSApiService* CreateJSApiService(IZJSApiHost* host) {
  return CreateJSApiServiceForHost(host);
}
