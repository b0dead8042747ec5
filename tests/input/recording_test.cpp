// Recording a run's input and playing it back: what a player does through SDL (keys, the
// mouse's touches, fingers, the gamepad, the sensor, a lost focus) is written as text, and a
// second engine fed with that text sees the same input in every frame, paused frames too.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/input/input_recorder.h"
#include "engine/input/input_recording.h"
#include "engine/input/input_replay.h"
#include "input_fixture.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

// What the game can read of one frame's input, as text.
std::string Snapshot(const InputModule& in) {
  std::ostringstream s;
  for (KeyCode k : {KeyCode::W, KeyCode::D, KeyCode::P, KeyCode::Escape, KeyCode::LeftControl})
    s << KeyCodeName(k) << in.GetKey(k) << in.GetKeyDown(k) << in.GetKeyUp(k) << ' ';
  for (GamepadButton b : {GamepadButton::A, GamepadButton::Back})
    s << GamepadButtonName(b) << in.GetGamepadButton(b) << in.GetGamepadButtonDown(b)
      << in.GetGamepadButtonUp(b) << ' ';
  s << "LeftX=" << in.GetGamepadAxis(GamepadAxis::LeftX) << ' ';
  const Vec3 a = in.acceleration();
  s << "acc=" << a.x << ',' << a.y << ',' << a.z << ' ';
  for (const Touch& t : in.touches())
    s << "touch" << t.fingerId << ':' << static_cast<int>(t.phase) << '@' << t.position.x << ','
      << t.position.y << " d" << t.deltaPosition.x << ',' << t.deltaPosition.y << ' ';
  return s.str();
}

// A few seconds of a player's input, frame by frame, with the game paused (time scale 0) for
// frames 20 to 24.
class RecordingTest : public ::testing::Test, public InputFixture {
 protected:
  static constexpr int kFrames = 40;

  void Pace(Engine& e, int frame) {
    e.clock().SetTimeScale(frame >= 20 && frame < 25 ? 0.0f : 1.0f);
  }

  void PlayerFrame(int f) {
    switch (f) {
      case 1:
        Key(SDL_KEYDOWN, SDLK_w);
        break;
      case 3:  // a drag with the mouse: two motions in one frame, then more
        Mouse(SDL_MOUSEBUTTONDOWN, 100, 600);
        break;
      case 4:
        Mouse(SDL_MOUSEMOTION, 120, 590);
        Mouse(SDL_MOUSEMOTION, 140, 580);
        break;
      case 5:
        Mouse(SDL_MOUSEMOTION, 160, 560);
        break;
      case 6:
        Mouse(SDL_MOUSEBUTTONUP, 170, 550);
        Key(SDL_KEYUP, SDLK_w);
        break;
      case 8:  // a press shorter than a frame, and a second one in the same frame
        Key(SDL_KEYDOWN, SDLK_d);
        Key(SDL_KEYUP, SDLK_d);
        Key(SDL_KEYDOWN, SDLK_d);
        break;
      case 10: {  // Ctrl and the left button: two fingers, pinching
        Key(SDL_KEYDOWN, SDLK_LCTRL);
        Mouse(SDL_MOUSEBUTTONDOWN, 500, 300);
        SDL_Event pad{};
        pad.type = SDL_CONTROLLERBUTTONDOWN;
        pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
        sdl(pad);
        SDL_Event axis{};
        axis.type = SDL_CONTROLLERAXISMOTION;
        axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        axis.caxis.value = -16000;
        sdl(axis);
        break;
      }
      case 11:
        Mouse(SDL_MOUSEMOTION, 520, 310);
        Finger(SDL_FINGERDOWN, 3, 0.25f, 0.5f);
        break;
      case 13: {  // the window loses the focus with all of that held
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        sdl(e);
        break;
      }
      case 15: {
        SDL_Event e{};
        e.type = SDL_SENSORUPDATE;
        e.sensor.data[0] = SDL_STANDARD_GRAVITY * 0.25f;
        e.sensor.data[2] = -SDL_STANDARD_GRAVITY;
        sdl(e);
        Key(SDL_KEYUP, SDLK_d);
        break;
      }
      case 21:  // paused: the game clock stands still
        Key(SDL_KEYDOWN, SDLK_ESCAPE);
        break;
      case 22:
        Key(SDL_KEYUP, SDLK_ESCAPE);
        break;
      case 23: {
        SDL_Event pad{};
        pad.type = SDL_CONTROLLERBUTTONDOWN;
        pad.cbutton.button = SDL_CONTROLLER_BUTTON_BACK;
        sdl(pad);
        break;
      }
      case 26: {
        SDL_Event pad{};
        pad.type = SDL_CONTROLLERBUTTONUP;
        pad.cbutton.button = SDL_CONTROLLER_BUTTON_BACK;
        sdl(pad);
        Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f);
        break;
      }
      case 27:
        Finger(SDL_FINGERMOTION, 4, 0.6f, 0.4f);
        break;
      case 28:
        Finger(SDL_FINGERUP, 4, 0.6f, 0.4f);
        break;
      default:
        break;
    }
  }

  kbtest::TempDir dir;
};

