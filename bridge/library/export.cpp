// The library's one export: the service, with the runtime's own parts.
#include <memory>

#include "bridge/library/runtime_parts.h"
#include "bridge/service/izjs_api_service.h"
#include "bridge/service/js_api_service.h"

extern "C" __attribute__((visibility("default"))) IZJSApiService* CreateJSApiService(IZJSApiHost* host) {
  return CreateJSApiServiceForHost(host, std::make_unique<RuntimeParts>());
}
