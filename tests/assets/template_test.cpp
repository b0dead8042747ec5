// Templates: parsing, checking, instantiation with references into the copy, writing back,
// copies of live objects, and the asset database.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "test_components.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

class TemplateTest : public ::testing::Test {
 protected:
  TemplateTest() {
    dir = fs::temp_directory_path() / ("kb_assets_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "Junctions");
    db = &engine.AddModule<AssetDatabase>(dir.string());
  }
  ~TemplateTest() override { fs::remove_all(dir); }

  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel) << text;
  }

  fs::path dir;
  Engine engine;
  AssetDatabase* db;
};

constexpr const char* kJunction = R"({
  "name": "Junction", "position": [1, 0, 2], "rotation": [0, 90, 0],
  "components": [{"type": "Junction",
                  "heads": [{"ref": "Heads/head0"}, {"ref": "Heads/head1"}],
                  "stopLine": {"ref": "StopLine"}, "self": {"ref": "."},
                  "steps": [{"time": 2, "offset": [0, 1, 0]}], "notes": "Junctions/notes"}],
  "children": [
    {"name": "Heads", "children": [
      {"name": "head0", "tag": "semaforOn", "layer": 4,
       "components": [{"type": "Lamp", "index": 0, "color": [1, 0, 0], "mode": "Blink"}]},
      {"name": "head1", "active": false,
       "components": [{"type": "Lamp", "index": 1, "label": "north", "on": true}]}]},
    {"name": "StopLine", "position": [0, 0, 5]}]
})";

TEST_F(TemplateTest, NestedObjectsAndReferencesPointIntoEachNewCopy) {
  Write("Junctions/junction.json", kJunction);
  Write("Junctions/notes.txt", "two heads");
  auto t = Resources::Load<ObjectTemplate>("Junctions/junction");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->objectCount(), 5u);
  EXPECT_EQ(Resources::Load<ObjectTemplate>("Junctions/junction"), t);  // parsed once

  Object* a = Instantiate(*t, Vec3(100, 0, 0), std::nullopt);
  Object* b = Instantiate(*t);
  ASSERT_TRUE(a && b);
  for (Object* copy : {a, b}) {
    auto* j = copy->GetComponent<Junction>();
    ASSERT_NE(j, nullptr);
    ASSERT_EQ(j->heads.size(), 2u);
    EXPECT_EQ(&j->heads[0]->object(), &copy->transform().Find("Heads/head0")->object());
    EXPECT_EQ(&j->heads[1]->object(), &copy->transform().Find("Heads/head1")->object());
    EXPECT_EQ(j->stopLine.get(), &copy->transform().Find("StopLine")->object());
    EXPECT_EQ(j->self.get(), j);
    ASSERT_EQ(j->steps.size(), 1u);
    EXPECT_EQ(j->steps[0].offset, Vec3(0, 1, 0));
    ASSERT_TRUE(j->notes);
    EXPECT_EQ(j->notes->text(), "two heads");
    const Lamp& h0 = *j->heads[0];
    EXPECT_EQ(h0.object().tag(), "semaforOn");
    EXPECT_EQ(h0.object().layer(), 4);
    EXPECT_EQ(h0.mode, Mode::Blink);
    EXPECT_EQ(h0.color, Color(1, 0, 0, 1));
    EXPECT_EQ(h0.awakeSawIndex, 0);
    EXPECT_FALSE(j->heads[1]->object().activeSelf());
    EXPECT_EQ(j->heads[1]->awakeSawIndex, -1);  // inactive: not awoken yet
    EXPECT_EQ(j->heads[1]->label, "north");
  }
  EXPECT_NEAR(a->transform().position().x, 100.0f, 1e-4f);
  EXPECT_NEAR(b->transform().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(b->transform().eulerAngles().y, 90.0f, 1e-3f);
  // StopLine sits 5 m ahead of a root facing +x.
  EXPECT_NEAR(b->transform().Find("StopLine")->position().x, 6.0f, 1e-4f);
}

TEST_F(TemplateTest, EveryContentErrorIsReportedWithFileObjectAndField) {
  Write("Junctions/bad.json", R"({
    "name": "Bad", "colour": 1,
    "components": [{"type": "Nope"},
                   {"type": "Lamp", "index": "three", "brightness": 2, "mode": "Sideways"},
                   {"type": "Junction", "heads": [{"ref": "Missing"}], "self": {"ref": "Child"}}],
    "children": [{"name": "Child", "layer": 40}]})");
  LogCapture log;
  EXPECT_EQ(Resources::Load<ObjectTemplate>("Junctions/bad"), nullptr);
  const std::vector<std::string> expected = {
      "Junctions/bad: Bad: unknown key 'colour'",
      "Junctions/bad: Bad: components[0]: unknown component type 'Nope'",
      "Junctions/bad: Bad: Lamp.brightness: unknown field",
      "Junctions/bad: Bad/Child: layer: expected an integer 0..31",
      "Junctions/bad: Bad: Lamp.index: expected an integer, found a string",
      "Junctions/bad: Bad: Lamp.mode: expected an enumeration value",
      "Junctions/bad: Bad: Junction.heads[0]: unresolved reference 'Missing'",
      "Junctions/bad: Bad: Junction.self: reference 'Child' has no Junction",
      "Resources.Load: 'Junctions/bad' could not be loaded"};
  for (const std::string& e : expected) EXPECT_TRUE(log.Contains(e)) << e;
}

