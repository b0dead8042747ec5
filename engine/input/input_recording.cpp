/*
 * Converts recorded input between events and lines of text, in both directions, and checks a whole
 * recording while reading it. ReadRecording loads a file and hands it to ParseRecording, which
 * splits it into lines, has ParseRecordedLine read the stamp, action and control of each, and then
 * checks the time order and, through HeldState, that the event fits what is down.
 * FormatRecordedEvent is the opposite path and draws on the same alias table, so a change to the
 * written form has to be made on both sides. Stamping frames and scaling touch positions to the
 * canvas are done here as well.
 */
#include "engine/input/input_recording.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

// Names that differ from the KeyCode's own: the ones a player reads on the controls table.
struct KeyAlias {
  KeyCode key;
  std::string_view name;
};
// Searched both ways: RecordedKeyName looks up the name by key and KeyFromName the key by name, so
// an entry added here is written and read alike.
constexpr std::array kKeyAliases = {
    KeyAlias{KeyCode::UpArrow, "Up"},     KeyAlias{KeyCode::DownArrow, "Down"},
    KeyAlias{KeyCode::LeftArrow, "Left"}, KeyAlias{KeyCode::RightArrow, "Right"},
    KeyAlias{KeyCode::Return, "Enter"},   KeyAlias{KeyCode::Alpha0, "0"},
    KeyAlias{KeyCode::Alpha1, "1"},       KeyAlias{KeyCode::Alpha2, "2"},
    KeyAlias{KeyCode::Alpha3, "3"},       KeyAlias{KeyCode::Alpha4, "4"},
    KeyAlias{KeyCode::Alpha5, "5"},       KeyAlias{KeyCode::Alpha6, "6"},
    KeyAlias{KeyCode::Alpha7, "7"},       KeyAlias{KeyCode::Alpha8, "8"},
    KeyAlias{KeyCode::Alpha9, "9"},
};

// Pieces joined into one message.
std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

bool IsMouseKey(KeyCode k) {
  return k == KeyCode::Mouse0 || k == KeyCode::Mouse1 || k == KeyCode::Mouse2;
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
  for (const KeyAlias& a : kKeyAliases)
    if (a.name == name) return a.key;
  // The table's own signs for the indicators.
  if (name == ",") return KeyCode::Comma;
  if (name == ".") return KeyCode::Period;
  // The engine's names are taken too ("UpArrow", "Return", "Alpha1").
  const auto key = KeyCodeFromName(name);
  // Mouse buttons are refused even under a name the engine knows, just as RecordedKeyName gives
  // them no name; they belong in a recording as touches.
  if (!key || *key == KeyCode::None || IsMouseKey(*key)) return std::nullopt;
  return key;
}

template <class T>
void AppendNumber(std::string& out, T v) {
  // Ample room: the shortest form of a double takes at most 24 characters.
  char buf[64];
  // Shortest form that reads back as the same value.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  // On an error the range is empty and nothing is appended.
  out.append(buf, ec == std::errc() ? end : buf);
}

template <class T>
bool ReadNumber(std::string_view s, T& v) {
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up, so "12x" is refused rather than read as 12.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  // from_chars accepts "inf" and "nan", which are no use as a time, position or axis value.
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(v);
  return true;
}

// "a,b" or "a,b,c" as numbers.
template <size_t N>
bool ReadNumbers(std::string_view s, std::array<double, N>& v) {
  for (size_t i = 0; i < N; ++i) {
    // The last number gets all that remains. For two numbers, "1,2,3" leaves "2,3" for the second,
    // and ReadNumber refuses it because of the comma.
    const size_t comma = i + 1 < N ? s.find(',') : std::string_view::npos;
    if (i + 1 < N && comma == std::string_view::npos) return false;
    if (!ReadNumber(s.substr(0, comma), v[i])) return false;
    if (comma != std::string_view::npos) s.remove_prefix(comma + 1);
  }
  return true;
}

// Splits at runs of spaces and tabs and never yields an empty field, so callers may look at a
// field's first character. The pieces are views into the line and are valid only as long as its
// text.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

bool ReadStamp(std::string_view s, FrameStamp& stamp) {
  // Reading stops at the first character that cannot belong to the number: "12.5+3" gives 12.5 and
  // leaves "+3" for the frame count.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), stamp.time);
  if (ec != std::errc() || !std::isfinite(stamp.time) || stamp.time < 0) return false;
  std::string_view rest(end, static_cast<size_t>(s.data() + s.size() - end));
  stamp.frame = 0;
  if (rest.empty()) return true;
  if (rest[0] != '+') return false;
  // ReadNumber refuses a bare "+" as empty; "+-1" does read as a number, so the sign is tested
  // separately.
  return ReadNumber(rest.substr(1), stamp.frame) && stamp.frame >= 0;
}

