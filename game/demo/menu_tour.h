#pragma once
// The game played through its menus by itself, as a player would, pressing the screens'
// buttons with a finger: it answers the age question, waits out the logo, opens the career,
// takes the garage's chosen bus, picks the first route that is playable and not yet done
// (the tutorial on a fresh profile), lets the demo driver drive it, presses MENU on the end
// panel and stops when the menu shows again. In attract mode it goes on to the next route.
#include <optional>
#include <string>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "game/demo/demo_driver.h"

namespace game {

class MenuTour : public engine::Component {
 public:
  // Go round again after each drive instead of finishing.
  bool attract = false;

  // Back in the menu after a drive (never in attract mode), or given up.
  bool finished() const { return finished_; }
  // True once a drive was started.
  bool drove() const { return drives_ > 0; }
  // The result line of the last drive; empty before the first ends.
  const std::string& ResultLine() const { return resultLine_; }
  // "menu: xp=N" with the XP the menu's header showed when the tour came back.
  const std::string& MenuLine() const { return menuLine_; }
  // What the tour waits for now, for a message when a run ends first.
  const std::string& waitingFor() const { return waiting_; }

  void Awake() override;
  void Update() override;

  template <class F>
  static void Reflect(F&) {}

 private:
  void StartupStep();
  void MenuStep();
  void GameplayStep();
  // Presses the widget at a path when a finger could; false (nothing pressed) otherwise.
  bool Tap(const std::string& path);
  bool Tappable(const std::string& path);
  // A menu screen fully open (grown and faded in).
  bool Open(const std::string& panelPath) const;
  // The career map and route to drive next: the first unlocked route not yet done, else the
  // first playable one.
  std::optional<std::pair<int, int>> NextRoute() const;
  void Wait(const std::string& what) { waiting_ = what; }

  int finger_ = -1;  // a finger on the screen, lifted after a few frames
  int fingerFrames_ = 0;
  int settle_ = 0;  // frames to let a press take effect before the next look
  bool yearChanged_ = false;
  int drives_ = 0;
  bool driveOver_ = false;  // the driver finished; MENU is to be pressed
  bool backInMenu_ = false;
  double menuSince_ = -1;  // game time the menu came up after a drive
  engine::Ref<DemoDriver> driver_;
  std::string resultLine_, menuLine_, waiting_ = "the first scene";
  bool finished_ = false;
};

}  // namespace game
