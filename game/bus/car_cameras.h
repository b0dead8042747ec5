/*
 * Holds references and view numbers with no logic of its own; Reflect is the one path through
 * which a visitor reaches them.
 */
#pragma once
// Per-bus record of camera points and of the meshes swapped between interior and exterior
// views. Data only; CameraControl reads it.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
// Declaring the type is enough because the references are only stored here; code that follows one
// needs the full object header.
class Object;
}

namespace game {

class CarCameras : public engine::Component {
 public:
  bool needs_interior_change = false;
  bool needs_human_hide = false;
  engine::Ref<engine::Object> interiorMesh, exteriorMesh, human_mesh;
  engine::Ref<engine::Object> interiorCamera;  // the driver's eye point
  engine::Ref<engine::Object> topCamera, interiorCamera2;
  engine::Ref<engine::Object> CameraLookAtPoint;
  float viewDistance = 10;
  float viewHeight = 20;
  float viewMinDistance = 3.8f;
  float viewMinHeight = 0;

  // Each string is the name handed to the visitor, separate from the C++ identifier: renaming a
  // member alone keeps its name in the data, while changing a string changes the name the data is
  // matched by.
  template <class F>
  static void Reflect(F& f) {
    f.Field("needs_interior_change", &CarCameras::needs_interior_change);
    f.Field("needs_human_hide", &CarCameras::needs_human_hide);
    f.Field("interiorMesh", &CarCameras::interiorMesh);
    f.Field("exteriorMesh", &CarCameras::exteriorMesh);
    f.Field("human_mesh", &CarCameras::human_mesh);
    f.Field("interiorCamera", &CarCameras::interiorCamera);
    f.Field("topCamera", &CarCameras::topCamera);
    f.Field("interiorCamera2", &CarCameras::interiorCamera2);
    f.Field("CameraLookAtPoint", &CarCameras::CameraLookAtPoint);
    f.Field("viewDistance", &CarCameras::viewDistance);
    f.Field("viewHeight", &CarCameras::viewHeight);
    f.Field("viewMinDistance", &CarCameras::viewMinDistance);
    f.Field("viewMinHeight", &CarCameras::viewMinHeight);
  }
};

}  // namespace game
