/*
 * Puts the menu's colours, panels and buttons together from the general scene builders, returning
 * plain JSON that the caller can extend. The widget goes in as the first component, because
 * Colored, FullScreen and the panels that use them edit component 0; CustomPanel and commands are
 * appended behind it. PlainButton sets a button's look, Command describes what it does, and
 * CommandButton joins the two.
 */
#include "content/scenes/menu/menu_style.h"

namespace content::scenes::menu {

// Built on the first call and kept until exit, so other files can use it without depending on the
// order in which statics are set up.
const Json& Accent() {
  static const Json c = Rgba(0.95f, 0.7f, 0.12f);
  return c;
}
const Json& Ink() {
  static const Json c = Rgba(0.08f, 0.08f, 0.1f);
  return c;
}
const Json& Dim() {
  static const Json c = Rgba(0.68f, 0.71f, 0.76f);
  return c;
}
const Json& Good() {
  static const Json c = Rgba(0.35f, 0.85f, 0.45f);
  return c;
}
const Json& PanelColor() {
  static const Json c = Rgba(0.08f, 0.1f, 0.14f, 0.86f);
  return c;
}

// The pivot keeps Place's default of 0.5, 0.5, which is what makes (cx, cy) the middle of the box
// and not a corner.
Place At(const std::string& anchorX, const std::string& anchorY, float cx, float cy, float w,
         float h) {
  Place p;
  p.x = anchorX;
  p.y = anchorY;
  p.ox = cx;
  p.oy = cy;
  p.w = w;
  p.h = h;
  return p;
}

Json Screen(const std::string& name, const Place& p, bool background) {
  Json o = Object(name);
  Json w = Widget("UiPanel", p);
  w["background"] = background;
  if (background) {
    w["color"] = PanelColor();
    w["raycastTarget"] = true;  // touches on the panel do not fall through to what is behind
  }
  AddComponent(o, std::move(w));
  AddComponent(o, {{"type", "CustomPanel"}});
  return o;
}

Json FullScreen(const std::string& name, bool background) {
  Json o = Screen(name, Fill(), background);
  // Screen added the UiPanel first, so component 0 is the panel. It reaches the canvas edges,
  // hence square corners.
  o["components"][0]["cornerRadius"] = 0;
  AddChild(o,
           CommandButton("btn_back", TopLeft(20, 16, 120, 72), "\u25C0", 34, "back", Look::Quiet));
  return o;
}

Json Box(const std::string& name, const Place& p) {
  Json o = Object(name);
  Json w = Widget("UiPanel", p);
  w["background"] = true;
  w["color"] = PanelColor();
  AddComponent(o, std::move(w));
  return o;
}

// Takes the object by value so that it can wrap a builder call in place. The object needs its
// widget as component 0, and a colour already there is replaced.
Json Colored(Json o, const Json& color) {
  o["components"][0]["color"] = color;
  return o;
}

Json Text(const std::string& name, const Place& p, const std::string& text, float size, bool bold,
          const std::string& alignment) {
  return LabelObject(name, p, text, size, bold, alignment);
}

Json Body(const std::string& name, const Place& p, const std::string& text, float size) {
  Json o = LabelObject(name, p, text, size, false, "UpperLeft");
  o["components"][0]["wrap"] = true;
  o["components"][0]["color"] = Dim();
  return o;
}

Json Command(const std::string& flag, const Json& extra) {
  // The flag is itself the field's name: "prev_map" writes "prev_map": true.
  Json c = {{"type", "MainMenu_Buttons"}, {"mainMenu", Ref(kMenu)}, {flag, true}};
  // Copied last, so a field in extra replaces one of the same name above.
  for (const auto& [k, v] : extra.items()) c[k] = v;
  return c;
}

Json PlainButton(const std::string& name, const Place& p, const std::string& caption,
                 float fontSize, Look look) {
  Json o = Object(name);
  Json b = Widget("UiButton", p);
  switch (look) {
    case Look::Primary:
      b["color"] = Accent();
      b["pressedColor"] = Rgba(1.0f, 0.84f, 0.4f);
      break;
    case Look::Secondary:
      b["color"] = Rgba(0.2f, 0.23f, 0.3f, 0.96f);
      b["pressedColor"] = Rgba(0.36f, 0.4f, 0.5f, 1);
      break;
    case Look::Quiet:
      b["color"] = Rgba(0.14f, 0.16f, 0.21f, 0.9f);
      b["pressedColor"] = Rgba(0.3f, 0.33f, 0.42f, 1);
      break;
  }
  b["cornerRadius"] = 18;
  AddComponent(o, std::move(b));
  Json label = LabelObject("caption", Fill(), caption, fontSize, true);
  // LabelObject turns the shadow on; it is turned off again for Primary, whose caption is
  // near-black on amber.
  label["components"][0]["shadow"] = look != Look::Primary;
  if (look == Look::Primary) label["components"][0]["color"] = Ink();
  AddChild(o, std::move(label));
  return o;
}

Json CommandButton(const std::string& name, const Place& p, const std::string& caption,
                   float fontSize, const std::string& flag, Look look, const Json& extra) {
  Json o = PlainButton(name, p, caption, fontSize, look);
  AddComponent(o, Command(flag, extra));
  return o;
}

}  // namespace content::scenes::menu
