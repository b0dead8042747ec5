// The career's map carousel with each map's route list, and the free ride's screen.
#include <cstdio>

#include "content/scenes/menu/menu_panels.h"
#include "content/scenes/menu/menu_style.h"

namespace content::scenes::menu {
namespace {

constexpr const char* kTitles[] = {"DOWNTOWN",  "OLD TOWN",   "GARDEN SUBURB", "INDUSTRIAL",
                                   "RING ROAD", "WATERFRONT", "HILLSIDE",      "CAMPUS",
                                   "MARKET",    "NEW TOWN",   "INTERCHANGE",   "AIRPORT LINK",
                                   "NIGHT-LIFE"};
constexpr int kTitleCount = static_cast<int>(sizeof kTitles / sizeof kTitles[0]);

// Indexed by the weather code: four daytime kinds, then the same four at night in the same order,
// so code + 4 is the night version. RouteLine wraps its index by 8, which needs exactly eight
// entries here.
const char* kWeatherWords[8] = {"Sunny",        "Rain",        "Snow",        "Fog",
                                "Starry night", "Rainy night", "Snowy night", "Foggy night"};

// Builds the small figures line under a route's name. snprintf cuts the text to fit the buffer, so
// a longer line is shortened rather than overrunning it.
std::string RouteLine(const RouteSummary& r) {
  char buf[128];
  // Adding 30 before the whole division rounds to the nearest minute: 89 s gives 119 / 60 = 1, 90
  // s gives 120 / 60 = 2.
  const int minutes = (r.seconds + 30) / 60;
  // The double remainder keeps the weather index within 0 to 7 even for a negative code: -1 % 8 is
  // -1, plus 8 is 7, "Foggy night"; 9 wraps to 1, "Rain".
  std::snprintf(buf, sizeof buf, "%d stops \u00B7 %.1f km \u00B7 %d min \u00B7 %s", r.stops,
                r.length_m / 1000.0f, minutes, kWeatherWords[(r.weather % 8 + 8) % 8]);
  return buf;
}

// A route's button: its name and figures, and three badges of which its state shows one.
Json RouteButton(int map, const RouteSummary& r, float y, bool first) {
  // This path must spell out the names given by MapChooserPanel, MapElement and the button below.
  // Renaming an object in one place only would leave the MenuRoute references pointing at nothing.
  const std::string path = std::string(kCanvas) + "/Panel_MapChooser/maps/map" +
                           std::to_string(map) + "/routes/route" + std::to_string(r.number);
  Json b =
      PlainButton("route" + std::to_string(r.number), At("Center", "Top", 0, y, 560, 84), "", 26);
  // Component 0 is the UiButton that PlainButton puts in first; MenuRoute is appended behind it
  // later.
  if (first) b["components"][0]["defaultFocus"] = true;
  // PlainButton comes with a caption that fills the button. It is dropped here because the name,
  // figures and badges take its place.
  b["children"].clear();
  // Map 0 shows its route numbers as they are, the other maps one higher: number 2 reads "ROUTE 2"
  // on map 0 and "ROUTE 3" on map 4.
  const std::string name =
      r.tutorial ? "TUTORIAL" : "ROUTE " + std::to_string(r.number + (map == 0 ? 0 : 1));
  AddChild(b, Text("name", TopLeft(22, 8, 360, 38), name, 27, true, "MiddleLeft"));
  AddChild(
      b, Colored(Text("figures", BottomLeft(22, 8, 400, 30), RouteLine(r), 18, false, "MiddleLeft"),
                 Dim()));
  // The three state objects are all written active, with their badges in the same spot. MenuRoute
  // gets a reference to each, so their names must match the paths given there.
  Json locked = Object("locked");
  AddChild(locked, SpriteObject("veil", Fill(), Rgba(0.05f, 0.06f, 0.08f, 0.55f)));
  AddChild(locked,
           Colored(Text("badge", MiddleRight(20, 0, 150, 40), "LOCKED", 22, true, "MiddleRight"),
                   Dim()));
  AddChild(b, std::move(locked));
  Json unlocked = Object("unlocked");
  AddChild(unlocked, Colored(Text("badge", MiddleRight(20, 0, 150, 40), "PLAY \u25B6", 26, true,
                                  "MiddleRight"),
                             Accent()));
  AddChild(b, std::move(unlocked));
  Json done = Object("done");
  AddChild(done, Colored(Text("badge", MiddleRight(20, 0, 150, 40), "DONE \u2713", 26, true,
                              "MiddleRight"),
                         Good()));
  AddChild(b, std::move(done));
  // The ids are the raw map and route numbers, not the raised number shown in the button's name.
  AddComponent(b, {{"type", "MenuRoute"},
                   {"locked", Ref(path + "/locked")},
                   {"unlocked", Ref(path + "/unlocked")},
                   {"done", Ref(path + "/done")},
                   {"map_id", map},
                   {"route_id", r.number},
                   {"mainMenu", Ref(kMenu)}});
  return b;
}

// One element of the carousel: the map's picture, name and character, and its routes.
Json MapElement(const MapSummary& m) {
  // Only map 0 starts active, so the carousel opens on it; a list without a map 0 would start with
  // every element inactive.
  Json o = Object("map" + std::to_string(m.number), m.number == 0);
  AddComponent(o, Widget("UiPanel", Fill()));
  // At places the middle of the box, so each sum is a margin plus half the size: 40 + 580 / 2
  // across and 110 + 400 / 2 down. The frame covers x 40 to 620 and y 110 to 510.
  Json frame = Box("frame", At("Left", "Top", 40 + 290, 110 + 200, 580, 400));
  AddChild(frame, SpriteObject("picture", TopCenter(0, 10, 560, 315), Rgba(1, 1, 1),
                               MapPicture(m.number)));
  AddChild(frame, Colored(Text("name", BottomLeft(16, 10, 400, 44), MapTitle(m.number), 32, true,
                               "MiddleLeft"),
                          Accent()));
  // Map numbers count from 0 but are shown from 1, so map 0 reads "MAP 1 / 13". The total is fixed
  // text and does not follow the list of maps.
  AddChild(frame,
           Colored(Text("number", BottomRight(16, 14, 160, 36),
                        "MAP " + std::to_string(m.number + 1) + " / 13", 20, true, "MiddleRight"),
                   Dim()));
  AddChild(o, std::move(frame));
  AddChild(o, Colored(Text("character", At("Left", "Top", 40 + 290, 536, 580, 34), m.character, 20),
                      Dim()));
  Json routes = Object("routes");
  // Measured from the right edge: on the 1280-wide canvas the middle lies at 960, so the list
  // covers x 670 to 1250 and y 110 to 570.
  AddComponent(routes, Widget("UiPanel", At("Right", "Top", -30 - 290, 110 + 230, 580, 460)));
  // The middle of the first button, half its height of 84, so its top meets the panel's top. Steps
  // of 92 leave gaps of 8. A fifth button ends at 42 + 4 * 92 + 42 = 452, within the panel's 460;
  // a sixth would run past it.
  float y = 42;
  bool first = true;
  for (const RouteSummary& r : m.routes) {
    AddChild(routes, RouteButton(m.number, r, y, first));
    first = false;
    y += 92;
  }
  AddChild(o, std::move(routes));
  return o;
}

}  // namespace

// A number below 0 or past the last title gives "CITY". The result points at static text, so the
// caller neither frees it nor has to copy it.
const char* MapTitle(int map) {
  return map >= 0 && map < kTitleCount ? kTitles[map] : "CITY";
}

// No range check here, unlike MapTitle: any number becomes a path.
std::string MapPicture(int map) {
  return "UI/Maps/map" + std::to_string(map);
}

// Adds one element per map and hands the MapChooser component a reference to each, in the same
// order as the list. The panel's name has to agree with kMapChooserPath, from which those
// references are built.
Json MapChooserPanel(const std::vector<MapSummary>& maps) {
  Json o = FullScreen("Panel_MapChooser", true);
  AddChild(o, Text("title", TopRight(30, 28, 440, 50), "CHOOSE A ROUTE", 36, true, "MiddleRight"));
  const Json chooser = {{"mapChooser", Ref(kMapChooserPath)}};
  // Both arrows sit under the picture frame, flush with its sides: this one starts at x 40, and
  // the next one ends at 40 + 580 = 620.
  AddChild(o, CommandButton("btn_prev_map", At("Left", "Top", 40 + 48, 110 + 500, 96, 84), "\u25C0",
                            36, "prev_map", Look::Secondary, chooser));
  AddChild(o, CommandButton("btn_next_map", At("Left", "Top", 40 + 580 - 48, 110 + 500, 96, 84),
                            "\u25B6", 36, "next_map", Look::Secondary, chooser));
  Json list = Object("maps");
  // Made an array at once, so an empty list of maps still writes an array.
  Json refs = Json::array();
  for (const MapSummary& m : maps) {
    AddChild(list, MapElement(m));
    refs.push_back(Ref(kMapChooserPath + "/maps/map" + std::to_string(m.number)));
  }
  AddChild(o, std::move(list));
  AddComponent(o, {{"type", "MapChooser"}, {"maps", refs}});
  return o;
}

Json FreeRidePanel() {
  Json o = FullScreen("Panel_FreeRide", true);
  AddChild(o, Text("title", TopRight(30, 28, 440, 50), "FREE RIDE", 36, true, "MiddleRight"));

  // Middle-based again: the box covers x 40 to 440 and y 150 to 650, level with the grid of maps
  // on the right.
  Json sky = Box("sky", At("Left", "Top", 40 + 200, 150 + 250, 400, 500));
  AddChild(sky, Text("caption_time", TopCenter(0, 16, 360, 40), "TIME OF DAY", 24, true));
  AddChild(sky, CommandButton("weather_day", TopLeft(20, 62, 174, 84), "DAY", 28, "weather_day"));
  AddChild(sky,
           CommandButton("weather_night", TopRight(20, 62, 174, 84), "NIGHT", 28, "weather_night"));
  AddChild(sky, Text("caption_weather", TopCenter(0, 168, 360, 40), "WEATHER", 24, true));
  const char* kinds[4][2] = {{"weather_clear", "CLEAR"},
                             {"weather_rain", "RAIN"},
                             {"weather_snow", "SNOW"},
                             {"weather_fog", "FOG"}};
  // Two columns from i % 2 and two rows from i / 2: clear and rain at y 214, snow and fog at 308.
  // TopRight measures x inwards from the right, so the same 20 serves both columns.
  for (int i = 0; i < 4; ++i) {
    const float x = 20, y = 214 + 94.0f * static_cast<float>(i / 2);
    const Place p = i % 2 == 0 ? TopLeft(x, y, 174, 84) : TopRight(x, y, 174, 84);
    // One string is both the object's name and the command flag, so renaming the button also
    // changes its command.
    AddChild(sky, CommandButton(kinds[i][0], p, kinds[i][1], 28, kinds[i][0]));
  }
  AddChild(sky, Colored(Text("hint", BottomCenter(0, 12, 360, 60),
                             "Choose, then pick a map to drive.", 20),
                        Dim()));
  AddChild(o, std::move(sky));

  // The six buttons and the maps they start, in the buttons' own order.
  const int maps[6] = {1, 2, 0, 4, 3, 10};
  Json grid = Object("maps");
  AddComponent(grid, Widget("UiPanel", At("Right", "Top", -30 - 370, 150 + 250, 740, 500)));
  for (int i = 0; i < 6; ++i) {
    // Offsets from the grid's middle: columns at -250, 0 and 250, rows at -125 and 125. Button 5
    // lands at (250, 125). The 236-unit squares leave gaps of 14.
    const float x = 0 + 250.0f * static_cast<float>(i % 3) - 250;
    const float y = -125 + 250.0f * static_cast<float>(i / 3);
    // The number in the name and in the command is the button's place in the grid, not the map's:
    // freeride_map0 shows map 1, and freeride_map2 shows map 0.
    Json b = PlainButton("freeride_map" + std::to_string(i), Centered(x, y, 236, 236), "", 24);
    b["children"].clear();
    AddChild(
        b, SpriteObject("picture", TopCenter(0, 10, 216, 150), Rgba(1, 1, 1), MapPicture(maps[i])));
    AddChild(b, Text("name", BottomCenter(0, 18, 220, 50), MapTitle(maps[i]), 22, true));
    AddComponent(b, Command("freeride_map" + std::to_string(i)));
    if (i == 0) b["components"][0]["defaultFocus"] = true;
    AddChild(grid, std::move(b));
  }
  AddChild(o, std::move(grid));
  return o;
}

}  // namespace content::scenes::menu
