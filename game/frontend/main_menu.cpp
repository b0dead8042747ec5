#include "game/frontend/main_menu.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/net/room_module.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "game/ads/ads_manager.h"
#include "game/frontend/widget_fade.h"
#include "game/multiplayer/room_maps.h"
#include "game/profile/first_start.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(MainMenu)

namespace {

constexpr const char* kLoadingScene = "LoadGameplay";

std::string Fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

}  // namespace

std::vector<CustomPanel*> MainMenu::PanelsOf(int p) const {
  const auto one = [](const engine::Ref<CustomPanel>& r) {
    CustomPanel* c = r.get();
    return c ? std::vector<CustomPanel*>{c} : std::vector<CustomPanel*>{};
  };
  switch (p) {
    case 0: {
      std::vector<CustomPanel*> v;
      for (const auto* r : {&Panel_Left, &Panel_Right, &Panel_Main})
        if (CustomPanel* c = r->get()) v.push_back(c);
      return v;
    }
    case 1: return one(Panel_Stats);
    case 2: return one(Panel_About);
    case 3: return one(Panel_Settings);
    case 4: return one(Panel_ChooseBus);
    case 5: return one(Panel_MapChooser);
    case 6: return one(Panel_FreeRide);
    case 7: return one(Panel_Rate);
    case 8: return one(Panel_Multiplayer);
    case 9: return one(Panel_Multiplayer2);
    case 10: return one(Panel_NewGameAdd);
    case 11: return one(Panel_BeforeExit);
    default: return {};
  }
}

void MainMenu::Awake() {
  engine::Application::SetTargetFrameRate(60);
  // First-start values, then route 0 of every map playable (a route already done stays done).
  SeedProfile();
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  for (const engine::Ref<CustomPanel>* r :
       {&Panel_Stats, &Panel_About, &Panel_ChooseBus, &Panel_MapChooser, &Panel_FreeRide,
        &Panel_Multiplayer, &Panel_Multiplayer2, &Panel_NewGameAdd, &Panel_BeforeExit})
    if (CustomPanel* c = r->get()) c->Initiate();
  if (Level::GetTotalXP() < 0) Level::SetTotalXP(0);
  if (engine::UiSprite* t = transition.get()) {
    t->object().SetActive(true);
    fade_to_transparent = true;
  }
}

void MainMenu::Start() {
  AdsManager* ads = AdsManager::Instance();
  if (ads) ads->HideBanner();
  if (Level::showads == 1 && ads) ads->ShowInterstial(nullptr);
  engine::Time::SetTimeScale(1);
  engine::AudioListener::SetVolume(1);
  Level::map = 0;
  Level::host = 0;
  FillHeader();
  if (engine::Object* like = like_btn_fb.get()) like->SetActive(false);
  OfferRating();
  cam_lerp_to = 1;
}

void MainMenu::FillHeader() {
  const float km = Level::GetTotalDistance();
  const auto set = [](const engine::Ref<engine::UiLabel>& l, const std::string& text) {
    if (engine::UiLabel* label = l.get()) label->text = text;
  };
  set(top_xp, std::to_string(Level::GetTotalXP()));
  set(top_distance, Fixed(km, 2));
  set(top_playtime, Fixed(Level::GetTotalTime() * (1.0 / 3600), 1));
  set(top_level, std::to_string(static_cast<int>(km) / 100 + 1));
}

void MainMenu::OfferRating() {
  Level::SetPlayTimes(Level::GetPlayTimes() + 1);
  const int n = Level::GetPlayTimes();
  const int rate = Level::playTimeRate.load();
  // A rate of 0 means never (there is nothing to divide by); -1 means every start.
  const bool due = rate != 0 && n % rate == 0 && n > 0 && Level::GetGameRated() == 0;
  if (due) {
    SetPanel(7);
  } else if (Hanging* h = hanging.get()) {
    h->hang = false;
  }
}

void MainMenu::SetPanel(int p) {
  currentPanel = p;
  for (CustomPanel* c : PanelsOf(p)) c->Open();
  CloseOthers(p);
}

