/*
 * Builds the drive's HUD as a tree of JSON objects under one canvas, together with the list of
 * fields through which the drive's main component finds its parts. Panel functions create their
 * objects with the shared HudBuilder and, where the drive needs a part, record a reference to it
 * by path. Those paths are plain strings, so an object that is renamed or moved needs its path
 * changed with it. Panels, faces and rows that depend on the drive's state start hidden. The field
 * list is moved out at the very end, so every panel must be built before that.
 */
#include "content/scenes/gameplay_hud.h"

#include "content/scenes/guidance_hud.h"
#include "content/scenes/hud_textures.h"
#include "content/scenes/scene_json.h"
#include "engine/ui/root_space.h"

namespace content::scenes {
namespace {

// The HUD's colours: an amber accent, green for what is on or good, red for mistakes.
const Json kAccent = Rgba(0.95f, 0.7f, 0.12f);
const Json kOn = Rgba(0.3f, 0.9f, 0.4f);
const Json kRed = Rgba(0.95f, 0.25f, 0.2f);
const Json kOff = Rgba(0.55f, 0.58f, 0.63f);
const Json kWhite = Rgba(1, 1, 1);

// One control's bindings: a key, an optional second key and a gamepad button (names of
// engine/input/key_code.h; empty for none).
struct Keys {
  const char* key = "";
  const char* alt = "";
  const char* pad = "";
};

// Makes the controls that report to the main component and gathers that component's fields on the
// way. Making a button leaves the builder unchanged; wiring adds to the field list.
class HudBuilder {
 public:
  explicit HudBuilder(std::string mainPath) : main_(std::move(mainPath)) {}

  // A touch button with one role; its caption (glyphs) fills it.
  Json Button(const std::string& name, const Place& p, const char* role, const Keys& keys,
              const std::string& caption = "", float captionSize = 44) const {
    Json o = Object(name);
    Json b = Widget("UiButton", p);
    // An empty name leaves the field out of the JSON altogether. The names are dereferenced here,
    // so they may be empty but not null.
    if (*keys.key) b["key"] = keys.key;
    if (*keys.pad) b["gamepadButton"] = keys.pad;
    // The order matters: UiButton is component 0 and InputController component 1. The panels below
    // reach in by these indices to change a colour or background or to add the gear knob.
    AddComponent(o, std::move(b));
    AddComponent(o, Input(role));
    if (!caption.empty()) AddChild(o, LabelObject("caption", Fill(), caption, captionSize, true));
    // A second key presses an invisible twin that lies over the button and lets touches
    // through to it; the twin has the same role, so both keys act alike.
    if (*keys.alt) {
      // The name starts with "key_" because RightPanel finds the twins by that prefix. Keys {"A",
      // "LeftArrow", "DPadLeft"} give a button on A and DPadLeft with a child "key_LeftArrow".
      Json twin = Object(std::string("key_") + keys.alt);
      Json tb = Widget("UiButton", Fill());
      tb["background"] = false;
      tb["raycastTarget"] = false;
      tb["key"] = keys.alt;
      AddComponent(twin, std::move(tb));
      AddComponent(twin, Input(role));
      AddChild(o, std::move(twin));
    }
    return o;
  }

  Json Input(const char* role) const {
    // The role itself becomes the name of a flag: "horn" gives {"type": "InputController", "main":
    // ..., "horn": true}. A misspelt role therefore still builds, but under the wrong name.
    return {{"type", "InputController"}, {"main", Ref(main_)}, {role, true}};
  }

  // Entries are kept in the order of the calls and not checked for duplicates, so wiring a field
  // twice leaves two entries.
  void Wire(const std::string& field, Json value) { fields_.emplace_back(field, std::move(value)); }
  void WireRef(const std::string& field, const std::string& path) { Wire(field, Ref(path)); }

  // Moves the list out, so call it once, after the last Wire.
  std::vector<std::pair<std::string, Json>> TakeFields() { return std::move(fields_); }

