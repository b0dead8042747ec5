/*
 * Builds the main menu as one list of root objects and writes it once the engine's parser has
 * accepted it. The two controllers hold no widgets: they point at panels, buttons and labels by
 * scene path, while the panel functions give those objects their names. Renaming an object there
 * therefore means changing its path here. References may point forward in the list, as the
 * controllers come first and the canvas last.
 */
#include "content/scenes/main_menu_scene.h"

#include "content/scenes/garage_backdrop.h"
#include "content/scenes/menu/menu_panels.h"
#include "content/scenes/menu/menu_style.h"
#include "engine/assets/object_template.h"

namespace content::scenes {
namespace {

using namespace menu;

// Turns a path below the canvas into a full scene path. Root objects such as "Garage" go to Ref by
// their bare names instead.
std::string Canvas(const std::string& path) {
  return std::string(kCanvas) + "/" + path;
}

Json CanvasObject(const std::vector<MapSummary>& maps) {
  Json root = Object(kCanvas);
  AddComponent(root, {{"type", "UiCanvas"}, {"navigation", true}});
  // Screens that fill the screen first, then the bar of figures over them, then the dialogs.
  AddChild(root, GaragePanel());
  AddChild(root, MapChooserPanel(maps));
  AddChild(root, FreeRidePanel());
  AddChild(root, MainPanel());
  AddChild(root, LeftPanel());
  AddChild(root, RightPanel());
  AddChild(root, Header());
  AddChild(root, StatsPanel());
  AddChild(root, AboutPanel());
  AddChild(root, SettingsPanel());
  AddChild(root, MultiplayerPanel());
  AddChild(root, MultiplayerMapPanel());
  AddChild(root, PromotionPanel());
  AddChild(root, RatePanel());
  AddChild(root, BeforeExitPanel());
  AddChild(root, OptionsPanel());
  // The scene fades in from black.
  AddChild(root, SpriteObject("transition", Fill(), Rgba(0, 0, 0)));
  return root;
}

Json MenuController() {
  Json o = Object(kMenu);
  Json c = {{"type", "MainMenu"}};
  // Each name serves twice, as the field of the MainMenu component and as the object's name under
  // the canvas, so the two must stay the same.
  for (const char* p : {"Panel_Main", "Panel_Left", "Panel_Right", "Panel_Stats", "Panel_About",
                        "Panel_Settings", "Panel_ChooseBus", "Panel_MapChooser", "Panel_FreeRide",
                        "Panel_Rate", "Panel_Multiplayer", "Panel_Multiplayer2",
                        "Panel_NewGameAdd", "Panel_BeforeExit"})
    c[p] = Ref(Canvas(p));
  c["transition"] = Ref(Canvas("transition"));
  c["vehChooser"] = Ref("Garage");
  // The sign, the main camera and the two camera points are roots that GarageBackdrop has to
  // supply under exactly these names.
  c["hanging"] = Ref("HangingSign");
  // The header wraps each value label in a cell named after it, so top_xp is found at
  // Header/top_xp_cell/top_xp.
  for (const char* stat : {"top_xp", "top_distance", "top_playtime", "top_level"})
    c[stat] = Ref(Canvas(std::string("Header/") + stat + "_cell/" + stat));
  c["mainCamera"] = Ref("Main Camera");
  c["Normal_Cam_Point"] = Ref("Normal_Cam_Point");
  c["Garage_Cam_Point"] = Ref("Garage_Cam_Point");
  const std::string sky = "Panel_FreeRide/sky/";
  for (const char* w : {"weather_day", "weather_night", "weather_clear", "weather_rain",
                        "weather_snow", "weather_fog"})
    c[w] = Ref(Canvas(sky + w));
  c["futureAd"] = Ref("FutureAd");
  c["adTexture"] = Ref(Canvas("Panel_NewGameAdd/picture"));
  c["panelSetting"] = Ref(kOptionsPath);
  c["roomMenu"] = Ref(Canvas("Panel_Multiplayer"));
  AddComponent(o, std::move(c));
  return o;
}

// The paths follow the tree that GaragePanel builds. The price is a direct child of the info box,
// but a figure lies one level deeper inside its row: the torque is at
// Panel_BusInfo/val_torque_row/val_torque.
Json GarageController() {
  const std::string panel = "Panel_ChooseBus/";
  const std::string info = panel + "Panel_BusInfo/";
  Json o = Object("Garage");
  AddComponent(o, {{"type", "VehicleChooser"},
                   {"btn_select", Ref(Canvas(panel + "bar/btn_select"))},
                   {"btn_purchase", Ref(Canvas(panel + "bar/btn_purchase"))},
                   {"btn_share_unlock", Ref(Canvas(panel + "btn_share_unlock"))},
                   {"vehicle_price", Ref(Canvas(info + "vehicle_price"))},
                   {"vehicle_spawn_pos", Ref("Turntable/vehicle_spawn_pos")},
                   {"Panel_BusInfo", Ref(Canvas(panel + "Panel_BusInfo"))},
                   {"val_horsepower", Ref(Canvas(info + "val_horsepower_row/val_horsepower"))},
                   {"val_torque", Ref(Canvas(info + "val_torque_row/val_torque"))},
                   {"val_maxpassengers",
                    Ref(Canvas(info + "val_maxpassengers_row/val_maxpassengers"))},
                   {"txt_UnlockAds", Ref(Canvas(info + "txt_UnlockAds_row/txt_UnlockAds"))},
                   {"val_model", Ref(Canvas(info + "val_model"))}});
  return o;
}

}  // namespace

Json MainMenuScene(ContentWriter& out, const std::vector<MapSummary>& maps) {
  Json objects = Json::array();
  objects.push_back(MenuController());
  objects.push_back(GarageController());
  Json promotion = Object("FutureAd");
  AddComponent(promotion, {{"type", "FutureAd"}});
  objects.push_back(std::move(promotion));
  // The social network's and the games service's callbacks reach the menu through these.
  for (const char* listener : {"FacebookSNSListener", "GoogleGPGSListener"}) {
    Json o = Object(listener);
    AddComponent(o, {{"type", listener}, {"mainMenu", Ref(kMenu)}});
    objects.push_back(std::move(o));
  }
  // GarageBackdrop takes the writer, which is why building the scene needs one even before
  // anything of the scene itself is written.
  for (Json& o : GarageBackdrop(out)) objects.push_back(std::move(o));
  objects.push_back(CanvasObject(maps));
  return {{"objects", std::move(objects)}};
}

void WriteMainMenuScene(ContentWriter& out, const std::vector<MapSummary>& maps) {
  const Json scene = MainMenuScene(out, maps);
  engine::ErrorList errors;
  // The parse serves as a check alone. If it fails, its messages are passed on to the writer's
  // errors and the scene file is not written.
  if (!engine::ObjectTemplate::Parse(scene, "Scenes/MainMenu", errors)) {
    for (const std::string& e : errors.errors()) out.AddError(e);
    return;
  }
  out.WriteJson("Scenes/MainMenu", scene);
}

}  // namespace content::scenes

