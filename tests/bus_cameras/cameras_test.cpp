// The gameplay camera: its four views of the bus, the bus-stop view, and the touch
// look-around of the orbit and interior views, on a made-up bus with all its camera points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "game/bus/cam_fixed.h"
#include "game/bus/cam_interior.h"
#include "game/bus/cam_mouse_orbit.h"
#include "game/bus/camera_control.h"
#include "game/bus/car_cameras.h"
#include "game/bus/input_controller.h"
#include "game/bus/vehicle.h"

namespace {

using engine::Object;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using game::InputController;

void ReleaseDrivingControls() {
  InputController::gasPressed = InputController::brakePressed = false;
  InputController::leftPressed = InputController::rightPressed = false;
  InputController::sWheelPressed = InputController::gearPressed = false;
  InputController::blinkerPressed = InputController::seatbeltPressed = false;
}

bool SameRotation(const Quat& a, const Quat& b) {
  return std::abs(glm::dot(a, b)) > 0.9999f;
}

class Cameras : public ::testing::Test {
 protected:
  Cameras() {
    engine::AddRenderSystem(engine, nullptr);
    ReleaseDrivingControls();

    bus = &engine.CreateObject("Bus");
    bus->transform().SetPositionAndRotation({10, 0, 20}, engine::QuatFromEuler({0, 30, 0}));
    {
      // The bus body only answers the camera's calls here; its own frame work is not tested.
      engine::Engine::ConstructionScope scope(engine);
      vehicle = &bus->AddComponent<game::Vehicle>();
      vehicle->SetEnabled(false);
    }
    rearCam = &Point("RearCam", {0, 2, -6}).AddComponent<engine::Camera>();
    rearCam->SetEnabled(false);
    vehicle->RearCam = rearCam;

    cams = &bus->AddComponent<game::CarCameras>();
    cams->needs_interior_change = true;
    cams->needs_human_hide = true;
    cams->interiorMesh = &Point("Interior", {0, 0, 0});
    cams->exteriorMesh = &Point("Exterior", {0, 0, 0});
    cams->human_mesh = &Point("Driver", {-0.8f, 1.5f, 4});
    cams->interiorCamera = &Point("Eye", {-0.8f, 2.1f, 4.2f});
    cams->topCamera = &Point("Top", {0, 15, 0}, {90, 0, 0});
    cams->interiorCamera2 = &Point("Eye2", {0.5f, 2.4f, -3}, {10, 180, 0});
    cams->CameraLookAtPoint = &Point("LookAt", {0, 1.5f, 0});
    cams->viewDistance = 12;
    cams->viewMinDistance = 3.8f;

    Object& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    control = &cam.AddComponent<game::CameraControl>();
    orbit = &cam.AddComponent<game::CamMouseOrbit>();
    interior = &cam.AddComponent<game::CamInterior>();
    fixed = &cam.AddComponent<game::CamFixed>();
    // What the drive set-up hands over.
    control->Target = bus;
    control->top_camera = cams->topCamera;
    control->interior_camera2 = cams->interiorCamera2;
    control->m_camFixed = fixed;
    camera = &cam.transform();
    Frames(1);
  }
  ~Cameras() override { ReleaseDrivingControls(); }

  Object& Point(const std::string& name, Vec3 local, Vec3 euler = {0, 0, 0}) {
    Object& o = engine.CreateObject(name, &bus->transform());
    o.transform().SetLocalPosition(local);
    o.transform().SetLocalEulerAngles(euler);
    return o;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60.0);
  }

  // The one behaviour moving the camera, or "none"; "many" would be a fault.
  std::string Behaviour() const {
    const int on = orbit->enabled() + interior->enabled() + fixed->enabled();
    if (on > 1) return "many";
    if (orbit->enabled()) return "orbit";
    if (interior->enabled()) return "interior";
    if (fixed->enabled()) return "fixed";
    return "none";
  }

