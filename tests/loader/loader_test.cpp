// The map content loader: which piece list a drive reads and how it is split, which templates
// are loaded, and how the placeholders below a FastLoader or FastLoader2 are replaced in the
// first frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/gameplay/fast_loader.h"
#include "game/gameplay/fast_loader2.h"
#include "game/profile/level.h"
#include "game/gameplay/main_loader.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::Object;
using engine::Quat;
using engine::Ref;
using engine::Transform;
using engine::Vec3;

struct DriveParams {
  int map = 0, route = 0, free_ride = 0, multiplayer = 0;
  void Apply() const {
    Level::map = map;
    Level::route = route;
    Level::free_ride = free_ride;
    Level::multiplayer = multiplayer;
  }
};

// An asset tree with a few piece lists and pieces; each piece template carries a child of its
// own so that an instance can be told from a placeholder.
class LoaderTest : public ::testing::Test {
 protected:
  LoaderTest() {
    dir_ = fs::temp_directory_path() / ("kb_loader_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    Write("MapsTXT/tutorial.txt", "tut,");
    Write("MapsTXT/map0.txt", "zero,");
    // No trailing comma: "house2" is the unloaded last element. "ghost" has no template.
    Write("MapsTXT/map3.txt", "house,ghost,tree,house2");
    Write("MapsTXT/map4.txt", "house,tree,dupA,dupB,");
    for (const char* n : {"tut", "zero", "house2"}) Piece(n, n);
    Write("Prefabs/house.json",
          R"({"name": "house", "position": [5, 5, 5], "scale": [7, 7, 7],
              "children": [{"name": "house_body"}]})");
    Piece("tree", "tree");
    Piece("lamp", "lamp");
    Piece("dupA", "dup");
    Piece("dupB", "dup");
    for (const char* n : {"Bus_Stop", "Bus_Stop_Finish", "Bus_Stop_MP"})
      Write(std::string(n) + ".json", std::string(R"({"name": ")") + n + R"("})");
    Write("Loader.json", R"({"name": "MainLoader", "components": [{"type": "MainLoader",
              "prefabs": ["Prefabs/tree"], "prefabs2": ["Prefabs/lamp"]}]})");
    engine_.AddModule<engine::AssetDatabase>(dir_.string());
  }
  ~LoaderTest() override {
    fs::remove_all(dir_);
  }

  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((dir_ / rel).parent_path());
    std::ofstream(dir_ / rel) << text;
  }
  void Piece(const std::string& file, const std::string& name) {
    Write("Prefabs/" + file + ".json",
          R"({"name": ")" + name + R"(", "children": [{"name": ")" + file + R"(_body"}]})");
  }

  // The scene's loader, made the way the scene makes it: fields first, then Awake.
  MainLoader& CreateMainLoader(const DriveParams& p) {
    p.Apply();
    const auto t = engine::Resources::Load<engine::ObjectTemplate>("Loader");
    Object* o = engine::Instantiate(*t, engine_);
    return *o->GetComponent<MainLoader>();
  }

  static std::vector<std::string> Paths(const std::vector<MainLoader::TemplateRef>& list) {
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(t.path);
    return out;
  }
  static bool IsInstanceOf(const Object& o, const std::string& body) {
    return o.transform().childCount() > 0 && o.transform().GetChild(0)->object().name() == body;
  }

  fs::path dir_;
  engine::Engine engine_;
};

