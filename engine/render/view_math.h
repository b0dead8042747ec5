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
  bool Intersects(const Vec3& min, const Vec3& max) const { return !AnyOutside(min, max, 1.0f); }
  // Box test: true when the box is wholly inside every plane.
  bool Contains(const Vec3& min, const Vec3& max) const { return !AnyOutside(min, max, -1.0f); }

 private:
  // Four planes at a time without branches: a box is outside a plane when its centre's
  // distance plus (reach = 1) or minus (reach = -1) its extent along the normal is < 0.
  using F4 = float __attribute__((vector_size(16)));
  bool AnyOutside(const Vec3& min, const Vec3& max, float reach) const {
    const Vec3 c = (min + max) * 0.5f, e = (max - min) * (0.5f * reach);
    const F4 d0 =
        nx[0] * c.x + ny[0] * c.y + nz[0] * c.z + nw[0] + ax[0] * e.x + ay[0] * e.y + az[0] * e.z;
    const F4 d1 =
        nx[1] * c.x + ny[1] * c.y + nz[1] * c.z + nw[1] + ax[1] * e.x + ay[1] * e.y + az[1] * e.z;
    const auto out = (d0 < 0) | (d1 < 0);
    return (out[0] | out[1] | out[2] | out[3]) != 0;
  }
  // The six planes by component in two groups of four, padded with planes nothing is
  // outside of; a* hold the normals' absolute values.
  F4 nx[2], ny[2], nz[2], nw[2], ax[2], ay[2], az[2];
};

}  // namespace engine
