/*
 * Builds the logo scene as JSON and writes it once the engine's parser has accepted it. LogoScene
 * puts a backdrop and the logo group on a canvas, next to an Intro object that points at the group
 * by its scene path. The logo starts at zero alpha, so the backdrop stands alone until that value
 * is raised.
 */
#include "content/scenes/logo_scene.h"

#include "content/scenes/scene_json.h"
#include "engine/assets/object_template.h"

namespace content::scenes {
namespace {

// The loading screen's colours: the HUD's amber accent on night blue.
const Json kAccent = Rgba(0.95f, 0.7f, 0.12f);
const Json kDim = Rgba(0.62f, 0.65f, 0.7f);

// The widget must be the object's first component, since the colour goes straight into
// components[0].
Json Colored(Json o, const Json& color) {
  o["components"][0]["color"] = color;
  return o;
}

// The logo: the name over an amber kerb line and the strap line; it starts unseen.
Json Logo() {
  Json o = Object("logo");
  Json panel = Widget("UiPanel", Centered(0, -10, 900, 300));
  panel["alpha"] = 0;
  AddComponent(o, std::move(panel));
  AddChild(
      o, Colored(LabelObject("name", TopCenter(0, 40, 900, 130), "KERBSIDE", 120, true), kAccent));
  AddChild(o, SpriteObject("kerb", TopCenter(0, 180, 560, 10), kAccent));
  AddChild(o, Colored(LabelObject("strap", TopCenter(0, 214, 900, 48), "CITY BUS DRIVER", 34, true),
                      kDim));
  return o;
}

}  // namespace

Json LogoScene() {
  Json canvas = Object("Canvas");
  AddComponent(canvas, {{"type", "UiCanvas"}});
  AddChild(canvas, SpriteObject("backdrop", Fill(), Rgba(0.05f, 0.08f, 0.13f)));
  AddChild(canvas, Logo());
  Json intro = Object("Intro");
  AddComponent(intro, {{"type", "Intro"}, {"logo", Ref("Canvas/logo")}});
  return {{"objects", {std::move(intro), std::move(canvas)}}};
}

void WriteLogoScene(ContentWriter& out) {
  const Json scene = LogoScene();
  engine::ErrorList errors;
  if (!engine::ObjectTemplate::Parse(scene, "Scenes/Logo", errors)) {
    for (const std::string& e : errors.errors()) out.AddError(e);
    return;
  }
  out.WriteJson("Scenes/Logo", scene);
}

}  // namespace content::scenes
