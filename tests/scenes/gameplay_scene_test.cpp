// The gameplay scene as the generator writes it: it loads cleanly, the controller is wired to
// every HUD part it names, and every button has one role and the keys the README promises.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/rendering.h"
#include "engine/services/house_ad_network.h"
#include "engine/services/services_module.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/play_animation.h"
#include "engine/ui/ui_module.h"
#include "game/bus/input_controller.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/main_loader.h"
#include "game/gameplay/popup.h"
#include "game/profile/level.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Json;
using engine::Object;
using game::InputController;

// The scene file of the generated tree.
Json SceneData() {
  std::ifstream in(std::string(KB_ASSET_DIR) + "/Scenes/Gameplay.json");
  return Json::parse(in);
}

Json* FindComponent(Json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (Json& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

// The modules of a headless run, in the game's order, on the generated tree.
void AddRunModules(engine::Engine& e, const std::string& dataDir, const std::string& profile) {
  e.AddModule<engine::PlatformModule>(dataDir);
  e.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
  e.AddModule<engine::PreferenceStore>(profile);
  engine::Screen::SetSize(1280, 720);
  e.AddModule<engine::InputModule>();
  e.AddModule<engine::PhysicsWorld>();
  e.AddModule<engine::PoolManager>();
  engine::AudioOptions silent;
  silent.enabled = false;
  e.AddModule<engine::AudioModule>(silent);
  e.AddModule<engine::UiModule>();
  engine::AddRenderSystem(e, nullptr);
}

class GameplaySceneTest : public ::testing::Test {
 protected:
  GameplaySceneTest() { AddRunModules(engine, dir.path(), dir / "profile.sqlite"); }

  // The scene's objects without the drive: the controller wakes without building anything
  // and stays disabled, so what is checked is the scene data alone.
  bool InstantiateWithoutDrive() {
    Json data = SceneData();
    for (Json& o : data["objects"])
      if (Json* c = FindComponent(o, "MainGameplay")) {
        (*c)["build_drive"] = false;
        (*c)["enabled"] = false;
      }
    engine::ErrorList errors;
    const auto scene = engine::ObjectTemplate::Parse(data, "Scenes/Gameplay", errors);
    if (!scene) {
      ADD_FAILURE() << (errors.errors().empty() ? "" : errors.errors().front());
      return false;
    }
    roots = engine::InstantiateScene(*scene, engine);
    return true;
  }

  std::vector<InputController*> Buttons() const {
    return engine.FindObjectsOfType<InputController>(true);
  }

  // The role flags set on a button, read back through its reflection table.
  static std::vector<std::string> Roles(const InputController& c) {
    std::vector<std::string> roles;
    const Json data = WrittenComponent(c.object(), "InputController");
    for (const auto& [field, value] : data.items())
      if (value.is_boolean() && value.get<bool>()) roles.push_back(field);
    return roles;
  }
  static std::string Role(const Object& o) {
    const auto* c = o.GetComponent<InputController>();
    if (!c) return "";
    const auto roles = Roles(*c);
    return roles.size() == 1 ? roles.front() : "";
  }

  static Json WrittenComponent(const Object& o, const std::string& type) {
    engine::ErrorList errors;
    Json written = engine::WriteTemplate(o, errors);
    Json* c = FindComponent(written, type);
    return c ? *c : Json();
  }

  static const std::set<std::string>& DrivingRoles() {
    static const std::set<std::string> roles = {
        "accelerate", "brake",        "steer_left",    "steer_right", "start_engine", "bus_doors",
        "gear_drive", "gear_reverse", "gear_up",       "gear_down",   "pause",        "camera",
        "blink_left", "blink_right",  "lights_switch", "wipers",      "horn",         "hazards"};
    return roles;
  }

  kbtest::TempDir dir;
  engine::Engine engine;
  std::vector<Object*> roots;
};

TEST_F(GameplaySceneTest, SceneDataParsesAndWakesWithoutAContentError) {
  engine::LogCapture log;
  ASSERT_TRUE(InstantiateWithoutDrive());
  engine.Tick(1.0 / 60.0);
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
  // The loader the map pieces look for, by name.
  ASSERT_NE(engine.Find("MainLoader"), nullptr);
  EXPECT_NE(engine.Find("MainLoader")->GetComponent<game::MainLoader>(), nullptr);
}

TEST_F(GameplaySceneTest, EveryControllerReferenceIsWired) {
  ASSERT_TRUE(InstantiateWithoutDrive());
  const Object* main = engine.Find("Main");
  ASSERT_NE(main, nullptr);
  // Written back as part of the whole scene, so that references to other roots show.
  engine::ErrorList errors;
  Json scene = engine::WriteScene({roots.begin(), roots.end()}, errors);
  Json written;
  for (Json& o : scene["objects"])
    if (o["name"] == "Main") written = *FindComponent(o, "MainGameplay");
  ASSERT_FALSE(written.is_null());
  for (const auto& [field, value] : written.items()) {
    if (field == "type" || field == "enabled" || field == "build_drive") continue;
    if (value.is_array()) {
      EXPECT_FALSE(value.empty()) << field;
      for (const Json& e : value) EXPECT_FALSE(e.is_null()) << field;
    } else {
      EXPECT_FALSE(value.is_null()) << field << " is not wired";
    }
  }
  const auto* g = main->GetComponent<game::MainGameplay>();
  EXPECT_EQ(g->tutorial_pages.size(), 4u);
  EXPECT_EQ(g->sounds_scary.size(), 3u);
}

TEST_F(GameplaySceneTest, ControlsAndTheirFacesAreWiredToTheRightButtons) {
  ASSERT_TRUE(InstantiateWithoutDrive());
  const auto* g = engine.Find("Main")->GetComponent<game::MainGameplay>();
  // The object, or for a face the button it sits on, and the role that button has.
  const auto roleAt = [](const engine::Ref<Object>& r, bool parent) {
    if (!r) return std::string("(null)");
    const Object& o = parent ? r->transform().parent()->object() : *r;
    return Role(o);
  };
  const struct {
    const char* field;
    engine::Ref<Object> target;
    bool face;
    const char* role;
  } cases[] = {
      {"sprite_gas", g->sprite_gas, false, "accelerate"},
      {"sprite_brake", g->sprite_brake, false, "brake"},
      {"sprite_start_engine", g->sprite_start_engine, false, "start_engine"},
      {"btn_steer_left", g->btn_steer_left, false, "steer_left"},
      {"btn_steer_right", g->btn_steer_right, false, "steer_right"},
      {"pause_btn_restart", g->pause_btn_restart, false, "pause_btn_restart"},
      {"btn_show_players_mp", g->btn_show_players_mp, false, "mp_show_players"},
      {"btn_BonusXP", g->btn_BonusXP, false, "bonusAdsXp"},
      {"btn_PassLevel", g->btn_PassLevel, false, "passLevel"},
      {"sprite_blink_left_on", g->sprite_blink_left_on, true, "blink_left"},
      {"sprite_blink_right_off", g->sprite_blink_right_off, true, "blink_right"},
      {"hazards_on", g->hazards_on, true, "hazards"},
      {"sprite_high_beam_btn", g->sprite_high_beam_btn, true, "lights_switch"},
      {"gear_drive_off", g->gear_drive_off, true, "gear_drive"},
      {"gear_reverse_on", g->gear_reverse_on, true, "gear_reverse"},
      {"sprite_doors_open", g->sprite_doors_open, true, "bus_doors"},
  };
  for (const auto& c : cases) EXPECT_EQ(roleAt(c.target, c.face), c.role) << c.field;
  EXPECT_EQ(Role(g->btn_doors_anim->object()), "bus_doors");
}

TEST_F(GameplaySceneTest, EveryButtonHasExactlyOneRoleAndTheDrivingOnesAllExist) {
  ASSERT_TRUE(InstantiateWithoutDrive());
  std::set<std::string> seen;
  for (const InputController* c : Buttons()) {
    const auto roles = Roles(*c);
    EXPECT_EQ(roles.size(), 1u) << c->object().name();
    if (!roles.empty()) seen.insert(roles.front());
    EXPECT_NE(c->object().GetComponent<engine::UiButton>(), nullptr) << c->object().name();
    EXPECT_TRUE(c->main) << c->object().name() << " has no controller";
  }
  for (const std::string& role : DrivingRoles()) EXPECT_TRUE(seen.count(role)) << role;
  for (const char* role : {"pause_btn_resume", "pause_btn_restart", "pause_btn_mainmenu",
                           "options_tilt", "options_buttons", "options_wheels", "tut_skip",
                           "tut_next", "wf_btn_nextlevel", "bonusAdsXp", "passLevel"})
    EXPECT_TRUE(seen.count(role)) << role;
}

TEST_F(GameplaySceneTest, DrivingButtonsHaveKeysAndNoKeyPressesTwoOfThem) {
  ASSERT_TRUE(InstantiateWithoutDrive());
  std::map<std::string, std::string> owner;  // key -> role of the driving button it presses
  for (const InputController* c : Buttons()) {
    const std::string role = Role(c->object());
    if (!DrivingRoles().count(role)) continue;
    const auto* b = c->object().GetComponent<engine::UiButton>();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->boundKey() || b->boundGamepadButton()) << c->object().name();
    if (b->key.empty()) continue;
    EXPECT_TRUE(b->boundKey()) << c->object().name() << ": unknown key " << b->key;
    // The driving panels can be on screen together: one key, one control.
    const auto [it, fresh] = owner.emplace(b->key, role);
    EXPECT_TRUE(fresh || it->second == role)
        << b->key << " presses " << it->second << " and " << role;
  }
  for (const std::string& role : DrivingRoles()) {
    bool keyed = false;
    for (const auto& [key, r] : owner) keyed = keyed || r == role;
    EXPECT_TRUE(keyed) << role << " has no key";
  }
}

// The keys of the README's table press the buttons of their roles on the drive's screen.
TEST_F(GameplaySceneTest, DocumentedKeysPressTheirButtons) {
  ASSERT_TRUE(InstantiateWithoutDrive());
  auto& input = *engine.GetModule<engine::InputModule>();
  engine.Tick(1.0 / 60.0);
  const struct {
    engine::KeyCode key;
    const char* role;
  } cases[] = {
      {engine::KeyCode::W, "accelerate"},
      {engine::KeyCode::UpArrow, "accelerate"},
      {engine::KeyCode::S, "brake"},
      {engine::KeyCode::DownArrow, "brake"},
      {engine::KeyCode::A, "steer_left"},
      {engine::KeyCode::RightArrow, "steer_right"},
      {engine::KeyCode::E, "start_engine"},
      {engine::KeyCode::F, "gear_drive"},
      {engine::KeyCode::R, "gear_reverse"},
      {engine::KeyCode::L, "lights_switch"},
      {engine::KeyCode::K, "wipers"},
      {engine::KeyCode::H, "horn"},
      {engine::KeyCode::X, "hazards"},
      {engine::KeyCode::Comma, "blink_left"},
      {engine::KeyCode::Period, "blink_right"},
      {engine::KeyCode::C, "camera"},
      {engine::KeyCode::P, "pause"},
  };
  // Which roles' buttons a key press reached, in the order they were pressed.
  std::vector<std::string> pressed;
  for (InputController* ic : Buttons())
    if (auto* b = ic->object().GetComponent<engine::UiButton>())
      b->onPress.push_back([&pressed, role = Role(ic->object())](bool down) {
        if (down) pressed.push_back(role);
      });
  for (const auto& c : cases) {
    pressed.clear();
    input.InjectKeyDown(c.key);
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(pressed, std::vector<std::string>{c.role}) << engine::KeyCodeName(c.key);
    input.InjectKeyUp(c.key);
    engine.Tick(1.0 / 60.0);
  }
}

// The driving screen at the three shapes it must fit: every touch button lies on the canvas,
// is at least 96 units square, and none covers another.
TEST_F(GameplaySceneTest, DrivingButtonsFitAndDoNotOverlapAtEveryAspect) {
  ASSERT_TRUE(InstantiateWithoutDrive());
  // The doors come up at a stop, next to everything else that stays on screen.
  engine::Transform& hud = engine.Find("HUD")->transform();
  hud.Find("Panel_Doors")->object().SetActive(true);
  // The engine-start button stands in for the pedals until the engine runs.
  hud.Find("Panel_Right/sprite_start_engine")->object().SetActive(false);
  auto& ui = *engine.GetModule<engine::UiModule>();
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{960, 720}, std::pair{1680, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::Screen::SetSize(w, h);
    ui.Layout(engine);
    const engine::Vec2 canvas = ui.canvasSize();
    std::vector<std::pair<std::string, engine::UiRect>> shown;
    for (const InputController* c : Buttons()) {
      const auto* b = c->object().GetComponent<engine::UiButton>();
      if (!b || !b->raycastTarget || !c->object().activeInHierarchy()) continue;
      const engine::UiRect r = b->canvasRect();
      const std::string name = c->object().name();
      EXPECT_GE(r.width, 96 - 1e-3f) << name;
      EXPECT_GE(r.height, 96 - 1e-3f) << name;
      EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= canvas.x && r.yMax() <= canvas.y)
          << name << " leaves the screen";
      for (const auto& [other, o] : shown) {
        const bool apart = r.xMax() <= o.xMin() || o.xMax() <= r.xMin() || r.yMax() <= o.yMin() ||
                           o.yMax() <= r.yMin();
        EXPECT_TRUE(apart) << name << " covers " << other;
      }
      shown.emplace_back(name, r);
    }
    EXPECT_GE(shown.size(), 15u);
  }
  engine::Screen::SetSize(1280, 720);
}

