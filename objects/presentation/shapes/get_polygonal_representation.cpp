// ZjPresShapeRange.GetPolygonalRepresentation. The host writes up to as many
// points as the first argument allows into a buffer the caller hands it, so
// the buffer is sized from that number, and the number is bounded first: a
// script cannot make the wrapper allocate without limit, and the host is never
// told it may write more than the buffer holds.
#include <algorithm>
#include <vector>

#include "bridge/wrappers/host_results.h"
#include "host/om/all.h"
#include "objects/presentation/shapes/shapes.h"

namespace {

// The most points a call may ask for; larger requests are cut to it.
constexpr ULONG kMaxPolygonPoints = 1 << 16;
// The host writes each point as an x and a y.
constexpr std::size_t kFloatsPerPoint = 2;

}  // namespace

void ZjPresShapeRange::CallGetPolygonalRepresentation(std::vector<VARIANT>& args, VARIANT* result) {
  const ULONG max_points = std::min(args[0].ulVal, kMaxPolygonPoints);
  // Never empty: its first element carries the second argument in.
  std::vector<float> points(std::max<std::size_t>(max_points * kFloatsPerPoint, 1));
  points[0] = args[1].fltVal;
  Interface* host = QueryTypedInterface();
  if (host == nullptr) return;
  ULONG written = 0;
  LONG open_polygon = 0;
  const HRESULT hr = host->GetPolygonalRepresentation(max_points, points.data(), &written, &open_polygon);
  StoreULong(hr, written, result);
}
