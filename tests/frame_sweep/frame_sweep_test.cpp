// The frame reaches every component that overrides a callback, however it was made, and
// static renderers culled through their batches are seen exactly as any other renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_fixture.h"

using namespace engine;

namespace {

struct Calls {
  std::vector<std::string> log;
};

// Overrides all the per-frame callbacks.
class Counted : public Component {
 public:
  explicit Counted(Calls& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
  void FixedUpdate() override { calls_.log.push_back(name_ + ".Fixed"); }
  void Update() override { calls_.log.push_back(name_ + ".Update"); }
  void LateUpdate() override { calls_.log.push_back(name_ + ".Late"); }
  void OnGUI() override { calls_.log.push_back(name_ + ".GUI"); }

 protected:
  Calls& calls_;
  std::string name_;
};

// Inherits its callbacks from Counted and keeps them.
class Inherited : public Counted {
 public:
  using Counted::Counted;
};

// Keeps every default; shows that the sweep skipping it changes nothing around it.
class Quiet : public Component {};

// Told when a camera sees its object.
class Watcher : public Component {
 public:
  void OnWillRenderObject() override { ++told; }
  int told = 0;
};

TEST(FrameSweep, EveryOverrideIsCalledInOrderHoweverTheComponentWasMade) {
  Engine engine;
  Calls calls;
  Object& o = engine.CreateObject("o");
  o.AddComponent<Counted>(calls, "a");
  o.AddComponent<Quiet>();
  o.AddComponent<Inherited>(calls, "b");
  // Made outside the engine's typed path: swept for everything, still called.
  o.AddComponent(std::unique_ptr<Component>(std::make_unique<Counted>(calls, "c")));
  engine.Tick(0.02);
  const std::vector<std::string> expected = {"a.Fixed",  "b.Fixed",  "c.Fixed", "a.Update",
                                             "b.Update", "c.Update", "a.Late",  "b.Late",
                                             "c.Late",   "a.GUI",    "b.GUI",   "c.GUI"};
  EXPECT_EQ(calls.log, expected);
}

TEST(FrameSweep, DestroyedAndDisabledComponentsDropOutOfTheSweep) {
  Engine engine;
  Calls calls;
  Object& o = engine.CreateObject("o");
  Counted& a = o.AddComponent<Counted>(calls, "a");
  Counted& b = o.AddComponent<Counted>(calls, "b");
  engine.Tick(0);
  calls.log.clear();
  a.SetEnabled(false);
  Destroy(b);
  engine.Tick(0);  // b still runs this frame: destroyed at its end
  EXPECT_EQ(calls.log, (std::vector<std::string>{"b.Update", "b.Late", "b.GUI"}));
  calls.log.clear();
  engine.Tick(0);
  EXPECT_TRUE(calls.log.empty());
  a.SetEnabled(true);
  engine.Tick(0);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"a.Update", "a.Late", "a.GUI"}));
}

TEST(FrameSweep, StaticRenderersAreSeenAsTheirBoxesAreAndFollowChanges) {
  Engine engine;
  AddRenderSystem(engine, nullptr);
  auto grey = kbtest::MakeMaterial({0.5f, 0.5f, 0.5f});
  Camera& camera = kbtest::AddCamera(engine, {0, 0, 60});  // looks along +z
  // One batch (same material and cell) holding a box in view and one behind the camera.
  MeshRenderer& ahead = kbtest::AddBox(engine, {0, 0, 70}, grey);
  MeshRenderer& behind = kbtest::AddBox(engine, {0, 0, 50}, grey);
  MeshRenderer& far = kbtest::AddBox(engine, {0, 0, 5000}, grey);  // past the far plane
  Watcher& watcher = ahead.object().AddComponent<Watcher>();
  for (MeshRenderer* r : {&ahead, &behind, &far}) r->SetStatic(true);
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(ahead.IsVisibleTo(camera));
  EXPECT_FALSE(behind.isVisible());
  EXPECT_FALSE(far.isVisible());
  EXPECT_EQ(watcher.told, 1);

  // A member that moves is seen where it now is, the frame it moved.
  behind.transform().SetPosition({2, 0, 72});
  ahead.transform().SetPosition({0, 0, 48});
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(behind.isVisible());
  EXPECT_FALSE(ahead.isVisible());
  EXPECT_EQ(watcher.told, 1);

  // Leaving and rejoining the batches: seen as a moving renderer, then as a static one.
  ahead.transform().SetPosition({0, 0, 70});
  ahead.SetStatic(false);
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(ahead.isVisible());
  ahead.SetStatic(true);
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(ahead.isVisible());
  EXPECT_EQ(watcher.told, 3);
}

}  // namespace
