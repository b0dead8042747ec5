#include "game/gameplay/main_gameplay.h"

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

KB_COMPONENT(MainGameplay)

bool MainGameplay::paused = false;

// Placeholder bodies, replaced as each part is built.
std::string MainGameplay::GetMapName() {
  return {};
}
std::string MainGameplay::GetRouteName() {
  return {};
}
void MainGameplay::DeviceRange() {}
void MainGameplay::CameraCullDistances(float, float, float) {}
void MainGameplay::SetWeather(int) {}
void MainGameplay::HideMainPanels(bool) {}
void MainGameplay::SetGUISteering() {}
void MainGameplay::DrivingModeSet() {}
void MainGameplay::BusStop(bool) {}
void MainGameplay::Crash() {}
void MainGameplay::PlayScarySounds() {}
void MainGameplay::PopupXP(const std::string&, int, int) {}
void MainGameplay::WinFail(bool, const std::string&) {}
void MainGameplay::Pause(bool) {}
void MainGameplay::Tutorial(bool) {}
void MainGameplay::ShowMultiplayerStats() {}
void MainGameplay::StartEngine() {}
void MainGameplay::OnRewardXpBonus() {}
void MainGameplay::PassLevelAds() {}
void MainGameplay::TurnSignals(int) {}
void MainGameplay::HeadlightsPhase(int) {}
void MainGameplay::AutoGearSwitch(int) {}
std::string MainGameplay::FormatCountdown(int) {
  return {};
}
void MainGameplay::Awake() {}
void MainGameplay::OnEnable() {}
void MainGameplay::Start() {}
void MainGameplay::Update() {}

}  // namespace game
