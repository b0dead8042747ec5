// The UI played as a person would: a widget found by its path is pressed with a finger only
// where a finger could press it, and a label is read.
#include "engine/ui/ui_automation.h"

#include "engine/ui/label.h"
#include "ui_fixture.h"

namespace engine {
namespace {

class AutomationTest : public UiFixture {
 protected:
  AutomationTest() {
    button.offset = {0, 0};
    button.size = {200, 100};
    label.text = "READY";
    Frame();
  }
  Object& panel = engine.CreateObject("Panel", &canvas->transform());
  UiButton& button = Add<UiButton>("Go", &panel.transform());
  EventLog& log = button.object().AddComponent<EventLog>();
  UiLabel& label = Add<UiLabel>("Status", &panel.transform());
  UiAutomation automation{engine};
};

TEST_F(AutomationTest, TapsAShownWidgetByItsPathAndReadsALabel) {
  std::string why;
  EXPECT_TRUE(automation.Tap("Canvas/Panel/Go", 0.1, &why)) << why;
  EXPECT_EQ(log.events, (std::vector<std::string>{"press", "release", "click"}));
  EXPECT_EQ(automation.Text("Canvas/Panel/Status"), "READY");
  EXPECT_EQ(automation.Text("Canvas/Panel/Go"), std::nullopt) << "a button is no label";
  EXPECT_TRUE(automation.Shown("Canvas/Panel/Go"));
}

TEST_F(AutomationTest, RefusesWhatAFingerCouldNotPress) {
  std::string why;
  EXPECT_FALSE(automation.Tap("Canvas/Panel/Gone", 0.1, &why));
  EXPECT_EQ(why, "Canvas/Panel/Gone: no such object");

  // A button drawn over the middle of another takes the finger.
  UiButton& over = Add<UiButton>("Over");
  over.offset = {0, 0};
  over.size = {300, 150};
  Frame();
  EXPECT_FALSE(automation.Tap("Canvas/Panel/Go", 0.1, &why));
  EXPECT_EQ(why, "Canvas/Panel/Go: covered by 'Over'");
  over.object().SetActive(false);

  panel.SetActive(false);
  EXPECT_FALSE(automation.Tap("Canvas/Panel/Go", 0.1, &why));
  EXPECT_EQ(why, "Canvas/Panel/Go: not on screen");
  EXPECT_FALSE(automation.Shown("Canvas/Panel/Go"));
  EXPECT_TRUE(log.events.empty());
}

TEST_F(AutomationTest, WaitsUntilAConditionOrItsLimit) {
  int frames = 0;
  EXPECT_TRUE(automation.Until([&] { return ++frames >= 3; }, 1.0));
  EXPECT_FALSE(automation.Until([] { return false; }, 0.5));
}

}  // namespace
}  // namespace engine