TEST_F(LoaderTest, PieceListSplitsAtEveryCommaOnly) {
  struct Case {
    std::string text;
    std::vector<std::string> parts;
  };
  const std::vector<Case> cases = {
      {"a,b,", {"a", "b", ""}},
      {"a,b", {"a", "b"}},
      {"", {""}},
      {" a,\nb,,c", {" a", "\nb", "", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MainLoader::SplitPieceList(c.text), c.parts);
  }
}

TEST_F(LoaderTest, LoadingAppendsEveryListedPieceButTheLastElement) {
  const engine::LogCapture log;
  const MainLoader& loader = CreateMainLoader({.map = 3, .free_ride = 1});
  EXPECT_TRUE(loader.done);
  EXPECT_EQ(loader.pf, (std::vector<std::string>{"house", "ghost", "tree", "house2"}));
  // The scene's entry stays first; the missing "ghost" is reported and left out; "house2",
  // lacking its trailing comma, is never loaded.
  EXPECT_EQ(Paths(loader.prefabs),
            (std::vector<std::string>{"Prefabs/tree", "Prefabs/house", "Prefabs/tree"}));
  EXPECT_TRUE(log.Contains("Prefabs/ghost"));
  EXPECT_FALSE(log.Contains("Prefabs/house2"));                        // not even tried
  EXPECT_TRUE(log.Contains("does not end with a comma; \"house2\""));  // but said
  EXPECT_TRUE(loader.IsInList("house2"));
  EXPECT_FALSE(loader.IsAPrefab("house2"));
  EXPECT_TRUE(loader.IsAPrefab("house"));
  EXPECT_FALSE(loader.IsAPrefab("House"));
  ASSERT_TRUE(loader.bus_stop);
  ASSERT_TRUE(loader.bus_stop_finish);
  EXPECT_EQ(loader.bus_stop->roots().front().name, "Bus_Stop");
  EXPECT_EQ(loader.bus_stop_finish->roots().front().name, "Bus_Stop_Finish");
  EXPECT_FALSE(loader.bus_stop_mp);
}

TEST_F(LoaderTest, DriveChoosesThePieceListAndMultiplayerLoadsItsBusStop) {
  struct Case {
    const char* what;
    DriveParams drive;
    std::string piece;
    bool mpStop;
  };
  const std::vector<Case> cases = {
      {"tutorial", {}, "tut", false},
      {"free ride on map 0", {.free_ride = 1}, "zero", false},
      {"career map 0 route 2", {.route = 2}, "zero", false},
      {"multiplayer on map 0", {.multiplayer = 1}, "zero", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MainLoader& loader = CreateMainLoader(c.drive);
    EXPECT_EQ(loader.pf, (std::vector<std::string>{c.piece, ""}));
    EXPECT_EQ(Paths(loader.prefabs),
              (std::vector<std::string>{"Prefabs/tree", "Prefabs/" + c.piece}));
    EXPECT_EQ(static_cast<bool>(loader.bus_stop_mp), c.mpStop);
    if (c.mpStop) {
      EXPECT_EQ(loader.bus_stop_mp->roots().front().name, "Bus_Stop_MP");
    }
    engine_.DestroyImmediate(loader.object());
  }
}

// Map 4's list: house, tree, dupA, dupB (both named "dup"), after the scene's tree.
class SubstitutionTest : public LoaderTest {
 protected:
  SubstitutionTest() : loader(CreateMainLoader({.map = 4, .free_ride = 1})) {}

  Object& Add(const std::string& name, Object& parent) {
    return engine_.CreateObject(name, &parent.transform());
  }

  MainLoader& loader;
};

TEST_F(SubstitutionTest, FirstFrameReplacesPlaceholdersInPlaceAndOnlyOnce) {
  Object& map = engine_.CreateObject("Map");
  const FastLoader& fast = map.AddComponent<FastLoader>();
  Object& group = Add("Group", map);
  group.transform().SetPosition({10, 0, 0});
  group.transform().SetEulerAngles({0, 90, 0});
  group.transform().SetLocalScale({2, 2, 2});
  Object& house = Add("house", group);
  house.transform().SetLocalPosition({1, 2, 3});
  house.transform().SetLocalEulerAngles({0, 30, 10});
  house.transform().SetLocalScale({3, 1, 2});
  const Vec3 pos = house.transform().position();
  const Quat rot = house.transform().rotation();
  // Destroyed with the house placeholder, never replaced on its own.
  const Ref<Object> nested = Add("tree", house);
  const Ref<Object> tree = Add("tree", group);
  Object& hidden = Add("tree", group);
  hidden.SetActive(false);
  const Ref<Object> unknown = Add("shed", group);
  const Ref<Object> dup = Add("dup", map);
  ASSERT_EQ(fast.mainLoader, &loader);
  EXPECT_EQ(fast.GetIndexByName("dup"), 4);  // the later of the two
  EXPECT_EQ(fast.GetIndexByName("tree"), 2);
  EXPECT_EQ(fast.GetIndexByName("shed"), 0);

  engine_.Tick(0.02);

  EXPECT_TRUE(fast.doneOnce);
  EXPECT_FALSE(nested);
  EXPECT_FALSE(tree);
  EXPECT_FALSE(dup);
  EXPECT_TRUE(unknown);
  EXPECT_EQ(hidden.transform().childCount(), 0);  // inactive: left alone

  std::vector<std::string> names;
  for (const Transform* c : group.transform().children()) names.push_back(c->object().name());
  EXPECT_EQ(names, (std::vector<std::string>{"tree", "shed", "house", "tree"}));
  const Object& piece = group.transform().GetChild(2)->object();
  EXPECT_TRUE(IsInstanceOf(piece, "house_body"));
  EXPECT_EQ(piece.transform().childCount(), 1);  // the template's content, no nested tree
  EXPECT_LT(glm::length(piece.transform().position() - pos), 1e-4f);
  EXPECT_GT(std::abs(glm::dot(piece.transform().rotation(), rot)), 1 - 1e-5f);
  EXPECT_LT(glm::length(piece.transform().localScale() - Vec3(3, 1, 2)), 1e-6f);
  EXPECT_TRUE(IsInstanceOf(group.transform().GetChild(3)->object(), "tree_body"));
  const Object& dupPiece = map.transform().GetChild(1)->object();
  EXPECT_EQ(dupPiece.name(), "dup");
  EXPECT_TRUE(IsInstanceOf(dupPiece, "dupB_body"));

  // Substitutes once: a placeholder that turns up later stays.
  const Ref<Object> late = Add("tree", map);
  engine_.Tick(0.02);
  EXPECT_TRUE(late);
}

TEST_F(SubstitutionTest, FastLoader2UsesTheSceneFilledList) {
  Object& map = engine_.CreateObject("Map");
  map.AddComponent<FastLoader2>();
  const Ref<Object> lamp = Add("lamp", map);
  const Ref<Object> house = Add("house", map);  // in prefabs only

  engine_.Tick(0.02);

  EXPECT_FALSE(lamp);
  EXPECT_TRUE(house);
  EXPECT_TRUE(IsInstanceOf(map.transform().GetChild(1)->object(), "lamp_body"));
}

TEST_F(SubstitutionTest, WithoutAMainLoaderPlaceholdersStayAndTheFaultIsLoggedOnce) {
  engine_.DestroyImmediate(loader.object());
  Object& map = engine_.CreateObject("Map");
  map.AddComponent<FastLoader>();
  const Ref<Object> tree = Add("tree", map);
  const engine::LogCapture log;
  for (int i = 0; i < 3; ++i) engine_.Tick(0.02);
  EXPECT_TRUE(tree);
  EXPECT_EQ(log.Count("\"MainLoader\""), 1);
}

}  // namespace
}  // namespace game