// Reads the control of a down, up, move or cancel; `why` says what is wrong.
bool ReadControl(std::string_view s, RecordedEvent::Action action, RecordedControl& c,
                 std::string& why) {
  using A = RecordedEvent::Action;
  using K = RecordedControl::Kind;
  const std::string name(s);
  if (s.substr(0, 5) == "Touch") {
    const size_t colon = s.find(':');
    if (colon == std::string_view::npos) {
      why = Cat({"'", name, "' has no position: write Touch:x,y"});
      return false;
    }
    const std::string_view number = s.substr(5, colon - 5);
    c.kind = K::Touch;
    c.finger = 1;
    // No number means the first finger, so "Touch:10,20" and "Touch1:10,20" name the same one.
    if (!number.empty() && (!ReadNumber(number, c.finger) || c.finger < 1 ||
                            c.finger > RecordedControl::kMaxFingers)) {
      why = Cat({"'", name, "': a finger is Touch (the first) or Touch2 .. Touch",
                 std::to_string(RecordedControl::kMaxFingers)});
      return false;
    }
    std::array<double, 2> xy{};
    if (!ReadNumbers(s.substr(colon + 1), xy)) {
      why = Cat({"'", name, "': the position is not x,y (two numbers on the canvas)"});
      return false;
    }
    c.x = xy[0];
    c.y = xy[1];
    // Touches return before the action check at the end, since they take all four actions.
    return true;
  }
  if (s.substr(0, 5) == "Tilt:") {
    std::array<double, 3> v{};
    if (!ReadNumbers(s.substr(5), v)) {
      why = Cat({"'", name, "': the tilt is not x,y,z (three numbers, in units of gravity)"});
      return false;
    }
    c.kind = K::Tilt;
    c.tilt = Vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
    if (action != A::Move) {
      why = "Tilt takes only move";
      return false;
    }
    return true;
  }
  if (s.substr(0, 4) == "Pad:") {
    const std::string_view rest = s.substr(4);
    const size_t eq = rest.find('=');
    // The equals sign tells an axis from a button: "Pad:LeftX=0.5" is read as an axis, "Pad:A" as
    // a button.
    if (eq != std::string_view::npos) {
      const auto axis = GamepadAxisFromName(rest.substr(0, eq));
      if (!axis) {
        why = Cat({"'", rest.substr(0, eq),
                   "' is not a gamepad axis: use LeftX, LeftY, RightX, RightY, LeftTrigger or "
                   "RightTrigger"});
        return false;
      }
      c.kind = K::PadAxis;
      c.axis = *axis;
      if (!ReadNumber(rest.substr(eq + 1), c.value) || c.value < -1 || c.value > 1) {
        why = Cat({"'", name, "': an axis value is a number from -1 to 1"});
        return false;
      }
      if (action != A::Move) {
        why = "a gamepad axis takes only move";
        return false;
      }
      return true;
    }
    // An axis name without a value gets its own message; otherwise it would be reported as an
    // unknown button.
    if (GamepadAxisFromName(rest)) {
      why = Cat({"'", name, "' needs a value: Pad:", rest, "=0.5"});
      return false;
    }
    const auto button = GamepadButtonFromName(rest);
    if (!button) {
      why = Cat({"'", rest, "' is not a gamepad button (A, B, X, Y, Start, Back, ",
                 "LeftShoulder, RightShoulder, DPadUp ...)"});
      return false;
    }
    c.kind = K::PadButton;
    c.padButton = *button;
  } else {
    const auto key = KeyFromName(s);
    if (!key) {
      why = Cat({"'", name, "' is not a control (keys as on the controls table, Pad:<button>, ",
                 "Pad:<axis>=<value>, Touch:x,y or Tilt:x,y,z)"});
      return false;
    }
    c.kind = K::Key;
    c.key = *key;
  }
  // Only keys and gamepad buttons get this far; the other kinds have returned above.
  if (action == A::Move || action == A::Cancel) {
    why = Cat({name, " takes down and up, not ", action == A::Move ? "move" : "cancel"});
    return false;
  }
  return true;
}

