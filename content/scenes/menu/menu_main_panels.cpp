// The main screen, the small screens reached from it, and the driving options.
#include "content/scenes/menu/menu_panels.h"
#include "content/scenes/menu/menu_style.h"

namespace content::scenes::menu {
namespace {

// A figure of the statistics bar: its caption over its value (the label the menu fills).
Json Stat(const std::string& name, float x, const std::string& caption) {
  // The cell is named after the value label with "_cell" added. The main menu's controller builds
  // its paths from this pattern, so the suffix can't change here alone.
  Json cell = Object(name + "_cell");
  AddComponent(cell, Widget("UiPanel", At("Left", "Middle", x, 0, 150, 60)));
  AddChild(cell, Colored(Text("caption", TopCenter(0, 2, 150, 22), caption, 17, true), Dim()));
  AddChild(cell, Colored(Text(name, BottomCenter(0, 2, 150, 36), "0", 30, true), Accent()));
  return cell;
}

// A dialog: a centred box with a title and a line of text.
Json Dialog(const std::string& name, float w, float h, const std::string& title,
            const std::string& text) {
  // The box's centre sits 10 below the middle of the screen, whatever its size.
  Json o = Screen(name, At("Center", "Middle", 0, 10, w, h), true);
  AddChild(o, Text("title", TopCenter(0, 24, w - 60, 56), title, 42, true));
  // Taking 220 off the height keeps 96 above the text and 124 below it for a row of buttons. In a
  // box 460 high the text ends at 336, and buttons 84 high set 32 from the bottom start at 344.
  // The height must therefore be well over 220. An empty text adds no child, which leaves the name
  // "text" free for the caller.
  if (!text.empty()) AddChild(o, Body("text", TopCenter(0, 96, w - 80, h - 220), text, 26));
  return o;
}

// The same default name can be used in several dialogs, since a scene path includes the parent's
// name.
Json BackButton(const std::string& name = "btn_back") {
  return CommandButton(name, TopLeft(20, 16, 120, 72), "\u25C0", 34, "back", Look::Quiet);
}

// One row of the options: its name on the left, arrows around the value on the right.
Json OptionRow(const std::string& name, float y, const std::string& caption,
               const std::string& leftFlag, const std::string& rightFlag) {
  // The row adds no value label itself: the caller puts one or more between the arrows, because
  // steering needs three and the other options need one.
  Json row = Object(name);
  AddComponent(row, Widget("UiPanel", At("Center", "Top", 0, y, 700, 84)));
  AddChild(row, Text("caption", MiddleLeft(0, 0, 280, 60), caption, 28, true, "MiddleLeft"));
  // Both arrows carry a reference to the options object beside their flag, so the command can
  // reach the Options component there.
  const Json opts = {{"options", Ref(kOptionsPath)}};
  AddChild(row, CommandButton("btn_left", MiddleLeft(300, 0, 96, 76), "\u25C0", 30, leftFlag,
                              Look::Secondary, opts));
  AddChild(row, CommandButton("btn_right", MiddleRight(0, 0, 96, 76), "\u25B6", 30, rightFlag,
                              Look::Secondary, opts));
  return row;
}

}  // namespace

Json Header() {
  Json o = Box("Header", TopLeft(160, 14, 640, 76));
  // Cells are 150 wide with their centres 155 apart, which leaves 5 between them: the first covers
  // 10 to 160 and the last 475 to 625 of the 640 wide box.
  AddChild(o, Stat("top_xp", 85, "XP"));
  AddChild(o, Stat("top_distance", 240, "KM DRIVEN"));
  AddChild(o, Stat("top_playtime", 395, "HOURS"));
  AddChild(o, Stat("top_level", 550, "LEVEL"));
  return o;
}

Json MainPanel() {
  // The offset is that of the panel's centre, so half the width is added to the margin: 40 + 210
  // puts the left edge at 40.
  Json o = Screen("Panel_Main", At("Left", "Middle", 40 + 210, 30, 420, 400), true);
  AddChild(o, Colored(Text("title", TopCenter(0, 22, 380, 64), "KERBSIDE", 54, true), Accent()));
  AddChild(o, Colored(Text("strap", TopCenter(0, 84, 380, 30), "CITY BUS DRIVER", 22, true), Dim()));
  Json career = CommandButton("btn_career", TopCenter(0, 132, 360, 74), "CAREER", 34, "career",
                              Look::Primary);
  // The focus flag belongs to the button widget, which has to be the object's first component for
  // this index to hit it.
  career["components"][0]["defaultFocus"] = true;
  AddChild(o, std::move(career));
  // The three buttons are 74 high and 86 apart, so 12 lies between them; the last one ends at 378
  // of the 400 high panel.
  AddChild(o, CommandButton("btn_freeride", TopCenter(0, 218, 360, 74), "FREE RIDE", 32,
                            "freeride"));
  AddChild(o, CommandButton("btn_multiplayer", TopCenter(0, 304, 360, 74), "MULTIPLAYER", 32,
                            "multiplayer"));
  return o;
}

Json LeftPanel() {
  // Offsets from the bottom edge go up as negative numbers: -20 - 42 is a margin of 20 plus half
  // the height of 84. The left margin of 40 matches that of the main panel.
  Json o = Screen("Panel_Left", At("Left", "Bottom", 40 + 210, -20 - 42, 420, 84), false);
  AddChild(o, CommandButton("btn_settings", MiddleLeft(0, 0, 136, 80), "OPTIONS", 22, "settings",
                            Look::Quiet));
  AddChild(o, CommandButton("btn_about", Centered(0, 0, 136, 80), "ABOUT", 22, "about",
                            Look::Quiet));
  // This button sends no menu command; the PrivacyPolicy component on the same object takes that
  // place. It is added after the button, so the button stays the first component.
  Json privacy = PlainButton("btn_privacy", MiddleRight(0, 0, 136, 80), "PRIVACY", 22, Look::Quiet);
  AddComponent(privacy, {{"type", "PrivacyPolicy"}});
  AddChild(o, std::move(privacy));
  return o;
}

Json RightPanel() {
  // Offsets from the right edge are negative: -24 - 146 is a margin of 24 plus half the width of
  // 292. From the top they are positive, 14 + 38.
  Json o = Screen("Panel_Right", At("Right", "Top", -24 - 146, 14 + 38, 292, 76), false);
  AddChild(o, CommandButton("btn_stats", MiddleLeft(0, 0, 140, 76), "STATS", 22, "stats",
                            Look::Quiet));
  AddChild(o, CommandButton("btn_quit", MiddleRight(0, 0, 140, 76), "QUIT", 22, "before_quit",
                            Look::Quiet));
  return o;
}

Json StatsPanel() {
  // The level rule in this text is fixed wording and isn't computed from anything here, so it has
  // to be kept in step with the rule the game applies.
  Json o = Dialog("Panel_Stats", 720, 460, "STATISTICS",
                  "Your totals stand in the bar at the top of the menu: the XP you hold, the "
                  "kilometres and hours you have driven, and your level. Every 100 km driven "
                  "is one level. XP unlocks the buses of the garage; winning a route unlocks "
                  "the next route of its map.");
  AddChild(o, CommandButton("btn_submit", BottomLeft(40, 32, 300, 84), "SUBMIT SCORES", 26,
                            "submit_scores"));
  Json back = CommandButton("btn_close", BottomRight(40, 32, 300, 84), "BACK", 28, "back",
                            Look::Primary);
  back["components"][0]["defaultFocus"] = true;
  AddChild(o, std::move(back));
  return o;
}

Json AboutPanel() {
  // The numbers of cities and buses are plain words in the text, so they need changing by hand
  // when the content grows.
  Json o = Dialog("Panel_About", 760, 480, "ABOUT KERBSIDE",
                  "Drive a city bus through thirteen cities: keep to the timetable, stop at "
                  "every bus stop, open the doors for the passengers and give them a smooth "
                  "ride. Mind the traffic lights, keep off the kerbs and the buildings, and "
                  "earn XP to unlock twenty buses.\n\nEvery city, bus, sound and picture of "
                  "the game is made by its own generator.");
  Json back = CommandButton("btn_close", BottomCenter(0, 32, 300, 84), "BACK", 28, "back",
                            Look::Primary);
  back["components"][0]["defaultFocus"] = true;
  AddChild(o, std::move(back));
  return o;
}

Json SettingsPanel() {
  // Kept for the panel numbers; the options button shows the driving options instead.
  Json o = Screen("Panel_Settings", At("Center", "Middle", 0, 0, 600, 300), true);
  // The empty scale and the zero alpha each hide the panel by themselves, so removing one of them
  // would still leave it unseen.
  o["scale"] = {0, 0, 0};
  o["components"][0]["alpha"] = 0;
  AddChild(o, Text("title", TopCenter(0, 24, 540, 56), "SETTINGS", 42, true));
  return o;
}

Json RatePanel() {
  Json o = Dialog("Panel_Rate", 720, 430, "ENJOYING KERBSIDE?",
                  "Tell us how you like it: a rating helps other drivers find the game.");
  // The dialog starts shrunk to nothing and fully transparent. Both values have to be raised
  // before it can be seen.
  o["scale"] = {0, 0, 0};
  o["components"][0]["alpha"] = 0;
  // The two ratings send different commands, "rate" for five stars and "rate14" for four, so the
  // handler can tell them apart.
  Json five = CommandButton("btn_rate5", BottomLeft(36, 130, 310, 84),
                            "\u2605\u2605\u2605\u2605\u2605", 34, "rate", Look::Primary);
  five["components"][0]["defaultFocus"] = true;
  AddChild(o, std::move(five));
  AddChild(o, CommandButton("btn_rate4", BottomRight(36, 130, 310, 84),
                            "\u2605\u2605\u2605\u2605", 34, "rate14"));
  AddChild(o, CommandButton("btn_later", BottomCenter(0, 30, 310, 80), "NOT NOW", 26, "back",
                            Look::Quiet));
  return o;
}

Json BeforeExitPanel() {
  // Staying is the safer answer, so it has the focus: a confirm press straight after the dialog
  // opens does not quit.
  Json o = Dialog("Panel_BeforeExit", 640, 330, "QUIT KERBSIDE?",
                  "Your progress is saved as you drive.");
  AddChild(o, CommandButton("btn_quit", BottomLeft(40, 32, 260, 84), "QUIT", 28, "quit"));
  Json stay = CommandButton("btn_stay", BottomRight(40, 32, 260, 84), "STAY", 28, "back",
                            Look::Primary);
  stay["components"][0]["defaultFocus"] = true;
  AddChild(o, std::move(stay));
  return o;
}

Json MultiplayerPanel() {
  const std::string at = std::string(kCanvas) + "/Panel_Multiplayer";
  // The text is left empty because this dialog needs a shorter body than the default one: at 580
  // high, Dialog would give it 360 and cover the buttons below.
  Json o = Dialog("Panel_Multiplayer", 900, 580, "MULTIPLAYER", "");
  AddChild(o, Body("text", TopCenter(0, 88, 820, 60),
                   "Drive one map together with other players in a room on your network: host "
                   "one and choose its map, or join one.",
                   24));
  AddChild(o, BackButton());
  Json host = CommandButton("btn_host", TopLeft(50, 160, 390, 84), "HOST A ROOM", 30,
                            "mp_host_room", Look::Primary);
  host["components"][0]["defaultFocus"] = true;
  AddChild(o, std::move(host));
  AddChild(
      o, CommandButton("btn_find", TopRight(50, 160, 390, 84), "FIND ROOMS", 30, "mp_find_rooms"));
  // The rooms a search found, one button each, shown as they answer.
  Json found = Json::array();
  // Three is the most rooms that can be shown at once; adding a button here also lengthens the
  // list that RoomMenu receives.
  for (int i = 0; i < 3; ++i) {
    const std::string name = "btn_found" + std::to_string(i);
    // All these buttons send the same command and differ just in mp_found_index. Buttons are 56
    // high and 62 apart, so 6 is left between them.
    Json b = CommandButton(name, TopCenter(0, 262 + 62.0f * static_cast<float>(i), 800, 56), "", 22,
                           "mp_join_found", Look::Secondary, {{"mp_found_index", i}});
    b["active"] = false;
    AddChild(o, std::move(b));
    // The order matters: entry i of the list is the button whose command carries the index i.
    found.push_back(Ref(at + "/" + name));
  }
  // A host's address typed in: letters, digits, '.' and '-'.
  Json field = Object("address");
  Json w = Widget("UiTextField", BottomLeft(50, 94, 560, 72));
  w["placeholder"] = "OR TYPE THE HOST'S ADDRESS: 192.168.1.20";
  w["fontSize"] = 26;
  w["alignment"] = "MiddleCenter";
  // This limits the length alone; nothing set on the field here checks which characters are typed.
  w["maxLength"] = 40;
  AddComponent(field, std::move(w));
  AddChild(o, std::move(field));
  AddChild(o,
           CommandButton("btn_join", BottomRight(50, 94, 200, 72), "JOIN", 28, "mp_join_address"));
  AddChild(o, Colored(Text("status", BottomCenter(0, 26, 820, 50), "", 22), Dim()));
  // One RoomMenu serves both room dialogs: it sits on this panel but also holds the status label
  // of Panel_Multiplayer2, so that label's name matters here too.
  AddComponent(o, {{"type", "RoomMenu"},
                   {"mainMenu", Ref(kMenu)},
                   {"status", Ref(at + "/status")},
                   {"map_status", Ref(std::string(kCanvas) + "/Panel_Multiplayer2/status")},
                   {"address", Ref(at + "/address")},
                   {"found_rooms", found}});
  return o;
}

Json MultiplayerMapPanel() {
  Json o = Dialog("Panel_Multiplayer2", 900, 470, "THE ROOM'S MAP", "");
  AddChild(o, BackButton());
  // The room's buttons and the maps they choose, in the buttons' own order.
  const int maps[6] = {2, 1, 0, 6, 9, 7};
  for (int i = 0; i < 6; ++i) {
    // Three columns and two rows: i % 3 picks the column and the whole-number division i / 3 the
    // row. Button 4 lands at x = -280 + 280 = 0 and y = -40 + 110 = 70.
    const float x = -280.0f + 280.0f * static_cast<float>(i % 3);
    const float y = -40.0f + 110.0f * static_cast<float>(i / 3);
    // The command carries the button's number, not the map's. Button 0 shows the title of map 2
    // but sends mp_map_0, so whatever handles the command must use the same table, and reordering
    // one side alone would start a map other than the one shown.
    Json b = CommandButton("btn_mp_map" + std::to_string(i), Centered(x, y, 260, 92),
                           MapTitle(maps[i]), 24, "mp_map_" + std::to_string(i));
    if (i == 0) b["components"][0]["defaultFocus"] = true;
    AddChild(o, std::move(b));
  }
  // This text stands until RoomMenu, which refers to the label as map_status, has something else
  // to report.
  AddChild(o, Colored(Text("status", BottomCenter(0, 24, 800, 40),
                           "The drive starts when the room hands over its map.", 22),
                      Dim()));
  return o;
}

Json PromotionPanel() {
  Json o = Screen("Panel_NewGameAdd", At("Center", "Middle", 0, 10, 760, 540), true);
  AddChild(o, Text("title", TopCenter(0, 20, 700, 50), "ALSO FROM THE MAKERS", 34, true));
  Json picture = Object("picture");
  // No picture is named here. The main menu's controller holds this object as adTexture, so its
  // name and its place under the panel have to stay.
  Json tex = Widget("UiTexture", TopCenter(0, 80, 680, 340));
  AddComponent(picture, std::move(tex));
  AddChild(o, std::move(picture));
  Json open = CommandButton("btn_open", BottomLeft(40, 30, 320, 84), "TAKE A LOOK", 28,
                            "newGameAdd", Look::Primary);
  open["components"][0]["defaultFocus"] = true;
  AddChild(o, std::move(open));
  // Closing sends a command of its own instead of the "back" that the other dialogs use.
  AddChild(o, CommandButton("btn_close", BottomRight(40, 30, 320, 84), "CLOSE", 28,
                            "closeGameAdd"));
  return o;
}

// Builds a dimming layer over the whole canvas with the dialog box inside it, and puts the Options
// component on the layer itself. kOptionsPath must lead to this object, since the arrows, the
// engine button and the slider all refer to it or to something below it.
Json OptionsPanel() {
  Json o = Object("Panel_Options", false);
  Json area = Widget("UiPanel", Fill());
  area["background"] = true;
  // The layer takes pointer hits across its full area, so that presses beside the box don't reach
  // the menu behind it.
  area["raycastTarget"] = true;
  area["color"] = Rgba(0, 0, 0, 0.35f);
  area["cornerRadius"] = 0;
  AddComponent(o, std::move(area));
  Json box = Box("box", Centered(0, 0, 800, 640));
  AddChild(box, Text("title", TopCenter(0, 18, 740, 56), "DRIVING OPTIONS", 40, true));

  // The first four rows are 84 high with centres 92 apart, which leaves 8 between them.
  Json steering = OptionRow("row_steering", 118, "STEERING", "settings_steeringmode_left",
                            "settings_steeringmode_right");
  // The three names lie on the same spot, so just one may be visible at a time. Options gets a
  // reference to each, where speed and gearbox have a single label whose text changes.
  for (const auto& [name, caption] : {std::pair{"steering_tilt", "TILT"},
                                      std::pair{"steering_buttons", "BUTTONS"},
                                      std::pair{"steering_wheel", "WHEEL"}})
    AddChild(steering,
             Colored(Text(name, MiddleRight(116, 0, 200, 60), caption, 28, true), Accent()));
  AddChild(box, std::move(steering));

  Json speed = OptionRow("row_speed", 210, "SPEED", "settings_metrics_left",
                         "settings_metrics_right");
  // "KMH" here and "AUTO" below are starting texts; Options holds both labels, as metrics and
  // transmission.
  AddChild(speed, Colored(Text("value", MiddleRight(116, 0, 200, 60), "KMH", 28, true), Accent()));
  AddChild(box, std::move(speed));

  Json gear = OptionRow("row_gear", 302, "GEARBOX", "settings_transmission_left",
                        "settings_transmission_right");
  AddChild(gear, Colored(Text("value", MiddleRight(116, 0, 200, 60), "AUTO", 28, true), Accent()));
  AddChild(box, std::move(gear));

  Json engineRow = Object("row_engine");
  AddComponent(engineRow, Widget("UiPanel", At("Center", "Top", 0, 394, 700, 84)));
  AddChild(engineRow,
           Text("caption", MiddleLeft(0, 0, 300, 60), "ENGINE STARTS ITSELF", 26, true, "MiddleLeft"));
  // The button's own caption is empty because the words ON and OFF are separate labels laid over
  // it.
  Json toggle = PlainButton("btn_engine", MiddleRight(0, 0, 296, 76), "", 28);
  AddComponent(toggle, Command("settings_engine", {{"options", Ref(kOptionsPath)}}));
  // Both words fill the button, so one has to be hidden while the other shows. Two labels allow
  // each its own colour.
  AddChild(toggle, Colored(Text("on", Fill(), "ON", 30, true), Good()));
  AddChild(toggle, Colored(Text("off", Fill(), "OFF", 30, true), Dim()));
  AddChild(engineRow, std::move(toggle));
  AddChild(box, std::move(engineRow));

  Json sens = Object("row_sensitivity");
  // This row is 70 high and covers 443 to 513, between the engine row that ends at 436 and the
  // DONE button that starts at 640 - 22 - 76 = 542.
  AddComponent(sens, Widget("UiPanel", At("Center", "Top", 0, 478, 700, 70)));
  AddChild(sens, Text("caption", MiddleLeft(0, 0, 300, 60), "TILT SENSITIVITY", 26, true,
                      "MiddleLeft"));
  Json slider = Object("slider");
  Json s = Widget("UiSlider", MiddleRight(10, 0, 360, 16));
  s["fillColor"] = Accent();
  s["color"] = Rgba(0.25f, 0.28f, 0.34f, 1);
  // The thumb is much larger than the 16 high track, which makes it easier to grab by touch; it
  // sets the height the row needs.
  s["thumbSize"] = 52;
  AddComponent(slider, std::move(s));
  // The component refers to the slider on its own object, but by the full scene path, so renaming
  // the box, the row or the slider means changing this string as well.
  AddComponent(slider, {{"type", "SliderSensitivity"}, {"slider", Ref(kOptionsPath + "/box/row_sensitivity/slider")}});
  AddChild(sens, std::move(slider));
  AddChild(box, std::move(sens));

  Json close = CommandButton("btn_close", BottomCenter(0, 22, 300, 76), "DONE", 28,
                             "settings_close", Look::Primary);
  close["components"][0]["defaultFocus"] = true;
  AddChild(box, std::move(close));
  AddChild(o, std::move(box));

  // These paths repeat the names given to the rows and labels above. The ON label, for example, is
  // at box/row_engine/btn_engine/on below the options object.
  const std::string row = kOptionsPath + "/box/";
  AddComponent(o, {{"type", "Options"},
                   {"steering_tilt", Ref(row + "row_steering/steering_tilt")},
                   {"steering_buttons", Ref(row + "row_steering/steering_buttons")},
                   {"steering_wheel", Ref(row + "row_steering/steering_wheel")},
                   {"metrics", Ref(row + "row_speed/value")},
                   {"transmission", Ref(row + "row_gear/value")},
                   {"engine_on", Ref(row + "row_engine/btn_engine/on")},
                   {"engine_off", Ref(row + "row_engine/btn_engine/off")},
                   {"sensitivity_slider", Ref(row + "row_sensitivity/slider")}});
  return o;
}

}  // namespace content::scenes::menu
