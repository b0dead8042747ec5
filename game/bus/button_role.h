#pragma once
// What a gameplay button does. The scene's data marks a button with one role flag
// (InputController's `accelerate`, `pause_btn_resume`, ...); the button works out its role
// from those flags once, when it loads, and dispatches on it from then on.
#include <string_view>

namespace game {

enum class ButtonRole {
  None,
  Accelerate,
  Brake,
  SteerLeft,
  SteerRight,
  StartEngine,
  BusDoors,
  GearDrive,
  GearReverse,
  GearUp,
  GearDown,
  Pause,
  Camera,
  BlinkLeft,
  BlinkRight,
  LightsSwitch,
  Wipers,
  PauseResume,
  PauseRestart,
  PauseMainMenu,
  OptionsTilt,
  OptionsButtons,
  OptionsWheels,
  TutorialSkip,
  TutorialNext,
  NextLevel,
  ShareFirst,
  ShareSecond,
  PauseMoreGames,
  ShowPlayers,
  Horn,
  Hazards,
  BonusXp,
  PassLevel,
  Seatbelt,
};

// The role flag's name in the scene data ("accelerate", "pause_btn_resume", ...); "" for None.
std::string_view ButtonRoleFlag(ButtonRole role);

}  // namespace game
