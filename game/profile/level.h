#pragma once
// The parameters of the drive being prepared or played, and the player's persistent profile.
//
// The drive parameters belong to one run of the engine: they outlive every scene load, are
// never saved, and start afresh with each new engine. The profile lives in the engine's preference store; every accessor is exactly one
// store call, with nothing cached, so a value read always reflects the latest write.
#include <atomic>
#include <string>

#include "game/profile/weather.h"

namespace game {

class Level {
 public:
  Level() = delete;

  // ---- drive parameters (flags are 0 or 1) ----------------------------------------------
  inline static int free_ride = 0;
  inline static int multiplayer = 0;
  inline static int map = 0;
  inline static int route = 0;
  // Where the loading scene goes next: 1 the gameplay scene, anything else the main menu.
  inline static int loadGame = 0;
  // Set once the player came back to the main menu from a drive; never cleared.
  inline static int showads = 0;
  inline static int host = 0;
  // A Weather value, for free rides and multiplayer drives.
  inline static int freeride_weather = day_sunny;
  // Replaced by the remote configuration from its own thread, hence atomic.
  inline static std::atomic<int> bonusXp{2};
  inline static std::atomic<int> playTimeRate{3};

  // Back to the values every run of the engine starts with; each new engine calls it.
  static void ResetDriveParameters();

  // Map 0, route 0 in career mode (neither free ride nor multiplayer).
  static bool IsTutorial();

  // ---- profile --------------------------------------------------------------------------
  static int GetVehicle();
  static void SetVehicle(int b);
  static int GetFirstTime();
  static void SetFirstTime(int b);
  static int GetGameRated();
  static void SetGameRated(int b);
  static int GetTotalXP();
  static void SetTotalXP(int b);
  static int GetDeviceRange();
  static void SetDeviceRange(int b);
  // Kilometres.
  static float GetTotalDistance();
  static void SetTotalDistance(float b);
  // Seconds.
  static int GetTotalTime();
  static void SetTotalTime(int b);
  // State of route r of map m: 0 locked, 1 unlocked, 2 done.
  static int GetRoutesInfo(int m, int r);
  static void SetRoutesInfo(int m, int r, int i);
  // 1 when bus v was unlocked without spending XP.
  static int GetPurchasedVehicle(int v);
  static void SetPurchasedVehicle(int v, int b);
  static int GetGear();
  static void SetGear(int b);
  static int GetSpeed();
  static void SetSpeed(int b);
  // 1 (the default) while the route guidance is switched on.
  static int GetGuidance();
  static void SetGuidance(int b);
  static int GetAutoStartEngine();
  static void SetAutoStartEngine(int b);
  static int GetDrivingMode();
  static void SetDrivingMode(int b);
  static float GetSensitivity();
  static void SetSensitivity(float b);
  static int GetFbLogin();
  static void SetFbLogin(int b);
  static int GetFbLiked();
  static void SetFbLiked(int b);
  static int GetPlayTimes();
  static void SetPlayTimes(int b);
  static int GetSetDrivingPopup();
  static void SetSetDrivingPopup(int b);
  static int GetFbShareUnlockVehicle();
  static void SetFbShareUnlockVehicle(int b);
  static int GetLevel();
  static void SetLevel(int b);
  static int GetGoogleLogin();
  static void SetGoogleLogin(int b);
  static int GetFbScoreShared();
  static void SetFbScoreShared(int b);
  static int GetFbShared();
  static void SetFbShared(int b);
  static int GetGooglePlusone();
  static void SetGooglePlusone(int b);
  static std::string GetMultiplayerUsername();
  static void SetMultiplayerUsername(const std::string& b);
};

}  // namespace game
