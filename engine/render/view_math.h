#pragma once
// Matrices of cameras, lights and projectors. World space is left-handed (y up, z forward);
// view space follows the OpenGL convention (looking down -z), so projections are the usual
// OpenGL ones with depth -1..1, and a hand-made glFrustum matrix works as a projection.
#include "engine/core/math.h"

namespace engine {

// World to view for an eye at position with rotation (its forward is +z in the world).
Mat4 ViewMatrix(const Vec3& position, const Quat& rotation);
Mat4 PerspectiveMatrix(float fovYDegrees, float aspect, float nearPlane, float farPlane);
Mat4 OrthographicMatrix(float halfHeight, float aspect, float nearPlane, float farPlane);
// glFrustum.
Mat4 PerspectiveOffCenter(float left, float right, float bottom, float top, float nearPlane,
                          float farPlane);

// The six planes (xyz normal pointing inwards, w distance) of a view-projection matrix.
struct Frustum {
  Vec4 planes[6];
  static Frustum FromMatrix(const Mat4& viewProj);
  // Box test: false when the box is wholly outside one plane.
  bool Intersects(const Vec3& min, const Vec3& max) const;
  // Box test: true when the box is wholly inside every plane.
  bool Contains(const Vec3& min, const Vec3& max) const;
};

}  // namespace engine
