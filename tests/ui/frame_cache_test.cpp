// The UI keeps layout lookups and each widget's quads from frame to frame. Whatever changes
// after a cached frame must show in the next one exactly as a UI that never saw the earlier
// frames draws it: each case changes a warm HUD and compares its frame with a fresh one's.
#include <functional>
#include <ostream>
#include <string>

#include "engine/ui/progress_bar.h"
#include "ui_fixture.h"

namespace engine {
namespace {

struct Hud {
  UiPanel* panel = nullptr;
  UiLabel* speed = nullptr;
  UiButton* button = nullptr;
  UiSprite* bar = nullptr;
  UiProgressBar* progress = nullptr;
  UiButton* needle = nullptr;
  UiLabel* caption = nullptr;
};

Hud MakeHud(Engine& engine, Transform& canvas) {
  const auto add = [&]<class W>(W*& out, const char* name, Transform& parent) -> W& {
    out = &engine.CreateObject(name, &parent).AddComponent<W>();
    return *out;
  };
  Hud h;
  auto& panel = add(h.panel, "Panel", canvas);
  panel.background = true;
  panel.size = {600, 300};
  auto& speed = add(h.speed, "Speed", panel.transform());
  speed.text = "46";
  speed.shadow = true;
  speed.anchorY = AnchorY::Top;
  speed.pivot = {0.5f, 0};
  speed.size = {300, 80};
  auto& button = add(h.button, "Horn", panel.transform());
  button.anchorX = AnchorX::Right;
  button.pivot = {1, 0.5f};
  button.key = "H";
  auto& bar = add(h.bar, "Bar", canvas);
  bar.anchorY = AnchorY::Bottom;
  bar.pivot = {0.5f, 1};
  bar.size = {800, 20};
  bar.color = {0.1f, 0.8f, 0.3f, 1};
  auto& progress = add(h.progress, "Progress", canvas);
  progress.anchorY = AnchorY::Top;
  progress.offset = {0, 40};
  progress.value = 0.25f;
  auto& needle = add(h.needle, "Needle", canvas);
  needle.cornerRadius = 0;
  needle.size = {150, 8};
  needle.anchorX = AnchorX::Left;
  needle.offset = {200, 0};
  auto& caption = add(h.caption, "Caption", canvas);
  caption.text = "NEXT STOP";
  caption.anchorX = AnchorX::Right;
  caption.pivot = {1, 0.5f};
  return h;
}

// Textures by role, so that two engines (each with its own font atlases) can be compared.
std::string TextureRole(UiModule& ui, const std::shared_ptr<Texture>& t) {
  if (!t) return "none";
  if (ui.fonts().regular() && t == ui.fonts().regular()->atlas()) return "regular";
  if (ui.fonts().bold() && t == ui.fonts().bold()->atlas()) return "bold";
  return "picture " + std::to_string(t->width()) + "x" + std::to_string(t->height());
}

void ExpectSameFrame(UiModule& a, UiModule& b) {
  const auto& qa = a.frame().quads;
  const auto& qb = b.frame().quads;
  ASSERT_EQ(qa.size(), qb.size());
  EXPECT_EQ(a.frame().canvasSize, b.frame().canvasSize);
  for (size_t i = 0; i < qa.size(); ++i) {
    SCOPED_TRACE("quad " + std::to_string(i));
    EXPECT_EQ(qa[i].min, qb[i].min);
    EXPECT_EQ(qa[i].max, qb[i].max);
    EXPECT_EQ(qa[i].uvMin, qb[i].uvMin);
    EXPECT_EQ(qa[i].uvMax, qb[i].uvMax);
    EXPECT_EQ(qa[i].color, qb[i].color);
    EXPECT_EQ(qa[i].rotation, qb[i].rotation);
    EXPECT_EQ(qa[i].pivot, qb[i].pivot);
    EXPECT_EQ(TextureRole(a, qa[i].texture), TextureRole(b, qb[i].texture));
  }
}

struct Change {
  const char* name;
  std::function<void(Hud&)> first;
  std::function<void(Hud&)> then;  // after one more frame; may be empty
};
void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

class FrameCacheTest : public UiFixture, public ::testing::WithParamInterface<Change> {};

TEST_P(FrameCacheTest, AChangeAfterACachedFrameDrawsLikeAFreshUi) {
  Hud hud = MakeHud(engine, canvas->transform());
  Frame();
  Frame();
  ASSERT_TRUE(ui.fonts().regular()) << "DejaVu Sans (fonts-dejavu-core) is needed";
  GetParam().first(hud);
  Frame();
  if (GetParam().then) {
    GetParam().then(hud);
    Frame();
  }

  Engine fresh;
  fresh.AddModule<PlatformModule>("/nonexistent-ui-test");
  fresh.AddModule<InputModule>();
  auto& freshUi = fresh.AddModule<UiModule>();
  auto& freshCanvas = fresh.CreateObject("Canvas").AddComponent<UiCanvas>();
  Hud ref = MakeHud(fresh, freshCanvas.transform());
  GetParam().first(ref);
  if (GetParam().then) GetParam().then(ref);
  fresh.Tick(1.0 / 60);

  ExpectSameFrame(ui, freshUi);
  // Placement, and so touches, follow too.
  EXPECT_EQ(hud.button->canvasRect(), ref.button->canvasRect());
  if (hud.bar) {
    EXPECT_EQ(hud.bar->canvasRect(), ref.bar->canvasRect());
  }
  const bool shown = hud.button->isActiveAndEnabled() && hud.button->finalAlpha() > 0.01f;
  EXPECT_EQ(ui.WidgetAt(hud.button->canvasRect().center()), shown ? hud.button : nullptr);
  EXPECT_EQ(ui.keyButtons().size(), freshUi.keyButtons().size());
}

const Change kChanges[] = {
    {"LabelTextOfTheSameLength", [](Hud& h) { h.speed->text = "47"; }, nullptr},
    {"LongerLabelTextShiftsEverythingAfterIt", [](Hud& h) { h.speed->text = "105 km/h"; }, nullptr},
    {"LabelEmptied", [](Hud& h) { h.caption->text.clear(); }, nullptr},
    {"ColourOfAPlainSprite",
     [](Hud& h) {
       h.bar->color = {1, 0, 0, 1};
     },
     nullptr},
    {"WidgetMovedBySize",
     [](Hud& h) {
       h.button->size = {160, 90};
     },
     nullptr},
    {"WidgetMovedByTransform",
     [](Hud& h) {
       h.panel->transform().SetLocalPosition({50, -20, 0});
     },
     nullptr},
    {"NeedleTurns",
     [](Hud& h) {
       h.needle->transform().SetLocalEulerAngles({0, 0, 37});
     },
     nullptr},
    {"ProgressValue", [](Hud& h) { h.progress->value = 0.8f; }, nullptr},
    {"ButtonGreyedOut", [](Hud& h) { h.button->interactable = false; }, nullptr},
    {"PanelFadesItsChildren", [](Hud& h) { h.panel->alpha = 0.4f; }, nullptr},
    {"PanelHidden", [](Hud& h) { h.panel->alpha = 0; }, nullptr},
    {"WidgetDeactivatedThenBack", [](Hud& h) { h.button->object().SetActive(false); },
     [](Hud& h) { h.button->object().SetActive(true); }},
    {"LabelComponentDisabled", [](Hud& h) { h.speed->SetEnabled(false); }, nullptr},
    {"SiblingsReordered", [](Hud& h) { h.caption->transform().SetSiblingIndex(0); }, nullptr},
    {"WidgetReplacedByAnother",
     [](Hud& h) {
       Object& o = h.bar->object();
       o.engine().DestroyImmediate(*h.bar);
       h.bar = nullptr;
       auto& label = o.AddComponent<UiLabel>();
       label.text = "BAR";
     },
     nullptr},
    {"ScreenResized", [](Hud&) { Screen::SetSize(1600, 720); }, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Changes, FrameCacheTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
