#include "game/bus/input_controller.h"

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

KB_COMPONENT(InputController)

bool InputController::gasPressed = false;
bool InputController::brakePressed = false;
bool InputController::leftPressed = false;
bool InputController::rightPressed = false;
bool InputController::sWheelPressed = false;
bool InputController::gearPressed = false;
bool InputController::blinkerPressed = false;
bool InputController::seatbeltPressed = false;

// Placeholder bodies, replaced as each part is built.
void InputController::RestartPressed() {}
bool InputController::CheckSomethingPressed() {
  return false;
}
void InputController::OnPress(bool) {}
void InputController::Awake() {}
void InputController::Update() {}

}  // namespace game
