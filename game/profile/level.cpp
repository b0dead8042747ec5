#include "game/profile/level.h"

#include "engine/core/run_state.h"
#include "engine/platform/player_prefs.h"

namespace game {

namespace prefs = engine::PlayerPrefs;

namespace {

// Map and route are joined with no separator, so map 1 route 12 and map 11 route 2 share
// "routesinfo112"; existing profiles depend on this form.
std::string RoutesInfoKey(int m, int r) {
  return "routesinfo" + std::to_string(m) + std::to_string(r);
}

std::string PurchasedVehicleKey(int v) {
  return "vehiclepurchased" + std::to_string(v);
}

}  // namespace

void Level::ResetDriveParameters() {
  free_ride = 0;
  multiplayer = 0;
  map = 0;
  route = 0;
  loadGame = 0;
  showads = 0;
  host = 0;
  freeride_weather = day_sunny;
  bonusXp = 2;
  playTimeRate = 3;
}

KB_RUN_STATE(Level::ResetDriveParameters)

bool Level::IsTutorial() {
  return map == 0 && route == 0 && free_ride == 0 && multiplayer == 0;
}

int Level::GetVehicle() {
  return prefs::GetInt("vehicle", 0);
}
void Level::SetVehicle(int b) {
  prefs::SetInt("vehicle", b);
}
int Level::GetFirstTime() {
  return prefs::GetInt("firsttime", 0);
}
void Level::SetFirstTime(int b) {
  prefs::SetInt("firsttime", b);
}
int Level::GetGameRated() {
  return prefs::GetInt("gamerated", 0);
}
void Level::SetGameRated(int b) {
  prefs::SetInt("gamerated", b);
}
int Level::GetTotalXP() {
  return prefs::GetInt("xppoints", 0);
}
void Level::SetTotalXP(int b) {
  prefs::SetInt("xppoints", b);
}
int Level::GetDeviceRange() {
  return prefs::GetInt("devicerange", 0);
}
void Level::SetDeviceRange(int b) {
  prefs::SetInt("devicerange", b);
}
float Level::GetTotalDistance() {
  return prefs::GetFloat("totaldistance", 0.0f);
}
void Level::SetTotalDistance(float b) {
  prefs::SetFloat("totaldistance", b);
}
int Level::GetTotalTime() {
  return prefs::GetInt("totaltime", 0);
}
void Level::SetTotalTime(int b) {
  prefs::SetInt("totaltime", b);
}

int Level::GetRoutesInfo(int m, int r) {
  return prefs::GetInt(RoutesInfoKey(m, r), 0);
}
void Level::SetRoutesInfo(int m, int r, int i) {
  prefs::SetInt(RoutesInfoKey(m, r), i);
}
int Level::GetPurchasedVehicle(int v) {
  return prefs::GetInt(PurchasedVehicleKey(v), 0);
}
void Level::SetPurchasedVehicle(int v, int b) {
  prefs::SetInt(PurchasedVehicleKey(v), b);
}

int Level::GetGear() {
  return prefs::GetInt("gear", 0);
}
void Level::SetGear(int b) {
  prefs::SetInt("gear", b);
}
int Level::GetSpeed() {
  return prefs::GetInt("speed", 0);
}
void Level::SetSpeed(int b) {
  prefs::SetInt("speed", b);
}
int Level::GetGuidance() {
  return prefs::GetInt("guidance", 1);
}
void Level::SetGuidance(int b) {
  prefs::SetInt("guidance", b);
}
int Level::GetAutoStartEngine() {
  return prefs::GetInt("autoengine", 1);
}
void Level::SetAutoStartEngine(int b) {
  prefs::SetInt("autoengine", b);
}
int Level::GetDrivingMode() {
  return prefs::GetInt("drivingmode", 0);
}
void Level::SetDrivingMode(int b) {
  prefs::SetInt("drivingmode", b);
}
float Level::GetSensitivity() {
  return prefs::GetFloat("sensitivity", 0.5f);
}
void Level::SetSensitivity(float b) {
  prefs::SetFloat("sensitivity", b);
}
int Level::GetFbLogin() {
  return prefs::GetInt("fblogin", 0);
}
void Level::SetFbLogin(int b) {
  prefs::SetInt("fblogin", b);
}
int Level::GetFbLiked() {
  return prefs::GetInt("fblike", 0);
}
void Level::SetFbLiked(int b) {
  prefs::SetInt("fblike", b);
}
int Level::GetPlayTimes() {
  return prefs::GetInt("playtimes", 0);
}
void Level::SetPlayTimes(int b) {
  prefs::SetInt("playtimes", b);
}
int Level::GetSetDrivingPopup() {
  return prefs::GetInt("drivingpopup", 0);
}
void Level::SetSetDrivingPopup(int b) {
  prefs::SetInt("drivingpopup", b);
}
int Level::GetFbShareUnlockVehicle() {
  return prefs::GetInt("sharefbunlockvehicle", 0);
}
void Level::SetFbShareUnlockVehicle(int b) {
  prefs::SetInt("sharefbunlockvehicle", b);
}

int Level::GetLevel() {
  return prefs::GetInt("level", 1);
}
void Level::SetLevel(int b) {
  prefs::SetInt("level", b);
}
int Level::GetGoogleLogin() {
  return prefs::GetInt("googlelogin", 0);
}
void Level::SetGoogleLogin(int b) {
  prefs::SetInt("googlelogin", b);
}
int Level::GetFbScoreShared() {
  return prefs::GetInt("fbscoreshared", 0);
}
void Level::SetFbScoreShared(int b) {
  prefs::SetInt("fbscoreshared", b);
}
int Level::GetFbShared() {
  return prefs::GetInt("fbshared", 0);
}
void Level::SetFbShared(int b) {
  prefs::SetInt("fbshared", b);
}
int Level::GetGooglePlusone() {
  return prefs::GetInt("googleplusone", 0);
}
void Level::SetGooglePlusone(int b) {
  prefs::SetInt("googleplusone", b);
}
std::string Level::GetMultiplayerUsername() {
  return prefs::GetString("mpusername", "player0");
}
void Level::SetMultiplayerUsername(const std::string& b) {
  prefs::SetString("mpusername", b);
}

}  // namespace game