  // One finger dragged by delta pixels, lifted or not.
  int Drag(Vec2 delta, bool lift) {
    const int h = input.InjectTouchDown({600, 300});
    Frames(1);
    input.InjectTouchMove(h, Vec2(600, 300) + delta);
    Frames(1);
    if (lift) {
      input.InjectTouchUp(h);
      Frames(1);
    }
    return h;
  }

  // Two fingers on a horizontal line, from gap `from` to gap `to` pixels apart.
  void Pinch(float from, float to) {
    const int a = input.InjectTouchDown({640 - from / 2, 300});
    const int b = input.InjectTouchDown({640 + from / 2, 300});
    Frames(1);
    input.InjectTouchMove(a, {640 - to / 2, 300});
    input.InjectTouchMove(b, {640 + to / 2, 300});
    Frames(1);
    input.InjectTouchUp(a);
    input.InjectTouchUp(b);
    Frames(1);
  }

  engine::Engine engine;
  engine::InputModule& input = engine.AddModule<engine::InputModule>();
  Object* bus = nullptr;
  game::Vehicle* vehicle = nullptr;
  engine::Camera* rearCam = nullptr;
  game::CarCameras* cams = nullptr;
  game::CameraControl* control = nullptr;
  game::CamMouseOrbit* orbit = nullptr;
  game::CamInterior* interior = nullptr;
  game::CamFixed* fixed = nullptr;
  engine::Transform* camera = nullptr;
};

TEST_F(Cameras, StartsInTheOrbitViewAimedByTheBusRecord) {
  EXPECT_EQ(control->m_currCamera, 0);
  EXPECT_EQ(Behaviour(), "orbit");
  EXPECT_EQ(orbit->target.get(), cams->CameraLookAtPoint.get());
  EXPECT_EQ(interior->target.get(), cams->interiorCamera.get());
  EXPECT_FLOAT_EQ(orbit->distance, 12);
  EXPECT_FLOAT_EQ(orbit->distMinLimit, 3.8f);
}

// Each press of the camera button: the view, its behaviour, where the camera sits, which
// meshes show, and whether the mirrors show the live rear view (only from the driver's seat).
TEST_F(Cameras, NextRunsThroughTheFourViewsAndBack) {
  struct Step {
    int view;
    const char* behaviour;
    Object* point;  // where the camera sits, for the views glued to a point
    bool inside;
  };
  const std::vector<Step> steps = {
      {1, "interior", cams->interiorCamera.get(), true},
      {2, "fixed", cams->topCamera.get(), false},
      {3, "fixed", cams->interiorCamera2.get(), true},
      {0, "orbit", nullptr, false},
  };
  for (const Step& s : steps) {
    control->Next();
    Frames(2);
    SCOPED_TRACE("view " + std::to_string(s.view));
    EXPECT_EQ(control->m_currCamera, s.view);
    EXPECT_EQ(Behaviour(), s.behaviour);
    if (s.point) {
      EXPECT_LT(glm::distance(camera->position(), s.point->transform().position()), 1e-4f);
      EXPECT_TRUE(SameRotation(camera->rotation(), s.point->transform().rotation()));
    }
    EXPECT_EQ(cams->interiorMesh->activeSelf(), s.inside);
    EXPECT_EQ(cams->exteriorMesh->activeSelf(), !s.inside);
    EXPECT_EQ(cams->human_mesh->activeSelf(), !s.inside);
    EXPECT_EQ(rearCam->enabled(), s.inside) << "live mirrors";
  }
}

TEST_F(Cameras, ASceneMayStartInAnotherView) {
  Object& cam = engine.CreateObject("Second Camera");
  auto& other = cam.AddComponent<game::CameraControl>();
  auto& otherInterior = cam.AddComponent<game::CamInterior>();
  auto& otherOrbit = cam.AddComponent<game::CamMouseOrbit>();
  other.Target = bus;
  other.DefaultCamera = 1;
  Frames(1);
  EXPECT_EQ(other.m_currCamera, 1);
  EXPECT_TRUE(otherInterior.enabled());
  EXPECT_FALSE(otherOrbit.enabled());
  EXPECT_TRUE(rearCam->enabled());
}

