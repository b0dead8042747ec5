#include "engine/render/view_math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 ViewMatrix(const Vec3& position, const Quat& rotation) {
  const Mat4 eye = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(eye);
}

Mat4 PerspectiveMatrix(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  return glm::perspectiveRH_NO(glm::radians(fovYDegrees), aspect, nearPlane, farPlane);
}

Mat4 OrthographicMatrix(float halfHeight, float aspect, float nearPlane, float farPlane) {
  return glm::orthoRH_NO(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight,
                         nearPlane, farPlane);
}

Mat4 PerspectiveOffCenter(float left, float right, float bottom, float top, float nearPlane,
                          float farPlane) {
  return glm::frustumRH_NO(left, right, bottom, top, nearPlane, farPlane);
}

Frustum Frustum::FromMatrix(const Mat4& m) {
  // Rows of the matrix (glm is column-major).
  const Vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
  const Vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
  const Vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
  const Vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
  Frustum f;
  f.planes[0] = r3 + r0;
  f.planes[1] = r3 - r0;
  f.planes[2] = r3 + r1;
  f.planes[3] = r3 - r1;
  f.planes[4] = r3 + r2;
  f.planes[5] = r3 - r2;
  for (Vec4& p : f.planes) {
    const float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
  for (int i = 0; i < 8; ++i) {
    const Vec4 p = i < 6 ? f.planes[i] : Vec4(0, 0, 0, 1);
    const int g = i / 4, k = i % 4;
    f.nx[g][k] = p.x;
    f.ny[g][k] = p.y;
    f.nz[g][k] = p.z;
    f.nw[g][k] = p.w;
    f.ax[g][k] = std::abs(p.x);
    f.ay[g][k] = std::abs(p.y);
    f.az[g][k] = std::abs(p.z);
  }
  return f;
}

}  // namespace engine
