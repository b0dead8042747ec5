#include "game/telemetry/analytics_logger.h"

#include <chrono>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/engine.h"
#include "engine/platform/system_info.h"
#include "engine/services/services_module.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(AnalyticsLogger)

namespace {

using engine::AnalyticsParameter;
using Params = std::vector<AnalyticsParameter>;

AnalyticsParameter Dev() {
  return AnalyticsParameter::Text("deviceUniqueIdentifier",
                                  engine::SystemInfo::deviceUniqueIdentifier());
}
AnalyticsParameter Ts() {
  return AnalyticsParameter::Int("timeStamp", UtcTicksSinceEpoch());
}
std::string ActiveSceneName() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->scenes().activeSceneName() : std::string();
}
AnalyticsParameter Game() {
  return AnalyticsParameter::Text("game", ActiveSceneName());
}
AnalyticsParameter Map() {
  return AnalyticsParameter::Text("map", std::to_string(Level::map));
}
AnalyticsParameter Route() {
  return AnalyticsParameter::Text("route", std::to_string(Level::route));
}
AnalyticsParameter CarId(int car) {
  return AnalyticsParameter::Text("car_id", std::to_string(car));
}
AnalyticsParameter Text(const char* name, const std::string& value) {
  return AnalyticsParameter::Text(name, value);
}

void Send(std::string_view event, const Params& params) {
  if (const engine::ServicesModule* services = engine::CurrentServices())
    if (engine::AnalyticsService* analytics = services->analytics())
      analytics->LogEvent(event, params);
}

// The four events of a drive share their parameters.
void SendDrive(std::string_view event, int car) {
  Send(event, {Ts(), Map(), Route(), CarId(car)});
}

}  // namespace

std::int64_t UtcTicksSinceEpoch() {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void AnalyticsLogger::LevelStart() {
  SendDrive("levelStart", Level::GetVehicle());
}
void AnalyticsLogger::LevelSuccess() {
  SendDrive("levelSuccess", Level::GetVehicle());
}
void AnalyticsLogger::LevelFail() {
  SendDrive("levelFail", Level::GetVehicle());
}
void AnalyticsLogger::LevelRetry() {
  SendDrive("levelRetry", Level::GetVehicle());
}
void AnalyticsLogger::LevelGetBonus() {
  SendDrive("levelBonus", Level::GetVehicle());
}
void AnalyticsLogger::LevelSuccessAds() {
  SendDrive("level_pass_ads", Level::GetVehicle());
}
void AnalyticsLogger::UnlockCarAds(int car_id) {
  SendDrive("level_pass_ads", car_id);
}
void AnalyticsLogger::ViewAdsCar(int carId) {
  SendDrive("ads_buy_car", carId);
}
void AnalyticsLogger::PlayGame() {
  Send("play_game", {Dev(), Ts(), Game()});
}
void AnalyticsLogger::RateGame(int rate) {
  Send("play_game", {Dev(), Ts(), Game(), Text("rate", std::to_string(rate))});
}
void AnalyticsLogger::ClickExternerGame(const std::string& link) {
  Send("click_external_game", {Ts(), Map(), Route(), Text("link", link)});
}
void AnalyticsLogger::SaveScreenShoot(const std::string& error) {
  Send("save_screen_shoot",
       {Dev(), Ts(), Text("error_save", error.empty() ? std::string("Success") : error), Game()});
}
void AnalyticsLogger::OpenItemAds(const std::string& name) {
  Send("open_item_ads", {Dev(), Ts(), Text("item_name", name)});
}
void AnalyticsLogger::SelectListItem(const std::string& listId) {
  namespace names = engine::AnalyticsNames;
  Send(names::EventViewItemList,
       {AnalyticsParameter::Text(std::string(names::ParameterItemListId), listId)});
}
void AnalyticsLogger::SelectItem(const std::string& item) {
  namespace names = engine::AnalyticsNames;
  Send(names::EventViewItem,
       {AnalyticsParameter::Text(std::string(names::ParameterItemListId), item)});
}
void AnalyticsLogger::SelectContent(const std::string& contentId) {
  namespace names = engine::AnalyticsNames;
  Send(names::EventSelectContent,
       {AnalyticsParameter::Text(std::string(names::ParameterItemId), contentId),
        AnalyticsParameter::Text(std::string(names::ParameterContentType), ActiveSceneName())});
}

void AnalyticsLogger::ShowInter() {
  Send("ad_inter_show", {Dev(), Ts()});
}
void AnalyticsLogger::ShowInterInGame() {
  Send("ad_inter_ingame", {Dev(), Ts()});
}
void AnalyticsLogger::ShowInterstialSomeTime() {
  Send("ad_inter_sometime", {Dev(), Ts(), Game()});
}
void AnalyticsLogger::ShowInterstialOpenAds() {
  Send("ad_inter_open_ads", {Dev(), Ts(), Game()});
}
void AnalyticsLogger::ShowInterComplete(const std::string& network) {
  Send("ad_inter_complete", {Dev(), Ts(), Text("network", network)});
}
void AnalyticsLogger::LoadInterFail(const std::string& errorCode, std::int64_t count) {
  Send("ad_inter_loadfail",
       {Dev(), Ts(), Text("errorCode", errorCode), AnalyticsParameter::Int("count", count)});
}
void AnalyticsLogger::InterstialShowFail(const std::string& errorCode) {
  Send("ad_inter_showfail", {Dev(), Ts(), Text("errorCode", errorCode)});
}
void AnalyticsLogger::InterstialNotAvailable() {
  Send("ad_inter_unable_to_show",
       {Ts(), AnalyticsParameter::Double("timeStart", engine::Time::realtimeSinceStartup())});
}
void AnalyticsLogger::ShowReward(const std::string& network) {
  Send("ad_reward_show", {Dev(), Ts(), Text("network", network)});
}
void AnalyticsLogger::ShowRewardComplete(const std::string& network) {
  Send("ad_reward_complete", {Dev(), Ts(), Text("network", network)});
}
// The error code is part of the call but the event carries only the common values.
void AnalyticsLogger::LoadRewardFail(const std::string& /*errorCode*/) {
  Send("ad_reward_load_fail", {Dev(), Ts()});
}
void AnalyticsLogger::ShowRewardFail(const std::string& /*errorCode*/) {
  Send("ad_reward_show_fail", {Dev(), Ts()});
}
void AnalyticsLogger::RewardNotReady() {
  Send("ad_reward_unable_to_show", {Dev(), Ts()});
}
void AnalyticsLogger::ShowOpenAds(const std::string& networkType) {
  Send("ad_openads", {Dev(), Ts(), Text("networkType", networkType)});
}
void AnalyticsLogger::ShowOpenFail() {
  Send("ad_openads_fail", {Dev(), Ts()});
}
void AnalyticsLogger::ShowGoogleOpenAds() {
  Send("ad_open_ads_gg", {Dev(), Ts(), Game()});
}
void AnalyticsLogger::ShowInterstialOpenGame() {
  Send("ad_inter_show_open_game", {Dev(), Ts(), Game()});
}
void AnalyticsLogger::ShowBannerAdmob(const std::string& name) {
  Send("ad_show_banner_admob", {Ts(), Map(), Route(), Text("name", name)});
}
void AnalyticsLogger::ShowOpenAdsFirstTime() {
  Send("ad_show_openads_first_time", {Ts(), Map(), Route(), Text("name", object().name())});
}

}  // namespace game
