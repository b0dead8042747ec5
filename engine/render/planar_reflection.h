#pragma once
// The maths of a planar mirror and the render state one changes while it draws its view.
//
// A plane is (n, d) with n · x + d = 0 for the points x on it. View space is the engine's
// camera space (OpenGL's: the camera looks down -z), so these work on
// Camera::worldToCameraMatrix and Camera::projectionMatrix as they are.
#include "engine/core/math.h"

namespace engine {

class RenderSystem;

// The reflection in plane (n, d), n of unit length: I - 2 n nᵀ in the upper 3 × 3, the
// translation -2 d n.
Mat4 ReflectionMatrix(const Vec4& plane);

// The plane through point + normal × clipOffset with that normal, in the camera space of
// worldToCamera, its normal turned by sideSign (1 keeps it). A normal too short to have a
// direction (length at most 1e-5) gives the zero plane.
Vec4 CameraSpacePlane(const Mat4& worldToCamera, const Vec3& point, const Vec3& normal,
                      float sideSign, float clipOffset);

// projection with its near plane moved onto clipPlane (camera space, facing what is kept),
// so that nothing behind a mirror shows in its reflection. When the plane cannot give a
// near plane (the zero plane, or one through the eye), projection comes back unchanged.
Mat4 ObliqueProjection(const Mat4& projection, const Vec4& clipPlane);

// Marks a reflection as being rendered for as long as it lives, so that no mirror seen in
// that reflection starts another one; optionally turns the per-pixel lights off meanwhile.
// Whatever it changed is put back when it ends, however the render ends (an error thrown
// from it included).
class ReflectionScope {
 public:
  explicit ReflectionScope(RenderSystem& renderSystem);
  ~ReflectionScope();
  ReflectionScope(const ReflectionScope&) = delete;
  ReflectionScope& operator=(const ReflectionScope&) = delete;

  // False when another reflection was already being rendered: then the scope changed
  // nothing, and the caller draws nothing.
  bool entered() const { return entered_; }
  // Per-pixel lights off until the scope ends.
  void DisablePixelLights();

 private:
  RenderSystem& rs_;
  bool entered_ = false;
  int savedPixelLights_ = -1;  // -1: not changed
};

}  // namespace engine