// The adverts of a drive as the house network places them on a canvas: the banner (the
// tablet's, the larger of its two widths) and the medium rectangle of the end panel.
struct AdPlaces {
  engine::UiRect banner, mrec;
};

class AdvertPlaces {
 public:
  explicit AdvertPlaces(engine::Engine& e) {
    auto& services = e.AddModule<engine::ServicesModule>(e, engine::ServiceSettings{});
    auto network = std::make_unique<engine::HouseAdNetwork>(e, services.queue(),
                                                            engine::HouseAdSettings{1.0, 0});
    house_ = network.get();
    services.SetAds(std::move(network));
    house_->SetSdkKey(std::string(86, 'k'));
    house_->Initialize([](const engine::SdkConfiguration&) {});
    e.Tick(1.0 / 60.0);
    house_->SetBannerWidth(kBanner, 512);
    house_->CreateAdView(engine::AdFormat::Banner, kBanner, engine::AdViewPosition::TopCenter);
    house_->CreateAdView(engine::AdFormat::MRec, kMrec, engine::AdViewPosition::CenterLeft);
    house_->ShowAdView(engine::AdFormat::Banner, kBanner);
    house_->ShowAdView(engine::AdFormat::MRec, kMrec);
    e.Tick(1.0 / 60.0);
  }
  AdPlaces On(engine::Vec2 canvas) const {
    AdPlaces places;
    int found = 0;
    for (const auto& v : house_->visibleAdViews(canvas)) {
      const engine::UiRect r = engine::UiRect::MinMax(v.min, v.max);
      (v.format == engine::AdFormat::Banner ? places.banner : places.mrec) = r;
      ++found;
    }
    EXPECT_EQ(found, 2) << "the adverts did not come up";
    return places;
  }

