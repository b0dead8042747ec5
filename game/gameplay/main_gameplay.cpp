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

// The controller's work is split by concern: main_gameplay_setup.cpp (building the drive,
// weather, device range, panels), main_gameplay_loop.cpp (the per-frame drive),
// main_gameplay_events.cpp (stops, crashes, pop-ups, the end of the route, rewards, pause,
// tutorial, engine start) and main_gameplay_hud.cpp (button faces, countdown text).

}  // namespace game