// A stop parks the camera at the stop point whatever the view; afterwards the driver's views
// come back as the interior view and the orbit view as itself.
TEST_F(Cameras, BusStopViewParksTheCameraAndReturns) {
  Object& stopPoint = engine.CreateObject("StopCam");
  stopPoint.transform().SetPositionAndRotation({40, 3, 55}, engine::QuatFromEuler({15, 250, 0}));
  const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 1}, {2, 1}, {3, 1}};
  for (const auto& [before, after] : cases) {
    SCOPED_TRACE("stop begun in view " + std::to_string(before));
    while (control->m_currCamera != before) control->Next();
    Frames(1);

    control->BusStopCam(true, &stopPoint);
    control->Next();  // the camera button does nothing during the stop
    bus->transform().Translate({0, 0, 0.5f});
    Frames(10);
    EXPECT_EQ(Behaviour(), "none");
    EXPECT_LT(glm::distance(camera->position(), stopPoint.transform().position()), 1e-4f);
    EXPECT_TRUE(SameRotation(camera->rotation(), stopPoint.transform().rotation()));
    EXPECT_FALSE(cams->interiorMesh->activeSelf());
    EXPECT_TRUE(cams->exteriorMesh->activeSelf());
    EXPECT_EQ(control->last_used_cam, before);

    control->BusStopCam(false, &stopPoint);
    Frames(1);
    EXPECT_EQ(control->m_currCamera, after);
    EXPECT_EQ(Behaviour(), after == 0 ? "orbit" : "interior");
    EXPECT_EQ(rearCam->enabled(), after == 1);
  }
}

TEST_F(Cameras, SwappingTheTargetRepointsTheViews) {
  Object& other = engine.CreateObject("Other bus");
  auto& otherCams = other.AddComponent<game::CarCameras>();
  Object& look = engine.CreateObject("Other look", &other.transform());
  Object& eye = engine.CreateObject("Other eye", &other.transform());
  otherCams.CameraLookAtPoint = &look;
  otherCams.interiorCamera = &eye;
  otherCams.viewDistance = 20;
  otherCams.viewMinDistance = 6;
  control->Target = &other;
  Frames(1);
  EXPECT_EQ(control->m_targetCams.get(), &otherCams);
  EXPECT_EQ(orbit->target.get(), &look);
  EXPECT_EQ(interior->target.get(), &eye);
  EXPECT_FLOAT_EQ(orbit->distance, 20);
  EXPECT_FLOAT_EQ(orbit->distMinLimit, 6);
}

// A finger that holds the accelerator and slides must not turn the view.
TEST_F(Cameras, DraggingWhileHoldingTheAcceleratorDoesNotLookAround) {
  for (const int view : {0, 1}) {
    SCOPED_TRACE("view " + std::to_string(view));
    if (view == 1) control->InteriorCamera();
    Frames(1);
    const float orbitX = orbit->x, orbitY = orbit->y;
    InputController::gasPressed = true;
    const int h = Drag({40, 20}, false);
    EXPECT_FLOAT_EQ(orbit->x, orbitX);
    EXPECT_FLOAT_EQ(orbit->y, orbitY);
    EXPECT_FLOAT_EQ(interior->x, 0);
    EXPECT_FLOAT_EQ(interior->y, 0);
    input.InjectTouchUp(h);
    Frames(1);
    InputController::gasPressed = false;
  }
}

TEST_F(Cameras, LiftingTheFingerSnapsTheInteriorLookButKeepsTheOrbit) {
  const float x0 = orbit->x;
  Drag({20, 0}, true);
  EXPECT_FLOAT_EQ(orbit->x, x0 + 20 * orbit->xSpeed) << "the orbit keeps its angle";

  control->InteriorCamera();
  const int h = Drag({40, 16}, false);
  EXPECT_FLOAT_EQ(interior->x, 10);
  EXPECT_FLOAT_EQ(interior->y, -4);
  const Quat eye = cams->interiorCamera->transform().rotation();
  EXPECT_FALSE(SameRotation(camera->rotation(), eye));
  input.InjectTouchUp(h);
  Frames(1);
  EXPECT_FLOAT_EQ(interior->x, 0);
  EXPECT_FLOAT_EQ(interior->y, 0);
  EXPECT_TRUE(SameRotation(camera->rotation(), eye)) << "straight ahead again";
  EXPECT_LT(glm::distance(camera->position(), cams->interiorCamera->transform().position()), 1e-4f);
}