 private:
  static constexpr const char* kBanner = "00000000000000aa";
  static constexpr const char* kMrec = "00000000000000bb";
  engine::HouseAdNetwork* house_ = nullptr;
};

engine::Transform* FindNamed(engine::Transform& root, const std::string& name) {
  for (engine::Transform* child : root.children()) {
    if (child->object().name() == name) return child;
    if (engine::Transform* t = FindNamed(*child, name)) return t;
  }
  return nullptr;
}

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// A widget that shows something or takes touches; containers without a background and
// empty labels show nothing.
bool Shows(const engine::Widget& w) {
  if (!w.object().activeInHierarchy() || !w.enabled() || w.finalAlpha() <= 0) return false;
  if (const auto* p = dynamic_cast<const engine::UiPanel*>(&w)) return p->background;
  if (const auto* l = dynamic_cast<const engine::UiLabel*>(&w)) return !l->text.empty();
  if (const auto* b = dynamic_cast<const engine::UiButton*>(&w))
    return b->background || b->raycastTarget;
  return true;
}

// Every screen of a drive at the three shapes it must fit: nothing it shows lies under the
// banner's place (nor, with the end panel, under the medium rectangle beside it); every touch
// button is at least 96 units square, and the driving controls keep out of the middle third.
TEST_F(GameplaySceneTest, NothingShownLiesUnderTheAdvertsOnAnyScreen) {
  const AdvertPlaces ads(engine);
  ASSERT_TRUE(InstantiateWithoutDrive());
  auto& ui = *engine.GetModule<engine::UiModule>();
  engine::Transform& hud = engine.Find("HUD")->transform();
  // A part of the HUD by its path, or by its name anywhere under the end panel.
  engine::Transform& endPanel = *hud.Find("Panel_WinFail");
  const auto show = [&](const std::string& path, bool on) {
    engine::Transform* t = path.find('/') == std::string::npos && hud.Find(path) == nullptr
                               ? FindNamed(endPanel, path)
                               : hud.Find(path);
    ASSERT_NE(t, nullptr) << path;
    t->object().SetActive(on);
  };
  show("transition", false);  // the start cover, faded out
  const std::vector<std::string> driving = {"Panel_Dashboard", "Panel_Left", "Panel_Right"};
  const std::vector<std::string> panels = {"Panel_Doors", "Panel_Pause", "Panel_WinFail",
                                           "Panel_Tutorial", "Panel_DrivingMode"};
  const struct Screen {
    const char* name;
    std::vector<std::string> shown;  // beyond the top bar
    bool mrec;
  } screens[] = {
      {"driving",
       {"Panel_Dashboard", "Panel_Left", "Panel_Right", "Panel_Doors", "Panel_Right/manual_gearbox",
        "btn_show_players_mp"},
       false},
      {"pause", {"Panel_Pause"}, false},
      {"end, won", {"Panel_WinFail", "container_win", "btn_BonusXP", "winfail_withnext"}, true},
      {"end, failed",
       {"Panel_WinFail", "container_fail", "btn_PassLevel", "winfail_withoutnext"},
       true},
      {"tutorial", {"Panel_Tutorial"}, false},
      {"driving mode", {"Panel_DrivingMode"}, false},
  };
  for (const Screen& screen : screens) {
    for (const auto& p : driving) show(p, false);
    for (const auto& p : panels) show(p, false);
    for (const char* p : {"container_win", "container_fail", "btn_BonusXP", "btn_PassLevel",
                          "winfail_withnext", "winfail_withoutnext"})
      show(p, false);
    for (const auto& p : screen.shown) show(p, true);
    const bool drivingScreen = std::string(screen.name) == "driving";
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{960, 720}, std::pair{1680, 720}}) {
      SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(w) + "x" + std::to_string(h));
      engine::Screen::SetSize(w, h);
      ui.Layout(engine);
      const engine::Vec2 canvas = ui.canvasSize();
      const AdPlaces places = ads.On(canvas);
      int seen = 0;
      for (const engine::Widget* widget : engine.FindObjectsOfType<engine::Widget>()) {
        if (!Shows(*widget) || !widget->transform().IsChildOf(hud)) continue;
        ++seen;
        const engine::UiRect r = widget->canvasRect();
        const std::string name = widget->object().name();
        EXPECT_FALSE(Overlap(r, places.banner)) << name << " lies under the banner";
        if (screen.mrec) {
          EXPECT_FALSE(Overlap(r, places.mrec)) << name << " lies under the MREC";
        }
        const auto* button = dynamic_cast<const engine::UiButton*>(widget);
        if (!button || !button->raycastTarget) continue;
        EXPECT_GE(r.width, 96 - 1e-3f) << name;
        EXPECT_GE(r.height, 96 - 1e-3f) << name;
        if (drivingScreen) {
          EXPECT_TRUE(r.xMax() <= canvas.x / 3 + 1e-3f || r.xMin() >= canvas.x * 2 / 3 - 1e-3f)
              << name << " sits in the thumbs' middle third";
        }
      }
      EXPECT_GT(seen, 8);
    }
  }
  engine::Screen::SetSize(1280, 720);
}