TEST_F(RecordingTest, APlayedBackRecordingGivesEveryFrameTheRecordedInput) {
  const std::string path = dir / "input.txt";
  auto& recorder = engine.AddModule<InputRecorder>(input, std::make_unique<std::ofstream>(path),
                                                   std::vector<std::string>{"a test recording"});
  std::vector<std::string> recorded;
  for (int f = 0; f < kFrames; ++f) {
    PlayerFrame(f);
    Pace(engine, f);
    Frame();
    recorded.push_back(Snapshot(input));
  }
  ASSERT_TRUE(recorder.Finish());

  const std::string text = kbtest::ReadAll(path);
  EXPECT_EQ(text.rfind("# a test recording\n", 0), 0u) << text;
  // The mouse's drag is a touch with its moves, the pinch a second finger, the lost focus
  // the ups and cancels it caused, and the paused frames are told apart by their count.
  EXPECT_NE(text.find(" down Touch:100,600\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" move Touch:140,580\n"), std::string::npos) << text;
  EXPECT_EQ(text.find(" move Touch:120,590\n"), std::string::npos) << "a frame shows one move";
  EXPECT_NE(text.find(" down Touch2:"), std::string::npos) << text;
  EXPECT_NE(text.find(" cancel Touch2:"), std::string::npos) << text;
  EXPECT_NE(text.find(" up Pad:A\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" move Pad:LeftX=0\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" move Tilt:0.25,0,-1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("+2 down Escape\n"), std::string::npos) << text;
  EXPECT_NE(text.find("+4 down Pad:Back\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Mouse"), std::string::npos) << "mouse buttons are their touches";

  std::vector<RecordedEvent> events;
  std::string error;
  ASSERT_TRUE(ReadRecording(path, events, error)) << error;

  Engine replayed;
  replayed.AddModule<PlatformModule>("/nonexistent-input-test");
  Screen::SetSize(1280, 720);
  auto& replay = replayed.AddModule<InputReplay>(std::move(events));
  auto& input2 = replayed.AddModule<InputModule>();
  for (int f = 0; f < kFrames; ++f) {
    Pace(replayed, f);
    replayed.Tick(1.0 / 60.0);
    EXPECT_EQ(Snapshot(input2), recorded[static_cast<size_t>(f)]) << "frame " << f;
    EXPECT_EQ(replay.ended(), f == kFrames - 1) << "frame " << f;
  }
  EXPECT_TRUE(replay.done());
}

TEST(RecordingFormat, LinesReadBackAsWritten) {
  for (const char* line : {
           "0 down W",
           "1.5 up Space",
           "2.016666666666667 down Up",
           "3 down Enter",
           "3.25+2 down PageUp",
           "4 down Comma",
           "4 down 1",
           "5 down Pad:RightShoulder",
           "5.5 move Pad:LeftX=-0.48828125",
           "6 down Touch:640,360",
           "6 move Touch3:12.5,700.25",
           "6 cancel Touch10:0,0",
           "7 move Tilt:0.25,0,-1",
           "8 end",
       }) {
    std::string why;
    const auto e = ParseRecordedLine(line, why);
    ASSERT_TRUE(e) << line << ": " << why;
    EXPECT_EQ(FormatRecordedEvent(*e), line);
  }
  std::string why;
  // The engine's own key names and the controls table's signs are read too.
  const auto arrow = ParseRecordedLine("1 down UpArrow", why);
  ASSERT_TRUE(arrow);
  EXPECT_EQ(arrow->control.key, KeyCode::UpArrow);
  ASSERT_TRUE(ParseRecordedLine("1 down ,", why));
  EXPECT_FALSE(ParseRecordedLine("   ", why));
  EXPECT_EQ(why, "");
  EXPECT_FALSE(ParseRecordedLine("# a comment", why));
  EXPECT_EQ(why, "");
}

// Each bad recording is refused at its line, with what is wrong there.
TEST(RecordingFormat, ABadLineIsNamedWithItsNumber) {
  struct Case {
    const char* text;
    const char* error;  // expected beginning of the error
  };
  const Case cases[] = {
      {"1 down W\n2 press W\n", "rec:2: 'press' is not an action"},
      {"1 down W\n\n# c\nsoon up W\n", "rec:4: 'soon' is not a game time"},
      {"-1 down W\n", "rec:1: '-1' is not a game time"},
      {"nan down W\n", "rec:1: 'nan' is not a game time"},
      {"1+x down W\n", "rec:1: '1+x' is not a game time"},
      {"1 down\n", "rec:1: expected '<time> down|up|move|cancel <control>'"},
      {"1 down W now\n", "rec:1: expected"},
      {"1 down Shift\n", "rec:1: 'Shift' is not a control"},
      {"1 down Mouse0\n", "rec:1: 'Mouse0' is not a control"},
      {"1 move W\n", "rec:1: W takes down and up, not move"},
      {"1 down Pad:Z\n", "rec:1: 'Z' is not a gamepad button"},
      {"1 down Pad:LeftX=0.5\n", "rec:1: a gamepad axis takes only move"},
      {"1 move Pad:LeftX=2\n", "rec:1: 'Pad:LeftX=2': an axis value is a number from -1 to 1"},
      {"1 move Pad:LeftX\n", "rec:1: 'Pad:LeftX' needs a value"},
      {"1 down Touch:5\n", "rec:1: 'Touch:5': the position is not x,y"},
      {"1 down Touch11:5,5\n", "rec:1: 'Touch11:5,5': a finger is Touch"},
      {"1 down Touch\n", "rec:1: 'Touch' has no position"},
      {"1 down Tilt:0,0,-1\n", "rec:1: Tilt takes only move"},
      {"1 down W\n2 down W\n", "rec:2: W is already down (since line 1)"},
      {"1 up Space\n", "rec:1: Space is not down"},
      {"1 move Touch2:5,5\n", "rec:1: Touch2 is not down"},
      {"2 down W\n1 up W\n", "rec:2: time 1 is before the line above's 2"},
      {"2+3 down W\n2+1 up W\n", "rec:2: time 2+1 is before the line above's 2+3"},
      {"1 end\n2 down W\n", "rec:2: nothing may follow the end (line 1)"},
  };
  for (const Case& c : cases) {
    std::vector<RecordedEvent> events;
    std::string error;
    EXPECT_FALSE(ParseRecording(c.text, "rec", events, error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    EXPECT_TRUE(events.empty());
  }
  std::vector<RecordedEvent> events;
  std::string error;
  EXPECT_FALSE(ReadRecording("/nonexistent/input.txt", events, error));
  EXPECT_EQ(error.rfind("/nonexistent/input.txt: cannot be read", 0), 0u) << error;
}

}  // namespace
}  // namespace engine
