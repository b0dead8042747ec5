#pragma once
// Plays the UI as a person would, for tests and demo drivers: finds a widget by its object
// path ("HUD/Panel_Pause/box/pause_btn_resume"), presses it with a finger through the input
// injection path (so it is pressed only where a finger could press it: on screen, on top),
// reads a label, and runs the frames in between.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class InputModule;
class Object;
class UiModule;

class UiAutomation {
 public:
  // Frames of `frameTime` seconds; the engine needs its InputModule and UiModule.
  explicit UiAutomation(Engine& engine, double frameTime = 1.0 / 60);

  // The object at a path: its root's name, then child names, "/"-separated; null when none.
  Object* Find(std::string_view path) const;
  // On screen: there and active in the hierarchy.
  bool Shown(std::string_view path) const;
  // A label's text, when the path leads to a label.
  std::optional<std::string> Text(std::string_view path) const;

  // A finger on the middle of the widget at `path`, held for `hold` seconds, then lifted. False,
  // with the reason in `why`, when there is no widget there, it is not shown, or another widget
  // lies over its middle.
  bool Tap(std::string_view path, double hold = 0.1, std::string* why = nullptr);

  void Frames(int n);
  void Seconds(double s);
  // Runs frames until `done` holds (true) or `limit` seconds of game time went by (false).
  bool Until(const std::function<bool()>& done, double limit);

 private:
  Engine& engine_;
  InputModule& input_;
  UiModule& ui_;
  double frameTime_;
};

}  // namespace engine
