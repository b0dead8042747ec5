#include "game/bus/vehicle.h"

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/label.h"
#include "engine/ui/play_animation.h"
#include "engine/ui/slider.h"
#include "engine/ui/widget.h"
#include "engine/vehicle/axles.h"
#include "engine/vehicle/engine_sound.h"
#include "game/bus/cam_fixed.h"
#include "game/bus/cam_interior.h"
#include "game/bus/cam_mouse_orbit.h"
#include "game/bus/camera_control.h"
#include "game/bus/car_cameras.h"
#include "game/bus/door.h"
#include "game/bus/mirror.h"
#include "game/bus/touch_steering_wheel.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/bus/vehicle_light.h"
#include "game/bus/wipers.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/popup.h"

namespace game {

KB_COMPONENT(Vehicle)

// Placeholder bodies, replaced as each part is built.
void Vehicle::BusDoors() {}
void Vehicle::AddPassengerSitDown(int) {}
int Vehicle::GetPassengerToExit() {
  return 0;
}
void Vehicle::PassengerExitBus(bool) {}
void Vehicle::HideSitPassengers() {}
void Vehicle::Headlights(int) {}
int Vehicle::HeadlightSwitch() {
  return headlight_phase;
}
void Vehicle::TurnSignals(int) {}
void Vehicle::Blinkers(int, bool) {}
void Vehicle::Hazards() {}
void Vehicle::HazardLights(bool) {}
void Vehicle::StopLights(bool) {}
void Vehicle::RearLights(bool) {}
void Vehicle::Horn(bool) {}
void Vehicle::WiperSwitch() {}
void Vehicle::SwitchMirrors(bool) {}
void Vehicle::SwitchRain(bool) {}
void Vehicle::Suspensions(bool) {}
std::vector<engine::Ref<engine::Object>>& Vehicle::SeatGroup(int) {
  return passengers_sit_tip0;
}
std::int32_t& Vehicle::SeatIndex(int) {
  return pass_sit_index_0;
}
void Vehicle::Awake() {}
void Vehicle::Start() {}
void Vehicle::LateUpdate() {}
void Vehicle::FixedUpdate() {}
void Vehicle::OnTriggerEnter(engine::Collider&) {}
void Vehicle::OnTriggerExit(engine::Collider&) {}
void Vehicle::OnCollisionEnter(const engine::Collision&) {}

}  // namespace game
