#pragma once
// The 3D backdrop of the main menu: a bus depot hall where the chosen bus stands on a
// turntable under soft light. Its root objects, for any scene that shows the garage:
//
//   "Main Camera"       the menu camera at its opening pose (low, front-left of the bus)
//   "Normal_Cam_Point"  the camera's pose for the main screen (bus on the right of the view)
//   "Garage_Cam_Point"  the camera's pose for the garage (bus in the upper middle)
//   "Turntable"         the turning disc; its child "vehicle_spawn_pos" is the spot on its
//                       top, heading +z, where a display bus stands on its ground point
//   "HangingSign"       the depot's swinging name board
//   "Sun", "Lamps", "Hall" the light, the scene's ambient, fog and sky, and the hall
//
// The three camera poses keep their Euler angles close together (yaws 120 to 160, pitches
// 0 to 15), so that a glide between them that interpolates raw angles takes the short way.
// The materials, meshes and textures it uses are written into the tree.
#include <vector>

#include "content/content_writer.h"
#include "engine/assets/json.h"

namespace content::scenes {

std::vector<engine::Json> GarageBackdrop(ContentWriter& out);

}  // namespace content::scenes
