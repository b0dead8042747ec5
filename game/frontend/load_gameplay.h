#pragma once
// The in-between scene "LoadGameplay": every way into and out of a drive passes through it.
// Before its first frame it lets go of the previous scene's assets (the adverts of the drive
// go too) and then loads the drive ("Gameplay") or the main menu, by Level::loadGame. It
// shows nothing of its own and does not watch the load.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"

namespace game {

class LoadGameplay : public engine::Component {
 public:
  // The scene that Level::loadGame leads to: "Gameplay" for 1, "MainMenu" for anything else.
  static const char* NextScene(int loadGame);

  void Start() override;

  template <class F>
  static void Reflect(F&) {}
};

}  // namespace game
