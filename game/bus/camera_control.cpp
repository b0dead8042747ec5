#include "game/bus/camera_control.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/bus/cam_fixed.h"
#include "game/bus/cam_interior.h"
#include "game/bus/cam_mouse_orbit.h"
#include "game/bus/car_cameras.h"
#include "game/bus/vehicle.h"

namespace game {

KB_COMPONENT(CameraControl)

namespace {

enum View : std::int32_t { kExterior = 0, kInterior = 1, kTop = 2, kInterior2 = 3 };

// The bus body of the target: on the target itself, below it or above it.
Vehicle* FindVehicle(engine::Object* target) {
  if (!target) return nullptr;
  if (Vehicle* v = target->GetComponentInChildren<Vehicle>(true)) return v;
  return target->GetComponentInParent<Vehicle>();
}

void Enable(engine::Component* c, bool on) {
  if (c) c->SetEnabled(on);
}

void Show(const engine::Ref<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->SetActive(on);
}

}  // namespace

void CameraControl::Start() {
  m_lastTarget = Target;
  m_currCamera = DefaultCamera;
  m_camInt = object().GetComponent<CamInterior>();
  m_scrMouseOrbit = object().GetComponent<CamMouseOrbit>();
  if (!m_camFixed) m_camFixed = object().GetComponent<CamFixed>();
  if (m_camInt) m_camInt->target = Target;
  if (Target) UpdateTarget();

  Enable(m_camInt.get(), false);
  Enable(m_camFixed.get(), false);
  Enable(m_scrMouseOrbit.get(), true);
  // A scene that starts in another view gets that view's behaviour, meshes and mirrors, so
  // the view index and what is on screen agree (and Next goes on from there).
  switch (m_currCamera) {
    case kInterior:
      InteriorCamera();
      break;
    case kTop:
      TopCamera();
      break;
    case kInterior2:
      InteriorCamera2();
      break;
    default:
      m_currCamera = kExterior;
      break;
  }
}

void CameraControl::Update() {
  if (Target == m_lastTarget) return;
  UpdateTarget();
  m_lastTarget = Target;
}

void CameraControl::UpdateTarget() {
  engine::Object* target = Target.get();
  m_targetCams = nullptr;
  if (!target) return;
  m_targetCams = target->GetComponentInChildren<CarCameras>(true);
  if (!m_targetCams) {
    engine::Log::Errorf(
        "CameraControl on '{}': the target '{}' has no CarCameras; the views keep "
        "their previous points",
        object().name(), target->name());
    return;
  }
  const CarCameras& cams = *m_targetCams;
  if (CamInterior* in = m_camInt.get()) in->target = cams.interiorCamera;
  if (CamMouseOrbit* orbit = m_scrMouseOrbit.get()) {
    orbit->target = cams.CameraLookAtPoint;
    orbit->distance = cams.viewDistance;
    orbit->height_adjustment = cams.viewHeight;
    orbit->distMinLimit = cams.viewMinDistance;
    orbit->yMinLimit = cams.viewMinHeight;
  }
}

void CameraControl::Next() {
  // The bus-stop view is left only when the stop ends.
  if (parked_) return;
  switch (m_currCamera) {
    case kExterior:
      InteriorCamera();
      break;
    case kInterior:
      TopCamera();
      break;
    case kTop:
      InteriorCamera2();
      break;
    default:
      ExteriorCamera();
      break;
  }
}

void CameraControl::ExteriorCamera() {
  Enable(m_camInt.get(), false);
  Enable(m_camFixed.get(), false);
  Enable(m_scrMouseOrbit.get(), true);
  ShowBody(false);
  m_currCamera = kExterior;
}

void CameraControl::InteriorCamera() {
  Enable(m_scrMouseOrbit.get(), false);
  Enable(m_camFixed.get(), false);
  if (CamInterior* in = m_camInt.get()) {
    if (m_targetCams) in->target = m_targetCams->interiorCamera;
    in->SetEnabled(true);
  }
  m_currCamera = kInterior;
  ShowBody(true);
}

void CameraControl::TopCamera() {
  FixedView(top_camera, m_targetCams ? m_targetCams->topCamera : nullptr);
  ShowBody(false);
  m_currCamera = kTop;
}

void CameraControl::InteriorCamera2() {
  FixedView(interior_camera2, m_targetCams ? m_targetCams->interiorCamera2 : nullptr);
  m_currCamera = kInterior2;
  ShowBody(true);
}

void CameraControl::FixedView(const engine::Ref<engine::Object>& point,
                              const engine::Ref<engine::Object>& fallback) {
  Enable(m_scrMouseOrbit.get(), false);
  Enable(m_camInt.get(), false);
  if (CamFixed* fixed = m_camFixed.get()) {
    // The drive set-up hands over the bus's points; a bus swapped in later brings its own.
    fixed->target = point ? point : fallback;
    fixed->SetEnabled(true);
  }
}

void CameraControl::ShowBody(bool inside) {
  parked_ = false;
  ShowMeshes(inside);
  SwitchBusViews(inside);
}

void CameraControl::ShowMeshes(bool inside) {
  const CarCameras* cams = m_targetCams.get();
  if (!cams) return;
  if (cams->needs_interior_change) {
    Show(cams->interiorMesh, inside);
    Show(cams->exteriorMesh, !inside);
  }
  // The eye sits in the driver's head: hide the figure while looking from it.
  if (cams->needs_human_hide) Show(cams->human_mesh, !inside);
}

void CameraControl::SwitchBusViews(bool inside) {
  // Live mirrors and the rain on the windscreen only matter from inside; the mirrors are
  // close enough for reflections of their own only from the driver's seat.
  if (Vehicle* bus = FindVehicle(Target.get())) {
    bus->SwitchMirrors(inside, inside && m_currCamera == kInterior);
    bus->SwitchRain(inside);
  }
}

void CameraControl::BusStopCam(bool on, engine::Ref<engine::Object> pos) {
  if (!on) {
    parked_ = false;
    if (last_used_cam != kExterior) {
      InteriorCamera();
    } else {
      ExteriorCamera();
    }
    return;
  }

  // A second call during the same stop keeps the view to return to.
  if (!parked_) last_used_cam = m_currCamera;
  parked_ = true;
  Enable(m_scrMouseOrbit.get(), false);
  Enable(m_camInt.get(), false);
  Enable(m_camFixed.get(), false);
  // The stop is watched from outside the bus.
  ShowMeshes(false);
  SwitchBusViews(false);
  if (const engine::Object* point = pos.get()) {
    transform().SetPositionAndRotation(point->transform().position(),
                                       point->transform().rotation());
  } else {
    engine::Log::Errorf(
        "CameraControl on '{}': no bus-stop camera point; the camera stays where "
        "it is",
        object().name());
  }
}

}  // namespace game
