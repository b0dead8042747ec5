#include "engine/render/planar_reflection.h"

#include <cmath>

#include "engine/render/render_system.h"

namespace engine {
namespace {

float Sign(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

}  // namespace

Mat4 ReflectionMatrix(const Vec4& plane) {
  const Vec3 n(plane);
  const float d = plane.w;
  Mat4 r(1.0f);  // glm is column-major: r[column][row]
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) r[c][row] = (c == row ? 1.0f : 0.0f) - 2 * n[row] * n[c];
  r[3] = Vec4(-2 * d * n, 1);
  return r;
}

Vec4 CameraSpacePlane(const Mat4& worldToCamera, const Vec3& point, const Vec3& normal,
                      float sideSign, float clipOffset) {
  const Vec3 onPlane = point + normal * clipOffset;
  const Vec3 p = Vec3(worldToCamera * Vec4(onPlane, 1));
  const Vec3 turned = Vec3(worldToCamera * Vec4(normal, 0));
  const float length = glm::length(turned);
  const Vec3 n = length > 1e-5f ? turned / length * sideSign : Vec3(0);
  return {n, -glm::dot(p, n)};
}

Mat4 ObliqueProjection(const Mat4& projection, const Vec4& clipPlane) {
  // The far corner of the view on the plane's side, back in camera space: scaling the plane
  // to meet it there keeps the far plane as far as it can be.
  const Vec4 q = glm::inverse(projection) * Vec4(Sign(clipPlane.x), Sign(clipPlane.y), 1, 1);
  const float dot = glm::dot(clipPlane, q);
  if (!std::isfinite(dot) || std::abs(dot) < 1e-12f) return projection;
  const Vec4 c = clipPlane * (2.0f / dot);
  Mat4 out = projection;
  for (int col = 0; col < 4; ++col) out[col][2] = c[col] - projection[col][3];
  return out;
}

ReflectionScope::ReflectionScope(RenderSystem& renderSystem) : rs_(renderSystem) {
  if (rs_.insideReflection()) return;
  rs_.SetInsideReflection(true);
  entered_ = true;
}

ReflectionScope::~ReflectionScope() {
  if (!entered_) return;
  if (savedPixelLights_ >= 0) rs_.SetPixelLightCount(savedPixelLights_);
  rs_.SetInsideReflection(false);
}

void ReflectionScope::DisablePixelLights() {
  if (!entered_ || savedPixelLights_ >= 0) return;
  savedPixelLights_ = rs_.pixelLightCount();
  rs_.SetPixelLightCount(0);
}

}  // namespace engine