void MainMenu::CloseOthers(int p) {
  for (int i = 0; i <= 11; ++i)
    if (i != p)
      for (CustomPanel* c : PanelsOf(i)) c->Close();
}

void MainMenu::Back() {
  switch (currentPanel) {
    case 4:
      SetPanel(0);
      SwitchCamera();
      break;
    case 5:
    case 6:
    case 8:
      SetPanel(4);
      break;
    case 9:
      SetPanel(8);
      break;
    default:
      SetPanel(0);
      break;
  }
  Level::host = 0;
}

void MainMenu::StartGame() {
  engine::AudioListener::SetVolume(0);
  Level::loadGame = 1;
  engine().scenes().LoadScene(kLoadingScene);
}

void MainMenu::DayNight(bool x) {
  const engine::Color white = engine::Color::White();
  if (engine::UiButton* b = weather_day.get()) b->color = x ? white : selected_color;
  if (engine::UiButton* b = weather_night.get()) b->color = x ? selected_color : white;
  day_night = x ? 1 : 0;
  CombineWeather();
}

void MainMenu::WeatherChange(int x) {
  if (x >= 0 && x <= 3) {
    const engine::Ref<engine::UiButton>* buttons[] = {&weather_clear, &weather_rain, &weather_snow,
                                                      &weather_fog};
    for (int i = 0; i < 4; ++i)
      if (engine::UiButton* b = buttons[i]->get())
        b->color = i == x ? selected_color : engine::Color::White();
    weather = x;
  }
  CombineWeather();
}

void MainMenu::CombineWeather() {
  if (weather < 0 || weather > 3) return;
  Level::freeride_weather = weather + 4 * day_night;
}

void MainMenu::SwitchCamera() {
  engine::Log::Info("cam_lerp_to:" + std::to_string(cam_lerp_to));
}

void MainMenu::RefreshFacebook() {
  Level::SetFbLogin(1);
  if (engine::Object* b = login_btn_fb.get()) b->SetActive(false);
}

void MainMenu::ChooseMpMap() {
  SetPanel(9);
}

void MainMenu::OnMessageReceived(const std::string& /*senderParticipantId*/,
                                 const std::vector<std::uint8_t>& byteArray) {
  if (Level::host != 0) return;
  if (byteArray.empty()) {
    engine::Log::Warning("MainMenu: a room message without a map byte was ignored");
    return;
  }
  // A room starts a drive once, in multiplayer mode, and only on a map a room can drive.
  if (Level::multiplayer == 0 || room_drive_started_) return;
  const int map = byteArray[0];
  if (!HasRoomContent(map)) {
    engine::Log::Warning("MainMenu: the room's map " + std::to_string(map) +
                         " has no multiplayer content; rooms drive maps " + RoomMapList());
    return;
  }
  room_drive_started_ = true;
  Level::map = map;
  StartGame();
}

void MainMenu::TakeRoomMap() {
  const engine::net::Room* room = engine::net::CurrentRoom();
  if (!room || room->hosting() || !room->info() || *room->info() == room_map_seen_) return;
  room_map_seen_ = *room->info();
  OnMessageReceived(engine::net::kHostId, room_map_seen_);
}

void MainMenu::HandOverRoomMap() {
  engine::net::Room* room = engine::net::CurrentRoom();
  if (!room || !room->hosting() || Level::host == 0 || room_drive_started_) return;
  room->SetInfo(std::vector<std::uint8_t>{static_cast<std::uint8_t>(Level::map)});
  room_drive_started_ = true;
  send_map_to_all = true;
}

void MainMenu::OnGameReadyToStart() {
  engine::Log::Info("game ready to start");
}

float MainMenu::Truncate(double value, int digits) {
  const double scale = std::pow(10.0, digits);
  return static_cast<float>(std::trunc(value * scale) / scale);
}

engine::Routine MainMenu::FadeIn(engine::Ref<engine::Widget> w, float d) {
  return FadeWidgetIn(std::move(w), d);
}

engine::Routine MainMenu::FadeOuter(engine::Ref<engine::Widget> w, float d) {
  return FadeWidgetOut(std::move(w), d);
}

}  // namespace game