// A pop-up grows on its place, floats up about 1.3 root units (468 canvas units) and only
// then hides, back on its place for the next message.
TEST_F(GameplaySceneTest, PopupRisesOffItsPlaceBeforeItHides) {
  ASSERT_TRUE(InstantiateWithoutDrive());
  auto& ui = *engine.GetModule<engine::UiModule>();
  game::Popup* popup = engine.FindObjectOfType<game::Popup>();
  ASSERT_NE(popup, nullptr);
  engine::UiLabel& label = *popup->popup;
  popup->Go("Crash!\n-50 XP", 0);
  const auto centreY = [&] {
    ui.Layout(engine);
    return label.canvasRect().center().y;
  };
  const float start = centreY();
  float highest = start;  // canvas y grows downward
  int frames = 0;
  for (; frames < 60 * 10 && label.object().activeSelf(); ++frames) {
    engine.Tick(1.0 / 60.0);
    if (label.object().activeSelf()) highest = std::min(highest, centreY());
  }
  EXPECT_FALSE(label.object().activeSelf()) << "still on screen after 10 s";
  EXPECT_NEAR(start - highest, 1.3f * 360, 10);
  EXPECT_GT(frames, 60) << "it grows and floats for more than a second";
  EXPECT_EQ(label.transform().localPosition(), engine::Vec3(0, 0, 0));
}

