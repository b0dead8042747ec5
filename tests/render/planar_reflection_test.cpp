// The maths of a planar mirror against values worked out by hand, and the scope that puts
// the render state back however a reflection ends.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/planar_reflection.h"
#include "engine/render/view_math.h"
#include "render_fixture.h"

using namespace engine;

namespace {

void ExpectNear(const Vec4& a, const Vec4& b, float tol = 1e-5f) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

// Row r of a glm (column-major) matrix.
Vec4 Row(const Mat4& m, int r) {
  return {m[0][r], m[1][r], m[2][r], m[3][r]};
}

TEST(PlanarReflection, TheReflectionMatrixMirrorsPointsAndDirectionsInThePlane) {
  const float s = std::sqrt(0.5f);
  struct Case {
    Vec4 plane;
    Vec4 in, out;
  } const cases[] = {
      // The plane y = 1: heights mirror about 1, directions flip their y.
      {{0, 1, 0, -1}, {2, 3, 4, 1}, {2, -1, 4, 1}},
      {{0, 1, 0, -1}, {0, 1, 0, 0}, {0, -1, 0, 0}},
      // The plane x = -2 (n = +x, d = 2).
      {{1, 0, 0, 2}, {5, 1, 1, 1}, {-9, 1, 1, 1}},
      // The plane x = z through the origin: x and z swap.
      {{s, 0, -s, 0}, {3, 7, 1, 1}, {1, 7, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "plane " << c.plane.x << " " << c.plane.y << " " << c.plane.z
                                    << " " << c.plane.w);
    ExpectNear(ReflectionMatrix(c.plane) * c.in, c.out);
  }
  EXPECT_EQ(Row(ReflectionMatrix({0, 1, 0, -1}), 3), Vec4(0, 0, 0, 1));
}

TEST(PlanarReflection, ThePlaneInCameraSpaceIsPushedByTheOffset) {
  // A camera at (0, 0, 10) looking down world -z has view space = world moved by -10 in z.
  const Mat4 view = glm::translate(Mat4(1.0f), Vec3(0, 0, -10));
  // The plane z = 2 facing +z, pushed 0.5 along its normal: z = 2.5, 7.5 in front of the eye.
  ExpectNear(CameraSpacePlane(view, {0, 0, 2}, {0, 0, 1}, 1, 0.5f), {0, 0, 1, 7.5f});
  ExpectNear(CameraSpacePlane(view, {0, 0, 2}, {0, 0, 1}, -1, 0.5f), {0, 0, -1, -7.5f});
  // A normal too short to have a direction gives the zero plane.
  ExpectNear(CameraSpacePlane(view, {0, 0, 2}, {0, 0, 1e-6f}, 1, 0.5f), {0, 0, 0, 0});
}

TEST(PlanarReflection, TheObliqueNearPlaneReplacesTheThirdRow) {
  // glFrustum-style projection, 90° square, near 1, far 100; the clip plane z = -5 (5 m in
  // front, keeping what lies beyond). By hand: q = P⁻¹(0, 0, 1, 1) = (0, 0, -1, 0.01),
  // C · q = 0.95, c = C × 2 / 0.95, third row = c - (0, 0, -1, 0) = (0, 0, -21/19, -200/19).
  const Mat4 p = PerspectiveMatrix(90, 1, 1, 100);
  const Mat4 o = ObliqueProjection(p, {0, 0, -1, -5});
  ExpectNear(Row(o, 2), {0, 0, -21.0f / 19.0f, -200.0f / 19.0f});
  for (const int r : {0, 1, 3}) ExpectNear(Row(o, r), Row(p, r));
  // The new near plane lies on the clip plane; the far plane stays where it was.
  const Vec4 onPlane = o * Vec4(1, -2, -5, 1), far = o * Vec4(0, 0, -100, 1);
  EXPECT_NEAR(onPlane.z / onPlane.w, -1, 1e-5f);
  EXPECT_NEAR(far.z / far.w, 1, 1e-4f);

  // A tilted plane: points on it land on the near plane, points beyond it in front of it.
  const Vec4 tilted{0, std::sqrt(0.5f), -std::sqrt(0.5f), -3};
  const Mat4 t = ObliqueProjection(p, tilted);
  for (const Vec3 x : {Vec3(0, 0, -3 * std::sqrt(2.0f)), Vec3(2, -1, -1 - 3 * std::sqrt(2.0f))}) {
    const Vec4 c = t * Vec4(x, 1);
    EXPECT_NEAR(c.z / c.w, -1, 1e-4f);
  }
}

TEST(PlanarReflection, APlaneThatCannotBeANearPlaneLeavesTheProjectionAlone) {
  const Mat4 p = PerspectiveMatrix(60, 1.5f, 0.3f, 500);
  EXPECT_EQ(ObliqueProjection(p, {0, 0, 0, 0}), p) << "the zero plane";
  // No normal and next to no distance: C · q vanishes.
  EXPECT_EQ(ObliqueProjection(p, {0, 0, 0, 1e-20f}), p);
}

TEST(PlanarReflection, TheScopePutsTheGuardAndTheLightsBackHoweverItEnds) {
  Engine e;
  RenderSystem& rs = AddRenderSystem(e, nullptr);
  rs.SetPixelLightCount(5);
  try {
    ReflectionScope outer(rs);
    ASSERT_TRUE(outer.entered());
    outer.DisablePixelLights();
    EXPECT_EQ(rs.pixelLightCount(), 0);
    EXPECT_TRUE(rs.insideReflection());
    {
      ReflectionScope inner(rs);
      EXPECT_FALSE(inner.entered()) << "no reflection inside a reflection";
      inner.DisablePixelLights();
    }
    EXPECT_TRUE(rs.insideReflection()) << "the inner scope changed nothing";
    throw std::runtime_error("the render failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(rs.insideReflection());
  EXPECT_EQ(rs.pixelLightCount(), 5);
}

}  // namespace
