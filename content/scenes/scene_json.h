#pragma once
// Small builders of scene JSON for the screens: objects, widgets and references, in the
// object/component format of engine/assets/object_template.h. Widgets name their anchors
// and offsets on the 1280 × 720 canvas (engine/ui/widget.h).
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/json.h"

namespace content::scenes {

using engine::Json;

// {"ref": path}: a scene reference, from a root object's name ("HUD/Panel_Doors").
Json Ref(const std::string& path);

// An object with no components.
Json Object(const std::string& name, bool active = true);
void AddChild(Json& parent, Json child);
void AddComponent(Json& object, Json component);

// Where a widget hangs on its parent: anchors, offset of its pivot, size and pivot.
struct Place {
  std::string x = "Center";  // Left, Center, Right, Stretch
  std::string y = "Middle";  // Top, Middle, Bottom, Stretch
  float ox = 0, oy = 0;      // offset, canvas units, y down
  float w = 100, h = 100;
  float px = 0.5f, py = 0.5f;  // pivot
};
// The corners and edges of the parent, with the widget inside it: a box of w × h whose
// nearest corner lies (dx, dy) in from that corner.
Place TopLeft(float dx, float dy, float w, float h);
Place TopRight(float dx, float dy, float w, float h);
Place BottomLeft(float dx, float dy, float w, float h);
Place BottomRight(float dx, float dy, float w, float h);
Place TopCenter(float dx, float dy, float w, float h);
Place BottomCenter(float dx, float dy, float w, float h);
Place MiddleLeft(float dx, float dy, float w, float h);
Place MiddleRight(float dx, float dy, float w, float h);
Place Centered(float dx, float dy, float w, float h);
// The parent's whole rectangle.
Place Fill();

// A widget component of the given type at a place; more fields are added by the caller.
Json Widget(const std::string& type, const Place& p);

// Common widget objects.
Json PanelObject(const std::string& name, const Place& p, bool background, bool active = true);
Json LabelObject(const std::string& name, const Place& p, const std::string& text, float size,
                 bool bold = false, const std::string& alignment = "MiddleCenter");
// A plain rectangle in a colour, or a whole texture when texture is not empty.
Json SpriteObject(const std::string& name, const Place& p, const Json& color,
                  const std::string& texture = "");

// RGBA.
Json Rgba(float r, float g, float b, float a = 1);

}  // namespace content::scenes