// The manual gearbox's knob rests between its buttons, pushes up on a gear up and comes back,
// never onto a button.
TEST_F(GameplaySceneTest, GearKnobPushesUpBetweenItsButtonsAndComesBack) {
  ASSERT_TRUE(InstantiateWithoutDrive());
  auto& ui = *engine.GetModule<engine::UiModule>();
  auto& input = *engine.GetModule<engine::InputModule>();
  engine::Transform& box = *engine.Find("HUD")->transform().Find("Panel_Right/manual_gearbox");
  box.object().SetActive(true);
  const auto rectOf = [&](const char* child) {
    return box.Find(child)->object().GetComponent<engine::Widget>()->canvasRect();
  };
  engine.Tick(1.0 / 60.0);
  ui.Layout(engine);
  const engine::UiRect up = rectOf("gear_up"), down = rectOf("gear_down");
  const float rest = rectOf("gear_knob").center().y;
  EXPECT_NEAR(rest, (up.yMax() + down.yMin()) / 2, 1) << "the knob rests mid-way";

  input.InjectKeyDown(engine::KeyCode::PageUp);
  float highest = rest;
  for (int i = 0; i < 60; ++i) {
    engine.Tick(1.0 / 60.0);
    if (i == 0) input.InjectKeyUp(engine::KeyCode::PageUp);
    ui.Layout(engine);
    const engine::UiRect knob = rectOf("gear_knob");
    highest = std::min(highest, knob.center().y);
    EXPECT_TRUE(knob.yMin() >= up.yMax() && knob.yMax() <= down.yMin()) << "frame " << i;
  }
  EXPECT_NEAR(rest - highest, 0.05f * 360, 0.5f);
  EXPECT_NEAR(rectOf("gear_knob").center().y, rest, 1e-3f);
}

