#pragma once
// The on-screen steering wheel: touch tracking, wheel angle, return to centre, drawing in the
// immediate GUI pass, and the speed-dependent mapping of the angle to the steering demand
// (the faster the bus, the less direct the wheel).
#include <cstdint>

#include "engine/assets/asset.h"
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_geometry.h"

namespace game {

class DriveControls;

class TouchSteeringWheel : public engine::Component {
 public:
  engine::Ref<DriveControls> main;  // from data or found at creation
  bool visible = true;
  float maximumAngle = 500;  // degrees each side
  float wheelSize = 256;     // pixels; replaced before the first frame by the screen width
  engine::Vec2 deltaPivot{0, 0};
  float wheelFreeSpeed = 200;  // return-to-centre, degrees per second
  engine::AssetRef<engine::Texture> wheelTexture;

  // Run time.
  float wheelAngle = 0;  // degrees, positive anticlockwise
  bool wheelBeingHeld = false;
  engine::UiRect wheelPosition{};  // GUI coordinates, origin top left
  engine::Vec2 wheelCenter{0, 0};  // touch coordinates, origin bottom left
  float wheelTempAngle = 0;
  std::int32_t touchId = -1;

  float GetAngle() const { return wheelAngle; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("main", &TouchSteeringWheel::main);
    f.Field("visible", &TouchSteeringWheel::visible);
    f.Field("maximumAngle", &TouchSteeringWheel::maximumAngle);
    f.Field("deltaPivot", &TouchSteeringWheel::deltaPivot);
    f.Field("wheelFreeSpeed", &TouchSteeringWheel::wheelFreeSpeed);
    f.Field("wheelTexture", &TouchSteeringWheel::wheelTexture);
  }
};

}  // namespace game
