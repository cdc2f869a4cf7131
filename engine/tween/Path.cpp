/*
 * Turns a list of points into a curve that can be walked at even speed. Build samples the curve
 * through Evaluate and records the distance travelled at each sample beside its curve parameter.
 * PointAtDistance searches that table and converts a distance back to a parameter for Evaluate.
 * The points must be filled in before Build, and changed points need a new Build, or the table
 * describes the old curve.
 */
#include <algorithm>
#include <cmath>

#include "engine/tween/TweenCore.h"

namespace engine::tw::detail {

namespace {
constexpr int kRefine = 8;
}  // namespace

void PathCurve::Clear() {
    given.clear();
    points.clear();
    waypointDistance.clear();
    sampleDistance.clear();
    sampleParam.clear();
    length = 0.0f;
}

// Uniform Catmull-Rom through the points; the ends get mirrored control points (so the curve leaves a point
// along the chord to its neighbour) and a closed path wraps around.
Vector3 PathCurve::Evaluate(float param) const {
    // The whole part of param picks the segment and the rest the place in it. With 4 points, 2.25
    // is a quarter into the last segment, and 3 is held to that segment with u = 1.
    const int n = static_cast<int>(points.size());
    if (n == 0) return Vector3::zero();
    if (n == 1) return points[0];
    const int segments = n - 1;
    int i = static_cast<int>(std::floor(param));
    if (i < 0) i = 0;
    if (i > segments - 1) i = segments - 1;
    float u = param - static_cast<float>(i);
    if (u < 0.0f) u = 0.0f;
    if (u > 1.0f) u = 1.0f;
    const Vector3 p1 = points[i], p2 = points[i + 1];
    if (type == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, u);
    Vector3 p0, p3;
    // A closed path repeats its first point at the end, so the neighbour before the start is
    // points[n - 2], not the duplicate.
    if (i > 0)
        p0 = points[i - 1];
    else if (closed && n > 2)
        p0 = points[n - 2];
    else
        p0 = p1 * 2.0f - p2;
    if (i + 2 < n)
        p3 = points[i + 2];
    else if (closed && n > 2)
        p3 = points[1];
    else
        p3 = p2 * 2.0f - p1;
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

void PathCurve::Build(PathType pathType, bool closePath, int resolution) {
    type = pathType;
    closed = closePath;
    if (resolution < 1) resolution = 1;
    // The object stays on the curve itself; the arc-length table is refined beyond the asked resolution so that
    // the speed along the curve stays even through tight bends.
    resolution = type == PathType::Linear ? 1 : resolution * kRefine;
    waypointDistance.clear();
    sampleDistance.clear();
    sampleParam.clear();
    length = 0.0f;
    const int n = static_cast<int>(points.size());
    waypointDistance.push_back(0.0f);
    sampleDistance.push_back(0.0f);
    sampleParam.push_back(0.0f);
    // With fewer than two points the length stays 0 and PointAtDistance answers with the first
    // point.
    if (n < 2) return;
    double total = 0.0;
    Vector3 last = points[0];
    for (int seg = 0; seg < n - 1; ++seg) {
        for (int k = 1; k <= resolution; ++k) {
            float param = static_cast<float>(seg) + static_cast<float>(k) / static_cast<float>(resolution);
            // Each segment ends on the waypoint itself, free of rounding from the polynomial.
            Vector3 p = k == resolution ? points[seg + 1] : Evaluate(param);
            total += Vector3::Distance(last, p);
            last = p;
            sampleDistance.push_back(static_cast<float>(total));
            sampleParam.push_back(param);
        }
        waypointDistance.push_back(static_cast<float>(total));
    }
    length = static_cast<float>(total);
}

Vector3 PathCurve::PointAtDistance(float distance) const {
    if (points.empty()) return Vector3::zero();
    if (distance <= 0.0f || length <= 0.0f) return points.front();
    if (distance >= length) return points.back();
    // Finds the first sample beyond the distance, so j - 1 and j enclose it. With samples at 0, 1
    // and 3, distance 2 gives j = 2 and f = 0.5.
    auto it = std::upper_bound(sampleDistance.begin(), sampleDistance.end(), distance);
    size_t j = static_cast<size_t>(it - sampleDistance.begin());
    if (j == 0) return points.front();
    if (j >= sampleDistance.size()) return points.back();
    const float d0 = sampleDistance[j - 1], d1 = sampleDistance[j];
    const float f = d1 > d0 ? (distance - d0) / (d1 - d0) : 0.0f;
    return Evaluate(sampleParam[j - 1] + (sampleParam[j] - sampleParam[j - 1]) * f);
}

}  // namespace engine::tw::detail