TEST_F(TemplateTest, WholeNumbersAnIntegerFieldCannotHoldAreContentErrors) {
  for (const char* value : {"1e30", "-3e9", "4294967296", "18446744073709551615"}) {
    Write("Lamps/big.json",
          std::string(R"({"name": "Big", "components": [{"type": "Lamp", "index": )") + value +
              "}]}");
    LogCapture log;
    EXPECT_EQ(Resources::Load<ObjectTemplate>("Lamps/big"), nullptr) << value;
    EXPECT_TRUE(log.Contains(
        "Lamps/big: Big: Lamp.index: expected an integer from -2147483648 to 4294967295"))
        << value << ": " << ::testing::PrintToString(log.lines());
    Resources::UnloadUnusedAssets();
  }
  // 2^32 + 5 is no layer 5.
  Write("Lamps/layer.json", R"({"name": "Layer", "layer": 4294967301})");
  LogCapture log;
  EXPECT_EQ(Resources::Load<ObjectTemplate>("Lamps/layer"), nullptr);
  EXPECT_TRUE(log.Contains("Lamps/layer: Layer: layer: expected an integer 0..31"));
}

TEST_F(TemplateTest, MissingAndUnsafePathsReturnNullNamingPathAndCaller) {
  LogCapture log;
  EXPECT_EQ(Resources::Load("Vehicles/bus99"), nullptr);
  EXPECT_TRUE(log.Contains("no asset at 'Vehicles/bus99'"));
  EXPECT_TRUE(log.Contains("template_test.cpp"));
  for (const char* bad : {"../etc/passwd", "/etc/passwd", "a//b", "a\\b", ""})
    EXPECT_EQ(Resources::Load(bad), nullptr) << bad;
  EXPECT_EQ(log.Count("invalid path"), 5);
  Write("Broken.json", "{ not json");
  EXPECT_EQ(Resources::Load("Broken"), nullptr);
  EXPECT_TRUE(log.Contains("not valid JSON"));
}

TEST_F(TemplateTest, UnloadUnusedAssetsReleasesOnlyWhatNothingHolds) {
  Write("A.txt", "a");
  Write("B.txt", "b");
  auto kept = Resources::Load<TextAsset>("A");
  ASSERT_TRUE(kept && Resources::Load<TextAsset>("B"));
  EXPECT_EQ(db->cachedCount(), 2u);
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
  EXPECT_EQ(db->cachedCount(), 1u);
  EXPECT_EQ(Resources::Load<TextAsset>("A"), kept);
}

TEST_F(TemplateTest, WrittenTemplateReadsBackTheSame) {
  Write("Junctions/junction.json", kJunction);
  Write("Junctions/notes.txt", "two heads");
  Object* a = Instantiate(Resources::Load<ObjectTemplate>("Junctions/junction"));
  ASSERT_NE(a, nullptr);
  ErrorList errors;
  const Json written = WriteTemplate(*a, errors);
  EXPECT_TRUE(errors.empty());
  ErrorList parseErrors;
  auto again = ObjectTemplate::Parse(written, "written", parseErrors);
  ASSERT_NE(again, nullptr) << (parseErrors.empty() ? "" : parseErrors.errors().front());
  Object* b = Instantiate(*again);
  ErrorList errors2;
  EXPECT_EQ(WriteTemplate(*b, errors2), written);
}

TEST_F(TemplateTest, CopyOfALiveObjectRepointsInnerHandlesAndKeepsOuterOnes) {
  Object& outside = engine.CreateObject("Outside");
  Object& root = engine.CreateObject("Root");
  Object& child = engine.CreateObject("Child", &root.transform());
  auto& lamp = child.AddComponent<Lamp>();
  lamp.index = 7;
  auto& j = root.AddComponent<Junction>();
  j.heads = {Ref<Lamp>(lamp)};
  j.stopLine = &outside;
  Object* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Root(Clone)");
  auto* cj = copy->GetComponent<Junction>();
  ASSERT_EQ(cj->heads.size(), 1u);
  EXPECT_NE(cj->heads[0].get(), &lamp);
  EXPECT_EQ(cj->heads[0]->index, 7);
  EXPECT_EQ(&cj->heads[0]->object().transform().root().object(), copy);
  EXPECT_EQ(cj->stopLine.get(), &outside);
}

}  // namespace
}  // namespace engine::test
