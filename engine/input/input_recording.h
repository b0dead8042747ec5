#pragma once
// The text form of recorded input (docs/input_recording.md): one event a line,
//   <time>[+<frame>] down|up|move|cancel <control>
//   <time>[+<frame>] end
// <time> is the engine's game clock at the frame the event was taken in, written with all the
// digits of the double so that a replay finds that very frame; +<frame> counts the frames for
// which the clock had already stood at that time (it stands still while the game is paused).
// Controls: keys by name ("W", "Space", "Up", "Enter", "PageUp", "Comma", "1", "F5" ...),
// gamepad buttons "Pad:<button>" ("Pad:A", "Pad:RightShoulder"), gamepad axes
// "Pad:<axis>=<value>" (move only), fingers "Touch:x,y" (the first), "Touch2:x,y" ... on the
// 1280 x 720 canvas (origin top left), and the acceleration sensor "Tilt:x,y,z" (move only).
// Blank lines and lines starting with '#' are skipped.
#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {

// A frame's place in the game clock: its time and, while the clock stands still, how many
// frames before it already had that time.
struct FrameStamp {
  double time = 0;
  int frame = 0;
  auto operator<=>(const FrameStamp&) const = default;
};

// Stamps the frames of a run, one call per frame, in order.
class FrameStamper {
 public:
  FrameStamp Next(double time);
  const FrameStamp& last() const { return last_; }

 private:
  FrameStamp last_;
  bool started_ = false;
};

struct RecordedControl {
  enum class Kind { Key, PadButton, PadAxis, Touch, Tilt };
  static constexpr int kMaxFingers = 10;

  Kind kind = Kind::Key;
  KeyCode key = KeyCode::None;
  GamepadButton padButton = GamepadButton::A;
  GamepadAxis axis = GamepadAxis::LeftX;
  float value = 0;      // PadAxis
  int finger = 1;       // Touch: 1 for "Touch", n for "Touch<n>"
  double x = 0, y = 0;  // Touch: canvas units, origin top left, y down
  Vec3 tilt{0, 0, 0};   // Tilt, in units of gravity
  // The same key, button, axis, finger or sensor (values aside).
  bool SameControl(const RecordedControl& o) const;
};

struct RecordedEvent {
  enum class Action { Down, Up, Move, Cancel, End };
  FrameStamp stamp;
  Action action = Action::Down;
  RecordedControl control;  // unused for End
};

// The canvas the touches are written on is 720 units high; its width follows the screen.
constexpr double kRecordingCanvasHeight = 720;
// Screen pixels (origin bottom left) to canvas units (origin top left) and back, for a screen
// `screenHeight` pixels high.
void ScreenToRecordingCanvas(Vec2 screen, int screenHeight, double& x, double& y);
Vec2 RecordingCanvasToScreen(double x, double y, int screenHeight);

// The name a recording gives a key ("Up", "Enter", "1"), or empty for keys it does not
// record (the mouse's buttons, which are recorded as the touches they make).
std::string_view RecordedKeyName(KeyCode key);

std::string FormatRecordedEvent(const RecordedEvent& e);

// One line. nullopt with `why` empty for a blank or comment line, with `why` set for a line
// that cannot be read.
std::optional<RecordedEvent> ParseRecordedLine(std::string_view line, std::string& why);

// A whole recording: every line readable, in time order, every up, move and cancel after the
// down of its key, button or finger, no second down while one is held, nothing after "end".
// On failure, `error` is "<name>:<line>: what is wrong" and `out` is left empty.
bool ParseRecording(std::string_view text, const std::string& name, std::vector<RecordedEvent>& out,
                    std::string& error);
// The same from a file; a file that cannot be read gives "<path>: why".
bool ReadRecording(const std::string& path, std::vector<RecordedEvent>& out, std::string& error);

}  // namespace engine