// What is held while a recording is read, to tell a line that makes no sense there.
class HeldState {
 public:
  // Empty when the event fits; else what is wrong.
  std::string Apply(const RecordedEvent& e, int line) {
    using A = RecordedEvent::Action;
    using K = RecordedControl::Kind;
    const RecordedControl& c = e.control;
    // Axes and tilt have no down or up, so a move of theirs fits anywhere.
    if (c.kind == K::PadAxis || c.kind == K::Tilt) return {};
    const std::string name = Name(c);
    const int key = Key(c);
    const auto it = downAt_.find(key);
    if (e.action == A::Down) {
      if (it != downAt_.end())
        return Cat({name, " is already down (since line ", std::to_string(it->second), ")"});
      downAt_[key] = line;
      return {};
    }
    if (it == downAt_.end())
      return Cat(
          {name, " is not down", e.action == A::Move ? ": a move comes between down and up" : ""});
    // Up and cancel free the control for a new down; a move leaves it held.
    if (e.action != A::Move) downAt_.erase(it);
    return {};
  }

 private:
  static std::string Name(const RecordedControl& c) {
    using K = RecordedControl::Kind;
    if (c.kind == K::Touch) return Cat({"Touch", c.finger == 1 ? "" : std::to_string(c.finger)});
    if (c.kind == K::PadButton) return Cat({"Pad:", GamepadButtonName(c.padButton)});
    return std::string(RecordedKeyName(c.key));
  }
  // Puts all kinds into one number range for the map: finger 3 becomes 2003, and a gamepad button
  // its enum value plus 1000. The kinds stay apart only while key codes and button values are
  // below 1000.
  static int Key(const RecordedControl& c) {
    using K = RecordedControl::Kind;
    if (c.kind == K::Touch) return 2000 + c.finger;
    if (c.kind == K::PadButton) return 1000 + static_cast<int>(c.padButton);
    return static_cast<int>(c.key);
  }
  std::map<int, int> downAt_;  // control -> the line of its down
};

std::string StampText(const FrameStamp& s) {
  std::string out;
  AppendNumber(out, s.time);
  if (s.frame > 0) out += Cat({"+", std::to_string(s.frame)});
  return out;
}

}  // namespace

FrameStamp FrameStamper::Next(double time) {
  // The exact comparison is intended, since a standing clock repeats the very same value. Times 0,
  // 0, 0.5 give frames 0, 1, 0; without started_, a first frame at time 0 would match the default
  // stamp and be counted as 1.
  if (started_ && time == last_.time)
    ++last_.frame;
  else
    last_ = {time, 0};
  started_ = true;
  return last_;
}

// Compares only the field that belongs to the kind, as the others merely hold defaults. There is
// one sensor, so two tilts always match.
bool RecordedControl::SameControl(const RecordedControl& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case Kind::Key:
      return key == o.key;
    case Kind::PadButton:
      return padButton == o.padButton;
    case Kind::PadAxis:
      return axis == o.axis;
    case Kind::Touch:
      return finger == o.finger;
    case Kind::Tilt:
      return true;
  }
  return false;
}

void ScreenToRecordingCanvas(Vec2 screen, int screenHeight, double& x, double& y) {
  // An unknown height of 0 falls back to the canvas height, which makes the scale 1 and avoids
  // dividing by zero.
  const double h = screenHeight > 0 ? screenHeight : kRecordingCanvasHeight;
  x = static_cast<double>(screen.x) * kRecordingCanvasHeight / h;
  // Flips the axis as well as scaling it: on a screen 1080 high, the point (540, 270) becomes x =
  // 540 * 720 / 1080 = 360 and y = (1080 - 270) * 720 / 1080 = 540.
  y = (h - static_cast<double>(screen.y)) * kRecordingCanvasHeight / h;
}

// The inverse of ScreenToRecordingCanvas, with the same fallback for the height: on a screen 1080
// high, (360, 540) gives (540, 270) again.
Vec2 RecordingCanvasToScreen(double x, double y, int screenHeight) {
  const double h = screenHeight > 0 ? screenHeight : kRecordingCanvasHeight;
  return {static_cast<float>(x * h / kRecordingCanvasHeight),
          static_cast<float>(h - y * h / kRecordingCanvasHeight)};
}

std::string_view RecordedKeyName(KeyCode key) {
  if (key == KeyCode::None || IsMouseKey(key)) return {};
  for (const KeyAlias& a : kKeyAliases)
    if (a.key == key) return a.name;
  return KeyCodeName(key);
}

