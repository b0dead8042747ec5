#pragma once
// On the gameplay's main camera: switches it between the four views of the bus (exterior
// orbit, interior, top, second interior) and the parked bus-stop view. Each view is its own
// behaviour component on the same object; exactly one is enabled at a time.
#include <cstdint>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace game {

class CamFixed;
class CamInterior;
class CamMouseOrbit;
class CarCameras;
class BusReports;

class CameraControl : public engine::Component {
 public:
  engine::Ref<BusReports> main;        // set by the drive set-up
  engine::Ref<engine::Object> Target;  // the bus (set by the drive set-up)
  engine::Ref<engine::Object> m_lastTarget;
  std::int32_t DefaultCamera = 0;
  std::int32_t m_currCamera = 0;  // 0 exterior, 1 interior, 2 top, 3 second interior
  engine::Ref<CamInterior> m_camInt;
  engine::Ref<CamMouseOrbit> m_scrMouseOrbit;
  engine::Ref<CamFixed> m_camFixed;
  engine::Ref<CarCameras> m_targetCams;
  engine::Ref<engine::Object> top_camera, interior_camera2;
  std::int32_t last_used_cam = 0;

  void Next();
  void ExteriorCamera();
  void InteriorCamera();
  void TopCamera();
  void InteriorCamera2();
  void BusStopCam(bool on, engine::Ref<engine::Object> pos);
  void UpdateTarget();

  void Start() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("DefaultCamera", &CameraControl::DefaultCamera);
    f.Field("m_camFixed", &CameraControl::m_camFixed);
  }

 private:
  // Enables the fixed behaviour on point (fallback when the point was never handed over).
  void FixedView(const engine::Ref<engine::Object>& point,
                 const engine::Ref<engine::Object>& fallback);
  // What every view switch does besides the behaviours: meshes, driver figure, mirrors, rain.
  void ShowBody(bool inside);
  void ShowMeshes(bool inside);
  void SwitchBusViews(bool inside);

  bool parked_ = false;  // in the bus-stop view
};

}  // namespace game
