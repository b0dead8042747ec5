// Keyboard and gamepad focus on canvases with navigation: moving between buttons, skipping
// the ones that are not really on screen, pressing the focused one, the keys bound directly
// to buttons, and the ring that shows it.
#include <functional>

#include "ui_fixture.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

class FocusTest : public UiFixture {
 protected:
  FocusTest() { canvas->navigation = true; }

  UiButton& Button(const std::string& name, Vec2 offset, Transform* parent = nullptr) {
    auto& b = Add<UiButton>(name, parent);
    b.size = {100, 60};
    b.offset = offset;
    return b;
  }
  // A 2 × 2 grid, drawn in reading order.
  void Grid() {
    tl = &Button("TL", {-100, -60});
    tr = &Button("TR", {100, -60});
    bl = &Button("BL", {-100, 60});
    br = &Button("BR", {100, 60});
  }
  void Key(KeyCode k) {
    input.InjectKeyDown(k);
    Frame();
    input.InjectKeyUp(k);
    Frame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The quads drawn in a colour, as [first, count].
  std::pair<size_t, size_t> QuadsIn(Color c) const {
    size_t first = 0, count = 0;
    const auto& q = ui.frame().quads;
    for (size_t i = 0; i < q.size(); ++i)
      if (q[i].color == c && count++ == 0) first = i;
    return {first, count};
  }

  UiButton *tl = nullptr, *tr = nullptr, *bl = nullptr, *br = nullptr;
  const Color amber{0.95f, 0.7f, 0.12f, 1};
};

TEST_F(FocusTest, ArrowsDPadAndStickMoveAroundAGridWithoutWrapping) {
  Grid();
  input.InjectKeyDown(KeyCode::RightArrow);  // in the frame the menu first shows
  Frame();
  EXPECT_EQ(ui.focused(), tl) << "the first key only places the focus";
  input.InjectKeyUp(KeyCode::RightArrow);
  Frame();

  struct Step {
    const char* name;
    std::function<void()> press;
    UiButton** expected;
  };
  const auto pad = [&](GamepadButton b) {
    input.InjectGamepadButton(b, true);
    Frame();
    input.InjectGamepadButton(b, false);
    Frame();
  };
  const auto stick = [&](GamepadAxis a, float v) {
    input.InjectGamepadAxis(a, v);
    Frame();
    Frame();  // held: no second step before the repeat
    input.InjectGamepadAxis(a, 0);
    Frame();
  };
  const Step steps[] = {
      {"right arrow", [&] { Key(KeyCode::RightArrow); }, &tr},
      {"right again: no wrap", [&] { Key(KeyCode::RightArrow); }, &tr},
      {"D-pad down", [&] { pad(GamepadButton::DPadDown); }, &br},
      {"stick left", [&] { stick(GamepadAxis::LeftX, -0.9f); }, &bl},
      {"stick up (positive)", [&] { stick(GamepadAxis::LeftY, 0.8f); }, &tl},
      {"stick inside the dead zone", [&] { stick(GamepadAxis::LeftX, 0.4f); }, &tl},
      {"down arrow", [&] { Key(KeyCode::DownArrow); }, &bl},
      {"D-pad right", [&] { pad(GamepadButton::DPadRight); }, &br},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.press();
    EXPECT_EQ(ui.focused(), *s.expected);
  }
}

TEST_F(FocusTest, TheNearestButtonThatWayWinsOverOneFurtherAcross) {
  // From the top left, "down" is the button straight below, not the nearer one beside it.
  Button("From", {-300, -100});
  Button("Beside", {-150, 0});
  auto& below = Button("Below", {-300, 150});
  Frame();
  Key(KeyCode::DownArrow);
  EXPECT_EQ(ui.focused(), &below);
}

TEST_F(FocusTest, AHeldDirectionRepeatsAfterADelay) {
  std::vector<UiButton*> row;
  for (int i = 0; i < 6; ++i)
    row.push_back(&Button("B" + std::to_string(i), {-500.0f + 200 * i, 0}));
  Frame();
  ASSERT_EQ(ui.focused(), row[0]);
  input.InjectKeyDown(KeyCode::RightArrow);
  Frame();
  EXPECT_EQ(ui.focused(), row[1]);
  Frames(20);  // 0.33 s held
  EXPECT_EQ(ui.focused(), row[1]);
  Frames(10);  // 0.5 s: the first repeat
  EXPECT_EQ(ui.focused(), row[2]);
  Frames(9);  // 0.65 s: the next, 0.15 s later
  EXPECT_EQ(ui.focused(), row[3]);
  input.InjectKeyUp(KeyCode::RightArrow);
  Frames(30);
  EXPECT_EQ(ui.focused(), row[3]);
}

TEST_F(FocusTest, ButtonsThatAreNotReallyOnScreenAreSkipped) {
  struct Case {
    const char* name;
    std::function<void(UiButton& middle, UiPanel& panel)> hide;
  };
  const Case cases[] = {
      {"its panel is still fading in", [](UiButton&, UiPanel& p) { p.alpha = 0.4f; }},
      {"its panel is still scaling up",
       [](UiButton&, UiPanel& p) {
         p.transform().SetLocalScale({0.005f, 0.005f, 1});
       }},
      {"its panel is closed", [](UiButton&, UiPanel& p) { p.object().SetActive(false); }},
      {"not navigable", [](UiButton& m, UiPanel&) { m.navigable = false; }},
      {"not interactable", [](UiButton& m, UiPanel&) { m.interactable = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& left = Button("Left", {-300, 0});
    auto& panel = Add<UiPanel>("Panel");
    panel.size = {1280, 720};
    auto& middle = Button("Middle", {0, 0}, &panel.transform());
    auto& right = Button("Right", {300, 0});
    c.hide(middle, panel);
    Frame();
    ui.SetFocus(&left);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(ui.focused(), &right);
    for (Object* o : {&left.object(), &panel.object(), &right.object()})
      engine.DestroyImmediate(*o);
  }
}

TEST_F(FocusTest, AButtonCoveredByAnotherTouchTargetIsSkippedButItsOwnCaptionIsNot) {
  auto& left = Button("Left", {-300, 0});
  auto& middle = Button("Middle", {0, 0});
  auto& caption = Add<UiButton>("Caption", &middle.transform());  // a child on top of it
  caption.size = {40, 20};
  caption.navigable = false;
  Button("Right", {300, 0});
  Frame();
  ui.SetFocus(&left);
  Key(KeyCode::RightArrow);
  EXPECT_EQ(ui.focused(), &middle);

  auto& cover = Add<UiPanel>("Dialog");  // later, so on top; its background takes touches
  cover.background = true;
  cover.raycastTarget = true;
  cover.size = {200, 200};
  auto& ok = Button("Ok", {0, 60}, &cover.transform());
  Frame();
  EXPECT_EQ(ui.focused(), &ok) << "the covered button lost the focus to the nearest one";
}

TEST_F(FocusTest, WhenItsPanelClosesTheFocusGoesToTheDefaultElseToTheNearest) {
  auto& list = Add<UiPanel>("List");
  auto& first = Button("First", {-300, -100}, &list.transform());
  Button("Second", {-300, 100}, &list.transform());
  auto& bar = Add<UiPanel>("Bar");
  Button("Back", {300, -200}, &bar.transform());
  auto& play = Button("Play", {300, 200}, &bar.transform());
  auto& near = Button("Near", {100, 100}, &bar.transform());
  Frame();
  EXPECT_EQ(ui.focused(), &first) << "without a default: the first drawn";
  play.defaultFocus = true;
  Key(KeyCode::DownArrow);
  ASSERT_EQ(ui.focused()->object().name(), "Second");

  list.object().SetActive(false);
  Frame();
  EXPECT_EQ(ui.focused(), &play);

  list.object().SetActive(true);
  play.defaultFocus = false;
  ui.SetFocus(list.transform().children()[1]->object().GetComponent<UiButton>());
  Frame();
  list.alpha = 0;  // faded out
  Frame();
  EXPECT_EQ(ui.focused(), &near) << "nearest to where the focus was";
}

TEST_F(FocusTest, ConfirmClicksTheFocusedButtonOnce) {
  Grid();
  auto& tlLog = tl->object().AddComponent<EventLog>();
  auto& trLog = tr->object().AddComponent<EventLog>();
  Frame();
  Key(KeyCode::RightArrow);
  ASSERT_EQ(ui.focused(), tr);

  struct Case {
    const char* name;
    std::function<void(bool)> set;
  };
  const Case cases[] = {
      {"Enter",
       [&](bool d) {
         d ? input.InjectKeyDown(KeyCode::Return) : input.InjectKeyUp(KeyCode::Return);
       }},
      {"Space",
       [&](bool d) {
         d ? input.InjectKeyDown(KeyCode::Space) : input.InjectKeyUp(KeyCode::Space);
       }},
      {"gamepad A", [&](bool d) { input.InjectGamepadButton(GamepadButton::A, d); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trLog.events.clear();
    c.set(true);
    Frame();
    EXPECT_EQ(trLog.events, Events{"press"});
    EXPECT_TRUE(tr->pressed());
    Frames(3);
    c.set(false);
    Frame();
    Frame();
    EXPECT_EQ(trLog.events, (Events{"press", "release", "click"}));
    EXPECT_FALSE(tr->pressed());
  }
  EXPECT_TRUE(tlLog.events.empty());
}

TEST_F(FocusTest, AKeyBoundToAShownButtonBelongsToThatButton) {
  auto& focused = Button("Focused", {-200, 0});
  auto& other = Button("Other", {200, 0});
  auto& focusedLog = focused.object().AddComponent<EventLog>();
  auto& otherLog = other.object().AddComponent<EventLog>();
  Frame();
  ui.SetFocus(&focused);

  other.key = "Return";
  Key(KeyCode::Return);
  EXPECT_EQ(otherLog.events, (Events{"press", "release", "click"}));
  EXPECT_TRUE(focusedLog.events.empty());

  other.key = "RightArrow";  // a garage's "next" arrow: the key presses it, the focus stays
  otherLog.events.clear();
  Key(KeyCode::RightArrow);
  EXPECT_EQ(otherLog.events, (Events{"press", "release", "click"}));
  EXPECT_EQ(ui.focused(), &focused);

  // A button bound to Enter that is not shown leaves Enter to the focus.
  auto& hidden = Button("Hidden", {0, 200});
  hidden.key = "Return";
  hidden.object().SetActive(false);
  Frame();
  Key(KeyCode::Return);
  EXPECT_EQ(focusedLog.events, (Events{"press", "release", "click"}));
}

TEST_F(FocusTest, ACanvasWithoutNavigationIgnoresArrowsAndEnter) {
  canvas->navigation = false;
  Grid();
  auto& log = tl->object().AddComponent<EventLog>();
  bl->key = "LeftArrow";  // a driving HUD's steering button
  auto& steerLog = bl->object().AddComponent<EventLog>();
  Frame();
  Key(KeyCode::RightArrow);
  Key(KeyCode::Return);
  Key(KeyCode::LeftArrow);
  EXPECT_EQ(ui.focused(), nullptr);
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(steerLog.events, (Events{"press", "release", "click"}));
  EXPECT_TRUE(ui.navigableButtons().empty());

  // A menu on a navigating canvas above it takes the focus; the HUD's buttons never do.
  auto& menu = engine.CreateObject("Menu").AddComponent<UiCanvas>();
  menu.navigation = true;
  menu.sortOrder = 1;
  auto& resume = Add<UiButton>("Resume", &menu.transform());
  resume.anchorX = AnchorX::Left;
  resume.offset = {100, 0};
  Frame();
  Key(KeyCode::RightArrow);
  EXPECT_EQ(ui.focused(), &resume);
}

TEST_F(FocusTest, TheRingShowsAfterAKeyOnTopOfItsCanvasAndHidesOnATouch) {
  Grid();
  auto& above = engine.CreateObject("Above").AddComponent<UiCanvas>();
  above.sortOrder = 1;
  auto& badge = Add<UiSprite>("Badge", &above.transform());
  badge.color = {0, 0, 1, 1};
  Frame();
  EXPECT_EQ(ui.focused(), tl);
  EXPECT_EQ(QuadsIn(amber).second, 0u) << "no ring before a navigation key";

  Key(KeyCode::RightArrow);
  const auto [first, count] = QuadsIn(amber);
  ASSERT_GT(count, 0u);
  UiRect bounds = tr->canvasRect();
  Vec2 lo = ui.frame().quads[first].min, hi = ui.frame().quads[first].max;
  for (size_t i = first; i < first + count; ++i) {
    lo = glm::min(lo, ui.frame().quads[i].min);
    hi = glm::max(hi, ui.frame().quads[i].max);
  }
  EXPECT_LT(lo.x, bounds.xMin());
  EXPECT_LT(lo.y, bounds.yMin());
  EXPECT_GT(hi.x, bounds.xMax());
  EXPECT_GT(hi.y, bounds.yMax());
  EXPECT_LT(hi.x, bounds.xMax() + 12);
  EXPECT_GT(QuadsIn({0, 0, 1, 1}).first, first) << "a later canvas draws over the ring";

  // It fades with the button; another colour per canvas.
  canvas->focusColor = {0, 1, 0, 1};
  Frame();
  EXPECT_EQ(QuadsIn(amber).second, 0u);
  EXPECT_EQ(QuadsIn({0, 1, 0, 1}).second, count);

  const int h = Down({100, 700});  // a touch on nothing still says "touch screen"
  Frame();
  Up(h);
  Frame();
  EXPECT_EQ(QuadsIn({0, 1, 0, 1}).second, 0u);
  Key(KeyCode::DownArrow);  // the focus still moves, and shows again
  EXPECT_EQ(ui.focused(), br);
  EXPECT_EQ(QuadsIn({0, 1, 0, 1}).second, count);
}

}  // namespace
}  // namespace engine