std::string FormatRecordedEvent(const RecordedEvent& e) {
  using A = RecordedEvent::Action;
  using K = RecordedControl::Kind;
  std::string out = StampText(e.stamp);
  static constexpr std::array<std::string_view, 5> kActions = {" down ", " up ", " move ",
                                                               " cancel ", " end"};
  // The action's enum value is the index, so kActions must keep the order of
  // RecordedEvent::Action. The entries carry their own spaces; " end" has none after it because no
  // control follows.
  out += kActions[static_cast<size_t>(e.action)];
  if (e.action == A::End) return out;
  const RecordedControl& c = e.control;
  switch (c.kind) {
    case K::Key:
      out += RecordedKeyName(c.key);
      break;
    case K::PadButton:
      out += "Pad:";
      out += GamepadButtonName(c.padButton);
      break;
    case K::PadAxis:
      out += "Pad:";
      out += GamepadAxisName(c.axis);
      out += '=';
      AppendNumber(out, c.value);
      break;
    case K::Touch:
      out += "Touch";
      if (c.finger != 1) out += std::to_string(c.finger);
      out += ':';
      AppendNumber(out, c.x);
      out += ',';
      AppendNumber(out, c.y);
      break;
    case K::Tilt:
      out += "Tilt:";
      AppendNumber(out, c.tilt.x);
      out += ',';
      AppendNumber(out, c.tilt.y);
      out += ',';
      AppendNumber(out, c.tilt.z);
      break;
  }
  return out;
}

std::optional<RecordedEvent> ParseRecordedLine(std::string_view line, std::string& why) {
  using A = RecordedEvent::Action;
  why.clear();
  // Files are read in binary mode, so a line ending in CR LF still has its CR here.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::vector<std::string_view> f = Fields(line);
  if (f.empty() || f[0][0] == '#') return std::nullopt;
  RecordedEvent e;
  if (!ReadStamp(f[0], e.stamp)) {
    why = Cat(
        {"'", f[0], "' is not a game time (seconds, 0 or more, optionally followed by +frames)"});
    return std::nullopt;
  }
  // Tested before the count of three fields, as the end line is the only one without a control.
  if (f.size() == 2 && f[1] == "end") {
    e.action = A::End;
    return e;
  }
  if (f.size() != 3) {
    why = "expected '<time> down|up|move|cancel <control>' or '<time> end'";
    return std::nullopt;
  }
  if (f[1] == "down")
    e.action = A::Down;
  else if (f[1] == "up")
    e.action = A::Up;
  else if (f[1] == "move")
    e.action = A::Move;
  else if (f[1] == "cancel")
    e.action = A::Cancel;
  else {
    why = Cat({"'", f[1], "' is not an action: use down, up, move or cancel"});
    return std::nullopt;
  }
  if (!ReadControl(f[2], e.action, e.control, why)) return std::nullopt;
  return e;
}

bool ParseRecording(std::string_view text, const std::string& name, std::vector<RecordedEvent>& out,
                    std::string& error) {
  out.clear();
  // Gathered apart from out, which stays empty if a later line fails.
  std::vector<RecordedEvent> events;
  HeldState held;
  int endLine = 0;
  int lineNo = 0;
  // Takes lineNo by reference, so the message names the line being read at the time of the call.
  const auto fail = [&](const std::string& what) {
    error = Cat({name, ":", std::to_string(lineNo), ": ", what});
    return false;
  };
  while (!text.empty()) {
    ++lineNo;
    const size_t nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    std::string why;
    const auto e = ParseRecordedLine(line, why);
    if (!e) {
      // An empty why marks a blank or comment line, which is skipped; it still counts in lineNo
      // and is allowed after the end.
      if (!why.empty()) return fail(why);
      continue;
    }
    if (endLine)
      return fail(Cat({"nothing may follow the end (line ", std::to_string(endLine), ")"}));
    // Equal stamps pass, since a frame may hold several events; 12.5+1 after 12.5+2 does not.
    if (!events.empty() && e->stamp < events.back().stamp)
      return fail(Cat({"time ", StampText(e->stamp), " is before the line above's ",
                       StampText(events.back().stamp)}));
    if (e->action == RecordedEvent::Action::End)
      endLine = lineNo;
    else if (std::string what = held.Apply(*e, lineNo); !what.empty())
      return fail(what);
    // The end event is kept in the list too, with its stamp. A recording without one is accepted,
    // as is one that stops with controls still held.
    events.push_back(*e);
  }
  out = std::move(events);
  return true;
}

bool ReadRecording(const std::string& path, std::vector<RecordedEvent>& out, std::string& error) {
  std::error_code ec;
  // On some systems a folder can be opened as a stream and fails only when read, so it is caught
  // first with a clearer message.
  if (std::filesystem::is_directory(path, ec)) {
    error = Cat({path, ": is a folder, not a recording"});
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = Cat({path, ": cannot be read (", std::strerror(errno), ")"});
    return false;
  }
  std::ostringstream text;
  // An empty file sets the fail bit on text, not on in, so it passes the check below and parses as
  // a recording without events.
  text << in.rdbuf();
  if (in.bad()) {
    error = Cat({path, ": cannot be read"});
    return false;
  }
  return ParseRecording(text.str(), path, out, error);
}

}  // namespace engine