TEST_F(Cameras, InteriorLookStaysWithinItsLimits) {
  control->InteriorCamera();
  const int h = Drag({-4000, -4000}, false);
  EXPECT_FLOAT_EQ(interior->x, -35);
  EXPECT_FLOAT_EQ(interior->y, interior->yMaxLimit);
  input.InjectTouchMove(h, {6000, 6000});
  Frames(1);
  EXPECT_FLOAT_EQ(interior->x, 40);
  EXPECT_FLOAT_EQ(interior->y, interior->yMinLimit);
}

// Spreading brings the camera closer, pinching pushes it away, within the bus's nearest
// distance and 50.
TEST_F(Cameras, PinchZoomStaysWithinTheBusLimits) {
  const Vec3 look = [&] { return cams->CameraLookAtPoint->transform().position(); }();
  Pinch(100, 900);
  EXPECT_FLOAT_EQ(orbit->distance, cams->viewMinDistance);
  Frames(120);
  EXPECT_NEAR(orbit->dist, cams->viewMinDistance, 0.01f);
  EXPECT_NEAR(glm::distance(camera->position(), look), orbit->dist, 1e-3f);

  Pinch(900, 10);
  EXPECT_FLOAT_EQ(orbit->distance, 50);
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    ASSERT_GE(orbit->dist, cams->viewMinDistance - 1e-4f);
    ASSERT_LE(orbit->dist, 50 + 1e-4f);
  }
  EXPECT_NEAR(orbit->dist, 50, 0.1f);
}

// A crash's shake: half a second of jitter of at most 0.2 units, then still.
TEST_F(Cameras, CrashShakeLastsHalfASecondWithinItsRadius) {
  Frames(60);
  orbit->shake = 0.5f;
  const Vec3 look = cams->CameraLookAtPoint->transform().position();
  int shaken = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    const Vec3 still = look + camera->rotation() * Vec3(0, 0, -orbit->dist);
    const float off = glm::distance(camera->position(), still);
    EXPECT_LE(off, orbit->shakeAmount + 1e-4f) << "frame " << i;
    if (off > 1e-4f) ++shaken;
  }
  EXPECT_NEAR(shaken, 30, 1) << "frames of shake at 60 frames a second";
  EXPECT_LE(orbit->shake, 0);
}

TEST(ClampAngle, WrapsIntoTheLimitsOrTakesTheNearerOne) {
  struct Case {
    float angle, min, max, want;
  };
  const std::vector<Case> cases = {
      {30, -20, 80, 30},     // inside
      {-20, -20, 80, -20},   // on the limits
      {80, -20, 80, 80},     //
      {370, -20, 80, 10},    // a whole turn above
      {-350, -20, 80, 10},   // a whole turn below
      {340, -20, 80, -20},   // -20 in other words
      {100, -20, 80, 80},    // just past the top: the top
      {200, -20, 80, 80},    // nearer the top across the gap
      {250, -20, 80, -20},   // nearer the bottom across the gap
      {-100, -20, 80, -20},  // below
      {100, 80, -20, 100},   // limits given upside down: the upper one comes round to 340
      {10, 80, -20, 340},    //   and 10 (370) lies nearer 340 than 80
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(game::CamMouseOrbit::ClampAngle(c.angle, c.min, c.max), c.want, 1e-3f)
        << c.angle << " in " << c.min << ".." << c.max;
  }
  // Bad numbers give a limit instead of hanging the frame.
  const float huge = game::CamMouseOrbit::ClampAngle(1e9f, -20, 80);
  EXPECT_GE(huge, -20);
  EXPECT_LE(huge, 80);
  EXPECT_FLOAT_EQ(game::CamMouseOrbit::ClampAngle(NAN, -20, 80), -20);
}

}  // namespace
