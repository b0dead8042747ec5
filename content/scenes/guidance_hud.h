#pragma once
// The route guidance of the driving HUD: a dark panel under the top bar, left of the camera
// and pause buttons, with the arrow toward the next stop, the distance left along the road,
// which stop it is and a small map of the route around the bus; and the pause panel's button
// that switches it off and on (key G).
#include <string>

#include "content/scenes/scene_json.h"

namespace content::scenes {

// The "Guidance" object, a child of the HUD canvas at hudPath; mainPath: the object that
// carries MainGameplay.
Json GuidancePanel(const std::string& hudPath, const std::string& mainPath);

// The toggle button at a place on a panel of the same canvas (parentPath: the scene path of
// the object it goes on, from the canvas's name).
Json GuidanceToggleButton(const Place& p, const std::string& parentPath);

}  // namespace content::scenes
