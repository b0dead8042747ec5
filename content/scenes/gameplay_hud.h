#pragma once
// The driving HUD of the gameplay scene, on one canvas ("HUD"): the top bar (XP, countdown,
// passengers and their mood), the dashboard (speed, gear, rev needle, brake meter), the
// driving controls on Panel_Left and Panel_Right, the doors panel, and the pause, end of
// route, tutorial and driving-mode panels, the pop-up, the letterbox bars, the multiplayer
// players panel and the full-screen cover that fades out at the start.
//
// Every button carries an InputController with one role flag, and a key and gamepad button
// on its UiButton, so the keyboard and a gamepad press the same buttons a finger would.
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/json.h"

namespace content::scenes {

struct Hud {
  engine::Json root;  // the "HUD" canvas object
  // MainGameplay's fields with the references (or arrays of them) that wire them to the HUD.
  std::vector<std::pair<std::string, engine::Json>> mainFields;
};

// mainPath: the scene path of the object that carries MainGameplay.
Hud BuildGameplayHud(const std::string& mainPath);

}  // namespace content::scenes
