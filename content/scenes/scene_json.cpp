/*
 * Turns names, places and colours into the JSON objects from which the screens are assembled. A
 * Place from one of the corner functions goes through Widget, which writes the anchors and leaves
 * out values equal to the defaults; the label, sprite and panel builders then add their own fields
 * and store the result as the object's first component. Callers nest the finished objects with
 * AddChild.
 */
#include "content/scenes/scene_json.h"

namespace content::scenes {

Json Ref(const std::string& path) {
  return {{"ref", path}};
}

Json Object(const std::string& name, bool active) {
  Json o = {{"name", name}};
  // Written only when false: an object without the key is an active one.
  if (!active) o["active"] = false;
  return o;
}

void AddChild(Json& parent, Json child) {
  parent["children"].push_back(std::move(child));
}

// Appends, so the order of calls is the order of components; callers that edit component 0 rely on
// the widget being added first.
void AddComponent(Json& object, Json component) {
  object["components"].push_back(std::move(component));
}

namespace {
// The pivot counts from 0 at the left or top to 1 at the right or bottom. The values fill Place in
// the order its fields are declared.
Place Corner(const char* x, const char* y, float ox, float oy, float w, float h, float px,
             float py) {
  return {x, y, ox, oy, w, h, px, py};
}
}  // namespace

Place TopLeft(float dx, float dy, float w, float h) {
  return Corner("Left", "Top", dx, dy, w, h, 0, 0);
}
// dx is negated because offsets grow to the right while the inset runs leftwards. TopRight(30, 28,
// 440, 50) puts the right edge at 1250 on the 1280-wide canvas and the left edge at 810.
Place TopRight(float dx, float dy, float w, float h) {
  return Corner("Right", "Top", -dx, dy, w, h, 1, 0);
}
Place BottomLeft(float dx, float dy, float w, float h) {
  return Corner("Left", "Bottom", dx, -dy, w, h, 0, 1);
}
Place BottomRight(float dx, float dy, float w, float h) {
  return Corner("Right", "Bottom", -dx, -dy, w, h, 1, 1);
}
// On a centred axis the offset is a signed shift from the middle, not an inset.
Place TopCenter(float dx, float dy, float w, float h) {
  return Corner("Center", "Top", dx, dy, w, h, 0.5f, 0);
}
Place BottomCenter(float dx, float dy, float w, float h) {
  return Corner("Center", "Bottom", dx, -dy, w, h, 0.5f, 1);
}
Place MiddleLeft(float dx, float dy, float w, float h) {
  return Corner("Left", "Middle", dx, dy, w, h, 0, 0.5f);
}
Place MiddleRight(float dx, float dy, float w, float h) {
  return Corner("Right", "Middle", -dx, dy, w, h, 1, 0.5f);
}
Place Centered(float dx, float dy, float w, float h) {
  return Corner("Center", "Middle", dx, dy, w, h, 0.5f, 0.5f);
}
// The zero size is never written, since Widget leaves it out when both axes stretch.
Place Fill() {
  return Corner("Stretch", "Stretch", 0, 0, 0, 0, 0.5f, 0.5f);
}

Json Widget(const std::string& type, const Place& p) {
  Json w = {{"type", type}, {"anchorX", p.x}, {"anchorY", p.y}};
  if (p.ox != 0 || p.oy != 0) w["offset"] = {p.ox, p.oy};
  // With only one axis stretched, both numbers are still written.
  if (p.x != "Stretch" || p.y != "Stretch") w["size"] = {p.w, p.h};
  if (p.px != 0.5f || p.py != 0.5f) w["pivot"] = {p.px, p.py};
  return w;
}

Json PanelObject(const std::string& name, const Place& p, bool background, bool active) {
  Json o = Object(name, active);
  Json w = Widget("UiPanel", p);
  w["background"] = background;
  if (background) w["color"] = Rgba(0.08f, 0.1f, 0.14f, 0.86f);
  AddComponent(o, std::move(w));
  return o;
}

Json LabelObject(const std::string& name, const Place& p, const std::string& text, float size,
                 bool bold, const std::string& alignment) {
  Json o = Object(name);
  Json w = Widget("UiLabel", p);
  w["text"] = text;
  w["fontSize"] = size;
  if (bold) w["bold"] = true;
  if (alignment != "MiddleCenter") w["alignment"] = alignment;
  w["shadow"] = true;  // legible over the street as well as over panels
  AddComponent(o, std::move(w));
  return o;
}

Json SpriteObject(const std::string& name, const Place& p, const Json& color,
                  const std::string& texture) {
  Json o = Object(name);
  Json w = Widget("UiSprite", p);
  w["color"] = color;
  if (!texture.empty()) w["texture"] = texture;
  AddComponent(o, std::move(w));
  return o;
}

Json Rgba(float r, float g, float b, float a) {
  return {r, g, b, a};
}

}  // namespace content::scenes
