/*
 * Builds the first scene as JSON and writes it out once it parses. The canvas holds a loading
 * panel, shown at the start, and a hidden year-of-birth panel; a separate LoadingScreen object
 * receives references to the parts of both. Those references are paths made of object names, so
 * names in the panel builders and in Controller have to change together.
 */
#include "content/scenes/startup_scene.h"

#include "content/scenes/scene_json.h"
#include "engine/assets/object_template.h"

namespace content::scenes {
namespace {

// The same amber accent as the driving HUD, over a calm night-blue backdrop.
const Json kAccent = Rgba(0.95f, 0.7f, 0.12f);
// These colours are built during static setup; Rgba works from its arguments alone, so no other
// file's statics have to be ready first.
const Json kDim = Rgba(0.62f, 0.65f, 0.7f);
const Json kPanel = Rgba(0.12f, 0.14f, 0.19f, 0.85f);
const Json kButton = Rgba(0.55f, 0.38f, 0.05f, 0.95f);

// Seconds the bar takes to fill on the first run (later runs use 15 s as an upper bound).
constexpr float kFirstRunSeconds = 5.0f;

// Names the root object and starts every reference in Controller, so the two cannot drift apart.
constexpr const char* kCanvas = "Canvas";

Json Colored(Json o, const Json& color) {
  o["components"][0]["color"] = color;
  return o;
}

// PanelObject already gives the panel a colour; it is replaced here with this screen's own.
Json Box(const std::string& name, const Place& p) {
  Json o = PanelObject(name, p, true);
  o["components"][0]["color"] = kPanel;
  return o;
}

// The button carries a keyboard key but no command component. What it does is left to
// LoadingScreen, which gets a reference to it.
Json Button(const std::string& name, const Place& p, const std::string& caption, float size,
            const char* key, bool active = true) {
  Json o = Object(name, active);
  Json b = Widget("UiButton", p);
  b["color"] = kButton;
  b["key"] = key;
  AddComponent(o, std::move(b));
  AddChild(o, LabelObject("caption", Fill(), caption, size, true));
  return o;
}

Json LoadingPanel() {
  Json o = Object("panel_loading");
  AddComponent(o, Widget("UiPanel", Fill()));
  // The name goes with the bar, clear of the age panel that takes its place.
  AddChild(o, Colored(LabelObject("title", TopCenter(0, 150, 900, 120), "KERBSIDE", 104, true),
                      kAccent));
  AddChild(o,
           Colored(LabelObject("subtitle", TopCenter(0, 270, 900, 44), "CITY BUS DRIVER", 30, true),
                   kDim));
  // On the 1280 × 720 canvas the box covers x 260 to 1020 and y 500 to 650. Its name is part of
  // the paths in Controller.
  Json box = Box("box", BottomCenter(0, 70, 760, 150));
  AddChild(box,
           LabelObject("caption", TopLeft(36, 18, 400, 44), "LOADING", 30, true, "MiddleLeft"));
  AddChild(box, Colored(LabelObject("txt_progress", TopRight(36, 18, 200, 44), "0%", 30, true,
                                    "MiddleRight"),
                        kAccent));
  Json bar = Object("loading_progress");
  // 688 is the box's width of 760 less 36 on each side, which lines the bar up with the two texts
  // above it.
  Json slider = Widget("UiSlider", BottomCenter(0, 40, 688, 18));
  // The slider serves as a progress bar, so it takes no input and shows no thumb.
  slider["interactable"] = false;
  slider["showThumb"] = false;
  // The bar's range is in seconds, not percent: with a maximum of 5, a value of 2.5 is half full.
  slider["maxValue"] = kFirstRunSeconds;
  slider["fillColor"] = kAccent;
  slider["color"] = Rgba(0.2f, 0.22f, 0.26f, 0.9f);
  AddComponent(bar, std::move(slider));
  AddChild(box, std::move(bar));
  AddChild(o, std::move(box));
  return o;
}

// The age panel keeps right of the medium-rectangle advert, which comes up with it at the
// middle of the left edge (300 wide).
Json AgePanel() {
  // Starts inactive, while the loading panel starts active.
  Json o = Object("panel_select_age", false);
  Json area = Widget("UiPanel", Fill());
  // Keeps the left 300 units free for the advert. The box is centred in the remaining 980, so its
  // middle lies at 300 + 490 = 790.
  area["margins"] = {300, 0, 0, 0};
  AddComponent(o, std::move(area));
  Json box = Box("box", Centered(0, 20, 640, 470));
  AddChild(box, LabelObject("title", TopCenter(0, 22, 600, 60), "YEAR OF BIRTH", 44, true));
  AddChild(box, Colored(LabelObject("hint", TopCenter(0, 86, 600, 36),
                                    "Choose the year you were born", 24),
                        kDim));
  // The two neighbouring years start empty, and LoadingScreen holds references to all three
  // labels. Widths of 150, 180 and 150 at -170, 0 and 170 leave 5 units between them.
  AddChild(box, Colored(LabelObject("txt_pre", Centered(-170, -20, 150, 70), "", 36), kDim));
  AddChild(box, Colored(LabelObject("txt_select", Centered(0, -20, 180, 90), "YEAR", 56, true),
                        kAccent));
  AddChild(box, Colored(LabelObject("txt_next", Centered(170, -20, 150, 70), "", 36), kDim));
  // The arrows stand 130 up from the bottom, clear of the confirm button, which reaches from 24 to
  // 24 + 88 = 112.
  AddChild(box, Button("btn_pre", BottomLeft(40, 130, 130, 96), "\u25C0", 44, "LeftArrow"));
  AddChild(box, Button("btn_next", BottomRight(40, 130, 130, 96), "\u25B6", 44, "RightArrow"));
  // Shown a few seconds after the first change of year.
  AddChild(box,
           Button("btn_complete", BottomCenter(0, 24, 300, 88), "CONFIRM", 32, "Return", false));
  AddChild(o, std::move(box));
  return o;
}

Json Canvas() {
  Json root = Object(kCanvas);
  AddComponent(root, {{"type", "UiCanvas"}});
  AddChild(root, SpriteObject("backdrop", Fill(), Rgba(0.05f, 0.08f, 0.13f)));
  AddChild(root, LoadingPanel());
  AddChild(root, AgePanel());
  return root;
}

Json Controller() {
  // Both prefixes end in a slash, so a child's name can be appended directly. They include "box"
  // because the controls hang inside each panel's box, not on the panel itself.
  const std::string loading = std::string(kCanvas) + "/panel_loading/box/";
  const std::string age = std::string(kCanvas) + "/panel_select_age/box/";
  Json o = Object("LoadingScreen");
  // btn_complete is passed twice, as buttonComplete and as buttonSelect, so renaming it means
  // changing both entries.
  AddComponent(o, {{"type", "LoadingScreen"},
                   {"panelLoading", Ref(std::string(kCanvas) + "/panel_loading")},
                   {"panelSelectAge", Ref(std::string(kCanvas) + "/panel_select_age")},
                   {"buttonComplete", Ref(age + "btn_complete")},
                   {"loadingProgress", Ref(loading + "loading_progress")},
                   {"txtProgress", Ref(loading + "txt_progress")},
                   {"txtPre", Ref(age + "txt_pre")},
                   {"txtSelect", Ref(age + "txt_select")},
                   {"txtNext", Ref(age + "txt_next")},
                   {"buttonPre", Ref(age + "btn_pre")},
                   {"buttonNext", Ref(age + "btn_next")},
                   {"buttonSelect", Ref(age + "btn_complete")}});
  return o;
}

}  // namespace

Json StartupScene() {
  Json remote = Object("RemoteConfig");
  AddComponent(remote, {{"type", "RemoteConfig"}});
  return {{"objects", {Controller(), Canvas(), std::move(remote)}}};
}

// The scene is parsed as a check before anything is written. On failure each error is passed on to
// the writer and no scene file is written; on success the original JSON is stored, not the parsed
// result.
void WriteStartupScene(ContentWriter& out) {
  const Json scene = StartupScene();
  engine::ErrorList errors;
  if (!engine::ObjectTemplate::Parse(scene, "Scenes/Startup", errors)) {
    for (const std::string& e : errors.errors()) out.AddError(e);
    return;
  }
  out.WriteJson("Scenes/Startup", scene);
}

}  // namespace content::scenes