// The whole drive, built by the controller from the tree's content: the tutorial and a free
// ride in the rain.
TEST_F(GameplaySceneTest, DriveLoadsWithoutAContentError) {
  struct Case {
    int map, route, free_ride, weather;
  };
  for (const Case c : {Case{0, 0, 0, 0}, Case{2, 0, 1, game::day_rainy}}) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " free ride " + std::to_string(c.free_ride));
    engine::Engine drive;
    AddRunModules(drive, dir.path(), dir / ("drive" + std::to_string(c.map) + ".sqlite"));
    drive.scenes().Add(engine::SceneFromFile("Gameplay", "Scenes/Gameplay"));
    game::Level::map = c.map;
    game::Level::route = c.route;
    game::Level::free_ride = c.free_ride;
    game::Level::freeride_weather = c.weather;
    engine::LogCapture log;
    ASSERT_TRUE(drive.scenes().LoadScene("Gameplay"));
    for (int i = 0; i < 120; ++i) drive.Tick(1.0 / 60.0);
    EXPECT_EQ(drive.scenes().activeSceneName(), "Gameplay");
    for (const std::string& line : log.lines())
      EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
    ASSERT_NE(drive.Find("Main"), nullptr);
    EXPECT_TRUE(drive.Find("Main")->GetComponent<game::MainGameplay>()->vehicle);
  }
}

// The tutorial's pages open on the tutorial drive alone: a free ride on the same map and
// route numbers is no tutorial.
TEST_F(GameplaySceneTest, OnlyTheTutorialDriveOpensTheTutorialPages) {
  for (const int free_ride : {0, 1}) {
    SCOPED_TRACE("free ride " + std::to_string(free_ride));
    engine::Engine drive;
    AddRunModules(drive, dir.path(), dir / ("tutorial" + std::to_string(free_ride) + ".sqlite"));
    drive.scenes().Add(engine::SceneFromFile("Gameplay", "Scenes/Gameplay"));
    game::Level::map = 0;
    game::Level::route = 0;
    game::Level::free_ride = free_ride;
    game::Level::SetSetDrivingPopup(1);
    ASSERT_TRUE(drive.scenes().LoadScene("Gameplay"));
    for (int i = 0; i < 60; ++i) drive.Tick(1.0 / 60.0);
    const engine::Transform* panel = drive.Find("HUD")->transform().Find("Panel_Tutorial");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->object().activeInHierarchy(), free_ride == 0);
  }
  game::Level::free_ride = 0;
}

}  // namespace