 private:
  std::string main_;
  std::vector<std::pair<std::string, Json>> fields_;
};

// A glyph that fills its parent, so several faces of one control lie exactly over each other and
// switching the active one changes the look. Of each such set, one face is made active here.
Json Face(const std::string& name, const std::string& glyph, const Json& color, float size,
          bool active) {
  Json o = LabelObject(name, Fill(), glyph, size, true);
  // Relies on the label being the object's first component. The same holds for Colored below.
  o["components"][0]["color"] = color;
  if (!active) o["active"] = false;
  return o;
}

Json Colored(Json o, const Json& color) {
  o["components"][0]["color"] = color;
  return o;
}

// ---- top bar: XP, the countdown, passengers and their mood -----------------------------
// The drive's banner advert takes the top centre, up to 512 × 80 on a tablet: the bar is two
// slim ends either side of it, each narrow enough to clear it on a 4:3 screen, and the
// countdown hangs just below it, a little to the left.
constexpr float kBarEndWidth = 220, kBarHeight = 64, kBelowBanner = 86;

// One end of the split top bar. On a 960-wide screen two ends of 220 leave 960 - 440 = 520 between
// them, just enough for a banner of 512.
Json BarEnd(const std::string& name, const Place& p) {
  Json o = Object(name);
  Json panel = Widget("UiPanel", p);
  panel["background"] = true;
  panel["cornerRadius"] = 0;
  panel["color"] = Rgba(0.06f, 0.07f, 0.1f, 0.55f);
  AddComponent(o, std::move(panel));
  return o;
}

Json TopBar(HudBuilder& hud, const std::string& at) {
  Json o = Object("Panel_Top");
  AddComponent(o, Widget("UiPanel", Fill()));

  Json left = BarEnd("bar_left", TopLeft(0, 0, kBarEndWidth, kBarHeight));
  AddChild(left,
           Colored(LabelObject("xp_caption", TopLeft(20, 0, 56, 64), "XP", 26, true), kAccent));
  AddChild(left, LabelObject("val_points", TopLeft(80, 0, 130, 64), "0", 38, true, "MiddleLeft"));
  AddChild(o, std::move(left));
  hud.WireRef("val_points", at + "/bar_left/val_points");

  Json timer = Object("timer_single_player");
  // A little left of centre: on a 4:3 screen the route guidance stands right of it, before
  // the camera button.
  Json tp = Widget("UiPanel", TopCenter(-80, kBelowBanner, 280, 56));
  // The countdown box runs from 86 to 86 + 56 = 142 below the top edge; the pause box starts at
  // 150 and relies on that.
  tp["background"] = true;
  tp["cornerRadius"] = 16;
  tp["color"] = Rgba(0.06f, 0.07f, 0.1f, 0.6f);
  AddComponent(timer, std::move(tp));
  AddChild(timer,
           LabelObject("caption", MiddleLeft(14, 0, 120, 56), "NEXT STOP", 18, true, "MiddleLeft"));
  AddChild(timer,
           LabelObject("val_timer", MiddleRight(14, 0, 140, 56), "01:00", 36, true, "MiddleRight"));
  AddChild(o, std::move(timer));
  hud.WireRef("timer_single_player", at + "/timer_single_player");
  hud.WireRef("val_timer", at + "/timer_single_player/val_timer");

  // Passengers aboard, beside the face that shows their mood.
  Json right = BarEnd("bar_right", TopRight(0, 0, kBarEndWidth, kBarHeight));
  AddChild(right,
           LabelObject("val_passengers", TopRight(86, 0, 90, 64), "0", 38, true, "MiddleRight"));
  // The number's box ends 86 from the right edge and the mood face takes 20 to 76, which leaves 10
  // between them.
  hud.WireRef("val_passengers", at + "/bar_right/val_passengers");
  // The three moods share one place; the drive shows one at a time.
  Json mood = Object("mood");
  AddComponent(mood, Widget("UiPanel", TopRight(20, 4, 56, 56)));
  AddChild(mood, Face("pass_happy", "\u263A", kOn, 48, true));
  AddChild(mood, Face("pass_medium", "\u263A", kAccent, 48, false));
  AddChild(mood, Face("pass_sad", "\u2639", kRed, 48, false));
  AddChild(right, std::move(mood));
  AddChild(o, std::move(right));
  // Object and field share one name here, so a single list gives both the path and the field. The
  // same pattern is used for the lamps, gears and result rows below.
  for (const char* f : {"pass_happy", "pass_medium", "pass_sad"})
    hud.WireRef(f, at + "/bar_right/mood/" + f);
  return o;
}

// ---- dashboard: rev counter with the gear, speed and the brake meter -------------------
Json Dashboard(HudBuilder& hud, const std::string& at) {
  Json o = Object("Panel_Dashboard");
  AddComponent(o, Widget("UiPanel", Fill()));
  const std::string gauges = at + "/gauges";
  // The panel is 300 wide: the dial covers 10 to 150, the speed, its unit and the brake meter
  // stand to the right of it.
  Json g = PanelObject("gauges", BottomCenter(0, 10, 300, 160), true);
  Json dial = SpriteObject("rpm_dial", BottomLeft(10, 10, 140, 140), kWhite, kRpmDialTexture);
  // The needle turns about its hub, which sits on the dial's centre.
  Json needle = SpriteObject("rpm_needle", Place{"Center", "Middle", 0, 0, 62, 8, 0.94f, 0.5f},
                             kWhite, kRpmNeedleTexture);
  // With its pivot at 0.94 of the length, about 58 of the needle's 62 pixels lie on one side of
  // the hub, inside the dial's radius of 70. The needle is the dial's child, so its path runs
  // through rpm_dial.
  AddChild(dial, std::move(needle));
  AddChild(dial,
           Colored(LabelObject("value_gear", BottomCenter(0, 12, 60, 40), "N", 32, true), kAccent));
  AddChild(g, std::move(dial));
  hud.WireRef("rpm_needle", gauges + "/rpm_dial/rpm_needle");
  hud.WireRef("value_gear", gauges + "/rpm_dial/value_gear");

  AddChild(g, LabelObject("val_speed", BottomRight(10, 60, 130, 76), "0", 64, true));
  AddChild(g, LabelObject("speed_metrics", BottomRight(10, 34, 130, 28), "KMH", 22, true));
  hud.WireRef("val_speed", gauges + "/val_speed");
  hud.WireRef("speed_metrics", gauges + "/speed_metrics");

  // A slider used as a plain bar: without a thumb and not interactable, it shows the value it is
  // given and takes no touches.
  Json meter = Object("brake_meter");
  Json slider = Widget("UiSlider", BottomRight(14, 14, 122, 14));
  slider["interactable"] = false;
  slider["showThumb"] = false;
  slider["value"] = 0;
  slider["fillColor"] = kRed;
  slider["color"] = Rgba(0.2f, 0.22f, 0.26f, 0.9f);
  AddComponent(meter, std::move(slider));
  AddChild(g, std::move(meter));
  hud.WireRef("brake_meter", gauges + "/brake_meter");
  AddChild(o, std::move(g));
  return o;
}

// ---- left: steering buttons and the lamps, horn and wipers ------------------------------
// The controls of both sides keep out of the screen's middle third, out of the thumbs' reach,
// down to a 4:3 screen (960 wide: x 320 to 640).
Json LeftPanel(HudBuilder& hud, const std::string& at) {
  Json o = Object("Panel_Left");
  AddComponent(o, Widget("UiPanel", Fill()));
  // The two steering buttons cover 20 to 165 and 175 to 320, so the second ends exactly where the
  // middle third of a 960-wide screen begins. Making them wider or moving them right breaks that
  // rule.
  AddChild(o, hud.Button("btn_steer_left", BottomLeft(20, 20, 145, 150), "steer_left",
                         {"A", "LeftArrow", "DPadLeft"}, "\u25C0", 64));
  AddChild(o, hud.Button("btn_steer_right", BottomLeft(175, 20, 145, 150), "steer_right",
                         {"D", "RightArrow", "DPadRight"}, "\u25B6", 64));
  hud.WireRef("btn_steer_left", at + "/btn_steer_left");
  hud.WireRef("btn_steer_right", at + "/btn_steer_right");

  // Two columns under the top bar, clear of the wheel's square.
  const auto cell = [](int col, int row) {
    // A cell is 96 with a gap of 10, hence the step of 106. Column 1, row 2 starts at (126, 308)
    // and ends at (222, 404).
    return TopLeft(20 + col * 106, 96 + row * 106, 96, 96);
  };
  // No caption is passed, since the two faces are the button's picture: grey is active first,
  // green hidden. The hazard and light buttons below are made the same way.
  Json left = hud.Button("blink_left", cell(0, 0), "blink_left", {"Comma", "", ""});
  AddChild(left, Face("sprite_blink_left_off", "\u2190", kOff, 56, true));
  AddChild(left, Face("sprite_blink_left_on", "\u2190", kOn, 56, false));
  AddChild(o, std::move(left));
  Json right = hud.Button("blink_right", cell(1, 0), "blink_right", {"Period", "", ""});
  AddChild(right, Face("sprite_blink_right_off", "\u2192", kOff, 56, true));
  AddChild(right, Face("sprite_blink_right_on", "\u2192", kOn, 56, false));
  AddChild(o, std::move(right));
  for (const char* f : {"sprite_blink_left_off", "sprite_blink_left_on"})
    hud.WireRef(f, at + "/blink_left/" + f);
  for (const char* f : {"sprite_blink_right_off", "sprite_blink_right_on"})
    hud.WireRef(f, at + "/blink_right/" + f);

  Json hazards = hud.Button("hazards", cell(0, 1), "hazards", {"X", "", ""});
  AddChild(hazards, Face("hazards_off", "\u26A0", kOff, 52, true));
  AddChild(hazards, Face("hazards_on", "\u26A0", kRed, 52, false));
  AddChild(o, std::move(hazards));
  hud.WireRef("hazards_off", at + "/hazards/hazards_off");
  hud.WireRef("hazards_on", at + "/hazards/hazards_on");

  // One button with three faces, because the lamp has three states: off, low beam and high beam.
  // Just the off face starts active.
  Json lights = hud.Button("lights_switch", cell(1, 1), "lights_switch", {"L", "", "LeftStick"});
  Json off = Face("sprite_lights_off", "\u2600", kOff, 44, true);
  Json low = Face("sprite_low_beam_btn", "\u2600", kOn, 44, false);
  Json high = Face("sprite_high_beam_btn", "\u2600", Rgba(0.35f, 0.6f, 1), 44, false);
  // The faces say which beam is on under the lamp.
  AddChild(off, LabelObject("beam", BottomCenter(0, 4, 96, 24), "OFF", 16, true));
  AddChild(low, LabelObject("beam", BottomCenter(0, 4, 96, 24), "LOW", 16, true));
  AddChild(high, LabelObject("beam", BottomCenter(0, 4, 96, 24), "HIGH", 16, true));
  // The word under the lamp belongs to its face, so it has to be attached before the face is moved
  // into the button.
  AddChild(lights, std::move(off));
  AddChild(lights, std::move(low));
  AddChild(lights, std::move(high));
  AddChild(o, std::move(lights));
  for (const char* f : {"sprite_lights_off", "sprite_low_beam_btn", "sprite_high_beam_btn"})
    hud.WireRef(f, at + "/lights_switch/" + f);

  // Wipers and horn have a fixed glyph and no faces to switch, so nothing of theirs is wired.
  AddChild(o, hud.Button("wipers", cell(0, 2), "wipers", {"K", "", "RightStick"}, "\u2602", 48));
  AddChild(o, hud.Button("horn", cell(1, 2), "horn", {"H", "", "X"}, "\u266B", 48));
  return o;
}

// ---- right: pedals, engine start, gearboxes, camera and pause ---------------------------
Json RightPanel(HudBuilder& hud, const std::string& at) {
  Json o = Object("Panel_Right");
  AddComponent(o, Widget("UiPanel", Fill()));
  // The top row on the right has a gap of 6: pause covers 20 to 116 from the right edge, camera
  // 122 to 218. The multiplayer button made in BuildGameplayHud continues it at 224.
  AddChild(o, hud.Button("pause", TopRight(20, 80, 96, 96), "pause", {"P", "", "Start"}, "II", 44));
  AddChild(o, hud.Button("camera", TopRight(122, 80, 96, 96), "camera", {"C", "", "Y"}, "CAM", 26));

  // The pedals are pictures on transparent buttons.
  Json gas = hud.Button("sprite_gas", BottomRight(20, 20, 130, 228), "accelerate",
                        {"W", "UpArrow", "RightShoulder"});
  // Component 0 is the UiButton; without its background the pedal's picture alone is seen, while
  // the whole rectangle still takes the touch.
  gas["components"][0]["background"] = false;
  AddChild(gas, SpriteObject("pedal", Fill(), kWhite, kGasPedalTexture));
  AddChild(o, std::move(gas));
  // The brake covers 170 to 320 from the right edge. On a 960-wide screen it thus starts at x =
  // 640, the far edge of the middle third.
  Json brake = hud.Button("sprite_brake", BottomRight(170, 20, 150, 160), "brake",
                          {"S", "DownArrow", "LeftShoulder"});
  brake["components"][0]["background"] = false;
  AddChild(brake, SpriteObject("pedal", Fill(), kWhite, kBrakePedalTexture));
  // Gamepad B brakes as well.
  Json padBrake = Object("pad_B");
  // A button holds one gamepad name, and LeftShoulder already fills it, so B needs a twin of its
  // own. Keys has no field for a second gamepad button, which is why the twin is made by hand.
  Json pb = Widget("UiButton", Fill());
  pb["background"] = false;
  pb["raycastTarget"] = false;
  pb["gamepadButton"] = "B";
  AddComponent(padBrake, std::move(pb));
  AddComponent(padBrake, hud.Input("brake"));
  AddChild(brake, std::move(padBrake));
  AddChild(o, std::move(brake));
  hud.WireRef("sprite_gas", at + "/sprite_gas");
  hud.WireRef("sprite_brake", at + "/sprite_brake");

  // Shown instead of the pedals until the engine runs (when it does not start by itself).
  Json start = hud.Button("sprite_start_engine", BottomRight(20, 60, 300, 120), "start_engine",
                          {"E", "", "A"}, "\u25CF START ENGINE", 30);
  // The start button spans 20 to 320 from the right edge, the same width as both pedals together.
  // All three are active in the scene data; the wired references let the drive swap them.
  start["components"][0]["color"] = Rgba(0.55f, 0.38f, 0.05f, 0.95f);
  AddChild(o, std::move(start));
  hud.WireRef("sprite_start_engine", at + "/sprite_start_engine");

  // Two buttons of 96 and a gap of 10 make the height of 202. The box starts at 270, 22 above the
  // top of the accelerator at 20 + 228 = 248.
  const Place gearbox = BottomRight(20, 270, 96, 202);
  Json autoBox = Object("automatic_gearbox");
  AddComponent(autoBox, Widget("UiPanel", gearbox));
  Json drive = hud.Button("gear_drive", TopCenter(0, 0, 96, 96), "gear_drive", {"F", "", "DPadUp"});
  // Drive starts lit and reverse grey. The four faces are wired one by one, so that each pair can
  // be switched over.
  AddChild(drive, Face("gear_drive_on", "D", kOn, 48, true));
  AddChild(drive, Face("gear_drive_off", "D", kOff, 48, false));
  Json reverse =
      hud.Button("gear_reverse", BottomCenter(0, 0, 96, 96), "gear_reverse", {"R", "", "DPadDown"});
  AddChild(reverse, Face("gear_reverse_on", "R", kRed, 48, false));
  AddChild(reverse, Face("gear_reverse_off", "R", kOff, 48, true));
  AddChild(autoBox, std::move(drive));
  AddChild(autoBox, std::move(reverse));
  AddChild(o, std::move(autoBox));
  hud.WireRef("automatic_gearbox", at + "/automatic_gearbox");
  for (const char* f : {"gear_drive_on", "gear_drive_off"})
    hud.WireRef(f, at + "/automatic_gearbox/gear_drive/" + f);
  for (const char* f : {"gear_reverse_on", "gear_reverse_off"})
    hud.WireRef(f, at + "/automatic_gearbox/gear_reverse/" + f);

  // The knob between the two buttons rests at a world height of 0.2 root units (the driver
  // input's figure) and pushes 0.05 up or down; its place is set off by that height, so that
  // at rest it sits in the middle of the gap, which is wide enough for the push.
  const std::string manualAt = at + "/manual_gearbox";
  constexpr float knobRest = engine::RootToCanvas(0.2f), knobPush = engine::RootToCanvas(0.05f);
  // The gap holds the knob, its push both ways and 4 of clearance at either end. If the push came
  // to 18, it would be 32 + 36 + 8 = 76.
  constexpr float knobSize = 32, gap = knobSize + 2 * knobPush + 8;
  // Hidden at first, while the automatic box is active. Both boxes stand in the same corner and
  // both use DPadUp and DPadDown, so they must not be shown together.
  Json manual = Object("manual_gearbox", false);
  // The height is two buttons plus the gap, so with one button hung from the top and the other
  // from the bottom exactly the gap stays free between them.
  AddComponent(manual, Widget("UiPanel", BottomRight(20, 270, 96, 2 * 96 + gap)));
  Json knob = Colored(
      LabelObject("gear_knob", Centered(0, knobRest, knobSize, knobSize), "\u25CF", 32, true),
      kAccent);
  // The height here and the offset in the knob's place cancel out at rest. Change both together,
  // or the knob leaves the middle of the gap.
  knob["position"] = {0, knobRest, 0};
  Json up = hud.Button("gear_up", TopCenter(0, 0, 96, 96), "gear_up", {"PageUp", "Q", "DPadUp"},
                       "\u25B2", 40);
  Json down = hud.Button("gear_down", BottomCenter(0, 0, 96, 96), "gear_down",
                         {"PageDown", "Z", "DPadDown"}, "\u25BC", 40);
  // Every instance of the two roles, the key twins included, pushes the same knob.
  for (Json* b : {&up, &down}) {
    (*b)["components"][1]["gear_knob"] = Ref(manualAt + "/gear_knob");
    // Children whose name starts with "key_" are the twins: "key_Q" matches, "caption" does not.
    // Component 1 is the InputController in the twins as in the button itself. It must be done
    // before the buttons are moved into the panel.
    for (Json& child : (*b)["children"])
      if (child["name"].get<std::string>().rfind("key_", 0) == 0)
        child["components"][1]["gear_knob"] = Ref(manualAt + "/gear_knob");
  }
  AddChild(manual, std::move(up));
  AddChild(manual, std::move(knob));
  AddChild(manual, std::move(down));
  AddChild(o, std::move(manual));
  hud.WireRef("manual_gearbox", manualAt);
  return o;
}

// ---- doors: the big button near the right thumb, shown at a stop -------------------------
Json DoorsPanel(HudBuilder& hud, const std::string& at) {
  Json o = Object("Panel_Doors", false);
  AddComponent(o, Widget("UiPanel", Fill()));
  // The button covers 130 to 320 from the right edge, so it stays out of the middle third as well
  // and leaves the gearbox column, which ends at 116, free.
  Json doors = hud.Button("btn_doors", MiddleRight(130, 10, 190, 190), "bus_doors",
                          {"Space", "Return", "A"});
  doors["components"][0]["color"] = Rgba(0.55f, 0.38f, 0.05f, 0.95f);
  // Half of the button's 190, which makes it a circle.
  doors["components"][0]["cornerRadius"] = 95;
  // The animation has a manual trigger, so it waits for a call instead of running at once;
  // btn_doors_anim is wired to this same object. The tween swells the button from 190 to about 213
  // and back.
  AddComponent(doors, {{"type", "UiPlayAnimation"}, {"trigger", "Manual"}});
  AddComponent(doors, {{"type", "TweenScale"},
                       {"from", {1, 1, 1}},
                       {"to", {1.12, 1.12, 1}},
                       {"duration", 0.45},
                       {"style", "PingPong"},
                       {"ease", "EaseInOut"}});
  // Inward arrows in white are active first, outward ones in green are hidden. The word DOORS is a
  // separate child at the lower edge, because the button's own caption would fill the middle where
  // the arrows are.
  Json close = Face("sprite_doors_close", "\u25B6\u25C0", kWhite, 52, true);
  Json open = Face("sprite_doors_open", "\u25C0\u25B6", kOn, 52, false);
  AddChild(doors, std::move(close));
  AddChild(doors, std::move(open));
  AddChild(doors, LabelObject("caption", BottomCenter(0, 26, 190, 30), "DOORS", 24, true));
  AddChild(o, std::move(doors));
  hud.WireRef("btn_doors_anim", at + "/btn_doors");
  hud.WireRef("sprite_doors_close", at + "/btn_doors/sprite_doors_close");
  hud.WireRef("sprite_doors_open", at + "/btn_doors/sprite_doors_open");
  return o;
}

Json MenuButton(const HudBuilder& hud, const std::string& name, const Place& p, const char* role,
                const Keys& keys, const std::string& caption) {
  return hud.Button(name, p, role, keys, caption, 28);
}

// ---- pause --------------------------------------------------------------------------------
Json PausePanel(HudBuilder& hud, const std::string& at) {
  Json o = Object("Panel_Pause", false);
  AddComponent(o, Widget("UiPanel", Fill()));
  // Hung from its top below the banner's place and the countdown, so that a taller box grows
  // downward; four rows of buttons (resume, restart, main menu, guidance).
  Json box = PanelObject("box", TopCenter(0, 150, 460, 506), true);
  // Rows start at 86 and follow every 104, a button of 96 and a gap of 8. The fourth ends at 398 +
  // 96 = 494 in a box of 506, so a further row needs a box taller by 104.
  AddChild(box, LabelObject("title", TopCenter(0, 14, 420, 62), "PAUSED", 48, true));
  AddChild(box, MenuButton(hud, "pause_btn_resume", TopCenter(0, 86, 380, 96), "pause_btn_resume",
                           {"P", "", "Start"}, "\u25B6 RESUME"));
  AddChild(box, MenuButton(hud, "pause_btn_restart", TopCenter(0, 190, 380, 96),
                           "pause_btn_restart", {"R", "", "Y"}, "\u21BB RESTART"));
  AddChild(box, MenuButton(hud, "pause_btn_mainmenu", TopCenter(0, 294, 380, 96),
                           "pause_btn_mainmenu", {"M", "", "X"}, "\u2302 MAIN MENU"));
  // It is handed the box's path but not the HudBuilder, so it adds nothing to the field list made
  // here.
  AddChild(box, GuidanceToggleButton(TopCenter(0, 398, 380, 96), at + "/box"));
  AddChild(o, std::move(box));
  // The end-of-route rows have a button of the same name; the full path is what makes this field
  // mean the one in the pause box.
  hud.WireRef("pause_btn_restart", at + "/box/pause_btn_restart");
  return o;
}

// ---- end of route ---------------------------------------------------------------------------
Json StatRow(const std::string& name, float y, const std::string& caption,
             const std::string& value) {
  // The row takes the name with "_row" added and the value label takes the bare name, so the value
  // of "wf_xp" is found at wf_xp_row/wf_xp. Callers build their paths by this rule.
  Json row = Object(name + "_row");
  AddComponent(row, Widget("UiPanel", TopCenter(0, y, 520, 44)));
  AddChild(row,
           LabelObject("caption", MiddleLeft(0, 0, 320, 44), caption, 28, false, "MiddleLeft"));
  AddChild(row, LabelObject(name, MiddleRight(0, 0, 200, 44), value, 30, true, "MiddleRight"));
  return row;
}

Json WinFailPanel(HudBuilder& hud, const std::string& at) {
  Json o = Object("Panel_WinFail", false);
  AddComponent(o, Widget("UiPanel", Fill()));
  // The box stands below the banner's place and right of the medium-rectangle advert that
  // comes up with it at the middle of the left edge (300 wide), on every screen down to 4:3.
  Json beside = Object("beside_mrec");
  Json area = Widget("UiPanel", Fill());
  // The left margin of 300 leaves 660 on a 960-wide screen, so the box of 640 is centred there
  // with 10 to spare on either side.
  area["margins"] = {300, 0, 0, 0};
  AddComponent(beside, std::move(area));
  const std::string box = at + "/beside_mrec/box";
  Json b = PanelObject("box", TopCenter(0, 100, 640, 586), true);
  AddChild(b,
           Colored(LabelObject("wf_title", TopCenter(0, 12, 600, 70), "ROUTE COMPLETE!", 54, true),
                   kOn));
  hud.WireRef("wf_title", box + "/wf_title");

  // The box starts in its winning state: green title, this container active and container_fail
  // hidden. The two fill the same area, so one has to be hidden when the other is shown.
  Json win = Object("container_win");
  AddComponent(win, Widget("UiPanel", Fill()));
  AddChild(win, Colored(LabelObject("stars", TopCenter(0, 82, 400, 52), "\u2605 \u2605 \u2605", 48),
                        kAccent));
  // Rows are 44 high and follow without a gap at 138, 182 and 226, ending at 270, just above the
  // XP row at 274.
  AddChild(win, StatRow("wf_tot_passengers", 138, "Passengers", "0"));
  AddChild(win, StatRow("wf_routes_ontime", 182, "Stops on time", "0 of 0"));
  AddChild(win, StatRow("wf_mistakes", 226, "Mistakes", "0"));
  AddChild(b, std::move(win));
  hud.WireRef("container_win", box + "/container_win");
  for (const char* f : {"wf_tot_passengers", "wf_routes_ontime", "wf_mistakes"})
    hud.WireRef(f, box + "/container_win/" + f + "_row/" + f);

  Json fail = Object("container_fail", false);
  AddComponent(fail, Widget("UiPanel", Fill()));
  AddChild(fail, Colored(LabelObject("cross", TopCenter(0, 90, 200, 100), "\u2716", 90), kRed));
  AddChild(fail,
           LabelObject("hint", TopCenter(0, 200, 560, 60), "Drive carefully and try again", 26));
  AddChild(b, std::move(fail));
  hud.WireRef("container_fail", box + "/container_fail");

  // Placed in the box itself and not in either container, so the XP row shows after a win and
  // after a failure alike.
  AddChild(b, StatRow("wf_xp", 274, "XP", "0"));
  hud.WireRef("wf_xp", box + "/wf_xp_row/wf_xp");

  Json bonus =
      MenuButton(hud, "btn_BonusXP", TopCenter(0, 330, 420, 96), "bonusAdsXp", {"B", "", "Y"}, "");
  // The bonus and pass buttons share one place and the same keys, B and gamepad Y. Both start
  // hidden, and no more than one of them may be shown at a time.
  bonus["active"] = false;
  // The text is a named child instead of the button's caption, which is left empty, so that the
  // drive can reach it through txtBonusXP.
  AddChild(bonus, LabelObject("txtBonusXP", Fill(), "x2 XP", 30, true));
  // The negative offset hangs the hint below the button: the button ends at 330 + 96 = 426, the
  // hint covers 428 to 452, and the end buttons begin at 586 - 120 = 466.
  AddChild(bonus, LabelObject("hint", BottomCenter(0, -26, 420, 24), "watch an advert", 18));
  AddChild(b, std::move(bonus));
  hud.WireRef("btn_BonusXP", box + "/btn_BonusXP");
  hud.WireRef("txtBonusXP", box + "/btn_BonusXP/txtBonusXP");
  Json pass = MenuButton(hud, "btn_PassLevel", TopCenter(0, 330, 420, 96), "passLevel",
                         {"B", "", "Y"}, "PASS THE ROUTE \u25B6");
  pass["active"] = false;
  AddChild(pass, LabelObject("hint", BottomCenter(0, -26, 420, 24), "watch an advert", 18));
  AddChild(b, std::move(pass));
  hud.WireRef("btn_PassLevel", box + "/btn_PassLevel");

  // Two rows of end buttons; the drive shows one of them five seconds after the end.
  const auto row = [&](const std::string& name, bool withNext) {
    Json r = Object(name, false);
    AddComponent(r, Widget("UiPanel", BottomCenter(0, 24, 600, 96)));
    // Three buttons of 190 with two gaps of 15 fill the 600 exactly; two of 290 with one gap take
    // 595.
    const float w = withNext ? 190 : 290;
    AddChild(r, MenuButton(hud, "pause_btn_mainmenu", BottomLeft(0, 0, w, 96), "pause_btn_mainmenu",
                           {"M", "", "X"}, "\u2302 MENU"));
    // Restart is on gamepad Start here and not on Y as in the pause box, because Y already belongs
    // to the bonus and pass buttons above.
    AddChild(r, MenuButton(hud, "pause_btn_restart", BottomLeft(w + 15, 0, w, 96),
                           "pause_btn_restart", {"R", "", "Start"}, "\u21BB AGAIN"));
    if (withNext)
      AddChild(r, MenuButton(hud, "wf_btn_nextlevel", BottomRight(0, 0, w, 96), "wf_btn_nextlevel",
                             {"N", "", "A"}, "NEXT \u25B6"));
    return r;
  };
  AddChild(b, row("winfail_withnext", true));
  AddChild(b, row("winfail_withoutnext", false));
  hud.WireRef("winfail_withnext", box + "/winfail_withnext");
  hud.WireRef("winfail_withoutnext", box + "/winfail_withoutnext");
  AddChild(beside, std::move(b));
  AddChild(o, std::move(beside));
  return o;
}

// ---- tutorial -------------------------------------------------------------------------------
Json TutorialPanel(HudBuilder& hud, const std::string& at) {
  Json o = Object("Panel_Tutorial", false);
  AddComponent(o, Widget("UiPanel", Fill()));
  Json b = PanelObject("box", Centered(0, 20, 720, 420), true);
  static constexpr const char* kPages[4][2] = {
      {"WELCOME, DRIVER",
       "Drive your bus along the route and serve every stop.\nThe countdown at the top shows the "
       "time left to the next stop."},
      {"DRIVING",
       "Accelerator and brake are bottom right (W and S).\nSteer with the buttons or the wheel "
       "bottom left (A and D), or tilt."},
      {"AT A STOP",
       "Stop inside the stop's zone and open the doors (Space).\nPassengers board; close the "
       "doors to go on."},
      {"SCORING",
       "Stops on time, green lights and gentle braking earn XP.\nCrashes, red lights and hard "
       "braking cost XP."},
  };
  std::vector<Json> pages;
  Json container = Object("tutorial_pages");
  // The count stands both here and in the size of kPages, so a new page needs both changed. Page 0
  // is the one that starts active.
  for (int i = 0; i < 4; ++i) {
    Json page = Object("page" + std::to_string(i), i == 0);
    AddComponent(page, Widget("UiPanel", Fill()));
    AddChild(page, Colored(LabelObject("title", TopCenter(0, 24, 660, 60), kPages[i][0], 44, true),
                           kAccent));
    Json text = LabelObject("text", TopCenter(0, 100, 660, 180), kPages[i][1], 28);
    // Wrapping is switched on because the sentences are longer than the 660 the label has; the
    // line breaks in the text still separate the sentences.
    text["components"][0]["wrap"] = true;
    AddChild(page, std::move(text));
    AddChild(container, std::move(page));
    // References are gathered in page order, so the position in the wired list is the page number.
    pages.push_back(Ref(at + "/box/tutorial_pages/page" + std::to_string(i)));
  }
  AddChild(b, std::move(container));
  // Both buttons belong to the box and not to a page, so they stay while the pages change. They
  // reach up to 120 from the bottom of the 420-high box, 20 below the end of the text at 280.
  AddChild(b, MenuButton(hud, "tut_skip", BottomLeft(30, 24, 260, 96), "tut_skip", {"Tab", "", "B"},
                         "SKIP"));
  AddChild(b, MenuButton(hud, "tut_next", BottomRight(30, 24, 260, 96), "tut_next",
                         {"Return", "", "A"}, "NEXT \u25B6"));
  AddChild(o, std::move(b));
  hud.Wire("tutorial_pages", Json(pages));
  return o;
}

// ---- driving mode -----------------------------------------------------------------------------
Json DrivingModePanel(HudBuilder& hud) {
  // Takes no path, because nothing inside is wired; the panel as a whole is wired by
  // BuildGameplayHud.
  Json o = Object("Panel_DrivingMode", false);
  AddComponent(o, Widget("UiPanel", Fill()));
  Json b = PanelObject("box", Centered(0, 20, 760, 380), true);
  AddChild(b,
           LabelObject("title", TopCenter(0, 24, 700, 60), "HOW DO YOU WANT TO STEER?", 38, true));
  // Three buttons of 220 in a box of 760: they cover 30 to 250, 270 to 490 and 510 to 730, with
  // gaps of 20.
  AddChild(b, MenuButton(hud, "options_tilt", TopLeft(30, 120, 220, 200), "options_tilt",
                         {"Alpha1", "", "X"}, "TILT\n\u21BA \u21BB"));
  AddChild(b, MenuButton(hud, "options_buttons", TopCenter(0, 120, 220, 200), "options_buttons",
                         {"Alpha2", "", "A"}, "BUTTONS\n\u25C0 \u25B6"));
  AddChild(b, MenuButton(hud, "options_wheels", TopRight(30, 120, 220, 200), "options_wheels",
                         {"Alpha3", "", "Y"}, "WHEEL\n\u25CF"));
  AddChild(o, std::move(b));
  return o;
}

// ---- the rest: pop-up, letterbox, multiplayer, cover ------------------------------------------
Json PopupHolder(HudBuilder& hud, const std::string& at, const std::string& mainPath) {
  Json o = Object("Popup");
  AddComponent(o, Widget("UiPanel", Centered(0, -60, 1000, 220)));
  Json label = LabelObject("popup_label", Fill(), "", 56, true);
  // Just the label starts hidden. The holder stays active, and it is the holder that carries the
  // Popup component and is wired as "popup".
  label["active"] = false;
  label["scale"] = {1.2, 1.2, 1};
  AddChild(o, std::move(label));
  // The component gets its label, the main object and its three message colours as data, so the
  // green and red match the rest of the HUD.
  AddComponent(o, {{"type", "Popup"},
                   {"main", Ref(mainPath)},
                   {"popup", Ref(at + "/popup_label")},
                   {"green", kOn},
                   {"red", kRed},
                   {"blue", Rgba(0.35f, 0.6f, 1)}});
  hud.WireRef("popup", at);
  return o;
}

// The room's players: a title and a row per remote participant (name left, XP right), each
// with the PlayerGUI that the room's bookkeeping fills; rows start hidden.
Json PlayersPanel(HudBuilder& hud, const std::string& at) {
  // The panel starts at 186, 10 below the row of round-the-corner buttons that ends at 80 + 96 =
  // 176, and is hidden until opened.
  Json o = PanelObject("panel_mp_stats", TopRight(20, 186, 420, 320), true, false);
  AddChild(o,
           Colored(LabelObject("title", TopCenter(0, 10, 380, 36), "PLAYERS", 28, true), kAccent));
  Json rows = Json::array();
  // Rows follow every 32 from 52, so the eighth starts at 276 and ends at 306 in a panel of 320. A
  // ninth would need a taller panel; there is no row for more than eight participants.
  for (int i = 0; i < 8; ++i) {
    const std::string row = "row" + std::to_string(i);
    Json r = Object(row, false);
    AddComponent(r, Widget("UiPanel", TopCenter(0, 52 + 32.0f * static_cast<float>(i), 390, 30)));
    AddChild(r, LabelObject("name", MiddleLeft(8, 0, 270, 30), "", 22, false, "MiddleLeft"));
    AddChild(r, Colored(LabelObject("xps", MiddleRight(8, 0, 110, 30), "", 22, true, "MiddleRight"),
                        kAccent));
    // The row's own component points at the row's two labels, so the list wired below needs one
    // reference per row, in order from the top.
    AddComponent(r, {{"type", "PlayerGUI"},
                     {"name", Ref(at + "/" + row + "/name")},
                     {"xps", Ref(at + "/" + row + "/xps")}});
    AddChild(o, std::move(r));
    rows.push_back(Ref(at + "/" + row));
  }
  hud.Wire("mp_players", std::move(rows));
  return o;
}

// A black bar across the full width, for "Top" or "Bottom". The pivot is 0 at the top and 1 at the
// bottom, so the 90 pixels extend inward from the screen's edge. y is made a string before the
// comparison, since comparing pointers would not compare the text.
Json LetterboxBar(const std::string& name, const char* y) {
  Json o = Object(name, false);
  Json w = Widget("UiSprite",
                  Place{"Stretch", y, 0, 0, 0, 90, 0.5f, std::string(y) == "Top" ? 0.0f : 1.0f});
  w["color"] = Rgba(0, 0, 0, 1);
  AddComponent(o, std::move(w));
  return o;
}

}  // namespace

Hud BuildGameplayHud(const std::string& mainPath) {
  HudBuilder hud(mainPath);
  // Every path below starts with the root's own name, so the object must keep this name and stand
  // at the top level of the scene for the references to be found.
  const std::string at = "HUD";
  Json root = Object(at);
  AddComponent(root, {{"type", "UiCanvas"}});

  // Each path handed over must end in the name the function gives its object, or the references
  // recorded inside it point nowhere.
  AddChild(root, TopBar(hud, at + "/Panel_Top"));
  AddChild(root, Dashboard(hud, at + "/Panel_Dashboard"));
  AddChild(root, LeftPanel(hud, at + "/Panel_Left"));
  AddChild(root, RightPanel(hud, at + "/Panel_Right"));
  AddChild(root, DoorsPanel(hud, at + "/Panel_Doors"));
  for (const char* p : {"Panel_Dashboard", "Panel_Left", "Panel_Right", "Panel_Doors"})
    hud.WireRef(p, at + "/" + p);

  AddChild(root, LetterboxBar("panel_cinematic_up", "Top"));
  AddChild(root, LetterboxBar("panel_cinematic_down", "Bottom"));
  hud.WireRef("panel_cinematic_up", at + "/panel_cinematic_up");
  hud.WireRef("panel_cinematic_down", at + "/panel_cinematic_down");

  // The multiplayer players panel: the button that opens it and its rows.
  Json players = hud.Button("btn_show_players_mp", TopRight(224, 80, 96, 96), "mp_show_players",
                            {"Tab", "", ""}, "\u2630", 44);
  // Hidden at first and wired like its panel, so that the drive can bring both up in a multiplayer
  // room.
  players["active"] = false;
  AddChild(root, std::move(players));
  AddChild(root, PlayersPanel(hud, at + "/panel_mp_stats"));
  hud.WireRef("btn_show_players_mp", at + "/btn_show_players_mp");
  hud.WireRef("panel_mp_stats", at + "/panel_mp_stats");

  // Like the toggle in the pause box it gets paths and no builder, so it contributes no fields to
  // the list returned here.
  AddChild(root, GuidancePanel(at, mainPath));
  AddChild(root, PopupHolder(hud, at + "/Popup", mainPath));
  AddChild(root, TutorialPanel(hud, at + "/Panel_Tutorial"));
  AddChild(root, DrivingModePanel(hud));
  AddChild(root, PausePanel(hud, at + "/Panel_Pause"));
  AddChild(root, WinFailPanel(hud, at + "/Panel_WinFail"));
  for (const char* p : {"Panel_Tutorial", "Panel_DrivingMode", "Panel_Pause", "Panel_WinFail"})
    hud.WireRef(p, at + "/" + p);

  // The cover over everything at the start; the drive fades it out.
  Json cover = SpriteObject("transition", Fill(), Rgba(0.02f, 0.02f, 0.03f, 1));
  // Added after every other panel, which is what puts it on top of them; a panel added later would
  // show through the cover at the start.
  AddChild(root, std::move(cover));
  hud.WireRef("transition", at + "/transition");

  // The list is emptied into the result here, so a reference wired after this point would be lost.
  return {std::move(root), hud.TakeFields()};
}

}  // namespace content::scenes
