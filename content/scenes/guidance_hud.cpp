#include "content/scenes/guidance_hud.h"

namespace content::scenes {
namespace {

// The HUD's accent, which the route line and the arrow share, and a quieter white for the
// caption.
const Json kAccent = Rgba(0.95f, 0.7f, 0.12f);
const Json kCaption = Rgba(0.82f, 0.85f, 0.9f);

constexpr const char* kName = "Guidance";

}  // namespace

Json GuidancePanel(const std::string& hudPath, const std::string& mainPath) {
  const std::string at = hudPath + "/" + kName;
  const std::string panelAt = at + "/panel";
  Json o = Object(kName);
  AddComponent(o, {{"type", "RouteGuidance"},
                   {"main", Ref(mainPath)},
                   {"panel", Ref(panelAt)},
                   {"arrow", Ref(panelAt + "/arrow")},
                   {"distance", Ref(panelAt + "/distance")},
                   {"caption", Ref(panelAt + "/caption")},
                   {"minimap", Ref(panelAt + "/minimap")}});

  // Under the top bar, left of the camera button: clear of the banner in the middle and of
  // the controls at the edges. It shows once the drive has a route to follow.
  Json panel = Object("panel", false);
  Json w = Widget("UiPanel", TopRight(228, 86, 184, 240));
  w["background"] = true;
  w["cornerRadius"] = 18;
  w["color"] = Rgba(0.06f, 0.07f, 0.1f, 0.6f);
  AddComponent(panel, std::move(w));

  Json arrow = Object("arrow");
  Json a = Widget("GuidanceArrow", TopLeft(10, 8, 60, 60));
  a["color"] = kAccent;
  AddComponent(arrow, std::move(a));
  AddChild(panel, std::move(arrow));
  AddChild(panel, LabelObject("distance", TopLeft(76, 6, 104, 40), "", 34, true, "MiddleLeft"));
  Json caption = LabelObject("caption", TopLeft(76, 44, 104, 24), "", 15, true, "MiddleLeft");
  caption["components"][0]["color"] = kCaption;
  AddChild(panel, std::move(caption));

  Json map = Object("minimap");
  Json m = Widget("RouteMinimap", BottomCenter(0, 8, 158, 158));
  m["color"] = kAccent;
  AddComponent(map, std::move(m));
  AddChild(panel, std::move(map));

  AddChild(o, std::move(panel));
  return o;
}

Json GuidanceToggleButton(const Place& p, const std::string& parentPath) {
  const std::string hudPath = parentPath.substr(0, parentPath.find('/'));
  const std::string at = parentPath + "/pause_btn_guidance";
  Json o = Object("pause_btn_guidance");
  Json b = Widget("UiButton", p);
  b["key"] = "G";
  b["gamepadButton"] = "A";
  AddComponent(o, std::move(b));
  AddComponent(o, {{"type", "GuidanceToggle"},
                   {"guidance", Ref(hudPath + "/" + kName)},
                   {"caption", Ref(at + "/caption")}});
  AddChild(o, LabelObject("caption", Fill(), "\u2691 GUIDANCE: ON", 28, true));
  return o;
}

}  // namespace content::scenes
