// Bus stops and passenger figures: which three figures wait, how they board and sit down,
// how an alighting figure goes back to its pool, the multiplayer refill, and the route's
// bus-stop placeholders.
#include <glm/geometric.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "drive_fixture.h"
#include "engine/assets/object_template.h"
#include "engine/pool/spawn_pool.h"
#include "game/gameplay/bus_stop.h"
#include "game/gameplay/main_loader.h"
#include "game/gameplay/pasager.h"
#include "game/gameplay/route.h"

namespace drivetest {
namespace {

using game::BusStop;
using game::Level;
using game::Pasager;

// A figure walking at `speed` along its points, named Figure + suffix.
std::string FigureJson(const std::string& name, const std::vector<std::string>& points, int tip,
                       bool exit_bus, const std::string& at) {
  std::string refs;
  for (const std::string& p : points)
    refs += std::string(refs.empty() ? "" : ", ") + R"({"ref": ")" + p + R"("})";
  return R"({"name": ")" + name + R"(", "position": )" + at + R"(, "components": [
      {"type": "Pasager", "tip_pasager": )" +
         std::to_string(tip) + R"(, "exit_bus": )" + (exit_bus ? "true" : "false") +
         R"(, "path_points": [)" + refs + R"(],
       "path_follow": {"ref": ")" +
         name + R"("}},
      {"type": "WaypointMover", "speed": 2, "points": [)" +
         refs + "]}]}";
}

// A stop with seven figures (kind i at position i), each with five path points.
std::string StopJson(const std::string& name, bool final_stop) {
  std::string children = R"({"name": "Glow"})", pasageri;
  for (int i = 0; i < 7; ++i) {
    const std::string fig = "Passenger" + std::to_string(i);
    std::vector<std::string> points;
    for (int p = 0; p < 5; ++p) {
      points.push_back(fig + "_Point" + std::to_string(p));
      children += R"(, {"name": ")" + points.back() + R"(", "position": [)" +
                  std::to_string(2 + p) + ", 0, " + std::to_string(i) + "]}";
    }
    children += ", " + FigureJson(fig, points, i, false, "[2, 0, " + std::to_string(i) + "]");
    pasageri += std::string(i ? ", " : "") + R"({"ref": ")" + fig + R"("})";
  }
  return R"({"name": ")" + name + R"(", "components": [{"type": "BusStop", "final_stop": )" +
         (final_stop ? "true" : "false") + R"(, "pasageri": [)" + pasageri +
         R"(], "glow": {"ref": "Glow"}}], "children": [)" + children + "]}";
}

class StopsTest : public DriveTest {
 protected:
  StopsTest() {
    Write("Bus_Stop.json", StopJson("Bus_Stop", false));
    Write("Bus_Stop_Finish.json", StopJson("Bus_Stop_Finish", true));
    Write("Bus_Stop_MP.json", StopJson("Bus_Stop_MP", false));
    Write("MapsTXT/map0.txt", "");
    Write("MapsTXT/tutorial.txt", "");
    Write("Loader.json", R"({"name": "MainLoader", "components": [{"type": "MainLoader"}]})");
  }

  Object& Load(const std::string& path, engine::Vec3 at = {0, 0, 0},
               engine::Quat rot = {1, 0, 0, 0}) {
    const auto t = engine::Resources::Load<engine::ObjectTemplate>(path);
    EXPECT_TRUE(t) << path;
    return *engine::Instantiate(*t, engine, at, rot);
  }

  // A bus body at x = -3 whose four steps lead from the kerb into the bus.
  game::Vehicle& Bus() {
    Object& bus = HandDrivenBus();
    bus.transform().SetPosition({-3, 0, 3});
    auto& v = *bus.GetComponent<game::Vehicle>();
    for (int k = 0; k < 4; ++k) {
      Object& step = engine.CreateObject("Step" + std::to_string(k));
      step.transform().SetPosition({0.5f - 0.8f * k, 0, 3});
      v.passenger_steps.emplace_back(step);
    }
    return v;
  }

  static std::set<int> Kinds(const BusStop& s) {
    std::set<int> kinds;
    for (const auto& p : s.pasageri)
      if (p) kinds.insert(p->tip_pasager);
    return kinds;
  }
};

TEST_F(StopsTest, EveryPatternKeepsThreeAndTheyAllDiffer) {
  std::set<std::array<int, 7>> seen;
  for (int seed = 0; seed < 10; ++seed) {
    const auto pattern = BusStop::RandomSequence(seed);
    EXPECT_EQ(std::count(pattern.begin(), pattern.end(), 1), 3) << seed;
    EXPECT_EQ(std::count(pattern.begin(), pattern.end(), 0), 4) << seed;
    seen.insert(pattern);
  }
  EXPECT_EQ(seen.size(), 10u);
  for (const int bad : {-1, 10}) {
    const auto none = BusStop::RandomSequence(bad);
    EXPECT_EQ(std::count(none.begin(), none.end(), 1), 0) << bad;
  }
}

TEST_F(StopsTest, OrdinaryStopsKeepThreeFiguresByAPatternAndFinalStopsNone) {
  std::set<std::set<int>> patterns;
  for (int seed = 0; seed < 10; ++seed) {
    std::set<int> kept;
    const auto pattern = BusStop::RandomSequence(seed);
    for (int i = 0; i < 7; ++i)
      if (pattern[static_cast<size_t>(i)]) kept.insert(i);
    patterns.insert(kept);
  }
  std::vector<BusStop*> stops;
  for (int i = 0; i < 12; ++i) stops.push_back(Load("Bus_Stop").GetComponent<BusStop>());
  BusStop& finish = *Load("Bus_Stop_Finish").GetComponent<BusStop>();
  Run(2.0 / 60);
  for (BusStop* s : stops) {
    ASSERT_EQ(s->pasageri.size(), 3u);
    EXPECT_TRUE(patterns.contains(Kinds(*s))) << "the kinds kept are positions of one pattern";
    EXPECT_EQ(s->object().GetComponentsInChildren<Pasager>(true).size(), 3u)
        << "the others are gone";
  }
  EXPECT_TRUE(finish.pasageri.empty());
  EXPECT_TRUE(finish.object().GetComponentsInChildren<Pasager>(true).empty());
}

TEST_F(StopsTest, ThreeFiguresWalkToTheBusAndEachSitsDownInTheFrameItArrives) {
  BusStop& stop = *Load("Bus_Stop").GetComponent<BusStop>();
  game::Vehicle& bus = Bus();
  Run(1.0 / 60);
  ASSERT_EQ(stop.pasageri.size(), 3u);
  const std::vector<engine::Ref<Pasager>> walking = stop.pasageri;
  stop.PassengersGo(bus);
  EXPECT_FALSE(stop.glow->activeSelf());
  for (const auto& p : walking) {
    EXPECT_EQ(p->veh.get(), &bus.object());
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(p->path_points[static_cast<size_t>(k + 1)]->transform().position(),
                bus.passenger_steps[static_cast<size_t>(k)]->transform().position());
  }
  std::vector<bool> seated(walking.size(), false);
  for (int frame = 0; frame < 60 * 10; ++frame) {
    engine.Tick(1.0 / 60);
    for (size_t i = 0; i < walking.size(); ++i) {
      const Pasager& p = *walking[i];
      const float d =
          glm::distance(p.transform().position(), p.path_points[4]->transform().position());
      // Standing means not there yet; sitting down happens on arrival, in that very frame.
      if (p.object().activeSelf()) {
        EXPECT_GE(d, Pasager::kArrival) << "frame " << frame;
      } else if (!seated[i]) {
        seated[i] = true;
        EXPECT_LT(d, Pasager::kArrival) << "sat down before arriving, frame " << frame;
      }
    }
  }
  for (const auto& p : walking) EXPECT_FALSE(p->object().activeSelf());
  EXPECT_EQ(bus.passengers_onboard, 3) << "one count per figure, none twice";
}

TEST_F(StopsTest, AlightingFigureGoesBackToItsPoolAtItsLastPoint) {
  Write(
      "Passengers/exitpasager0.json",
      R"({"name": "exitpasager0", "children": [{"name": "Point0"}, {"name": "Point1"},
            {"name": "Point2"}, {"name": "Point3"}, )" +
          FigureJson("Passenger", {"Point0", "Point1", "Point2", "Point3"}, 0, true, "[0, 0, 0]") +
          "]}");
  Object& holder = engine.CreateObject("Pools");
  auto& pool = holder.AddComponent<engine::SpawnPool>("exitpass");
  pool.AddTemplate("exitpasager0",
                   engine::Resources::Load<engine::ObjectTemplate>("Passengers/exitpasager0"));
  engine::Transform* root = pool.Spawn("exitpasager0", {0, 0, 0}, {1, 0, 0, 0});
  ASSERT_TRUE(root);
  Pasager& p = *root->object().GetComponentInChildren<Pasager>();
  for (int k = 0; k < 4; ++k)
    p.path_points[static_cast<size_t>(k)]->transform().SetPosition({0, 0, 1.0f + k});
  p.ExitBus();
  Run(1.0, [&] { return !root->object().activeSelf(); });
  EXPECT_TRUE(root->object().activeSelf()) << "4 m at 2 m/s: not there after a second";
  Run(3.0, [&] { return !root->object().activeSelf(); });
  EXPECT_FALSE(pool.IsSpawned(*root)) << "the whole figure went back";
  EXPECT_EQ(pool.DespawnedCount("exitpasager0"), 1);
}

TEST_F(StopsTest, MultiplayerStopIsRebuiltThirtySecondsLaterInTheSamePlace) {
  Level::multiplayer = 1;
  Load("Loader");
  const engine::Vec3 at{40, 0, -12};
  const engine::Quat rot = engine::QuatFromEuler({0, 90, 0});
  const engine::Ref<Object> old_stop = &Load("Bus_Stop_MP", at, rot);
  game::Vehicle& bus = Bus();
  Run(1.0 / 60);
  old_stop->GetComponent<BusStop>()->PassengersGo(bus);
  EXPECT_TRUE(old_stop->GetComponent<BusStop>()->need_to_respawn);

  Run(29.5);
  ASSERT_TRUE(old_stop) << "not before 30 seconds";
  Run(1.0, [&] { return !old_stop; });
  ASSERT_FALSE(old_stop);
  Run(2.0 / 60);
  std::vector<BusStop*> stops = engine.FindObjectsOfType<BusStop>();
  ASSERT_EQ(stops.size(), 1u);
  const BusStop& fresh = *stops.front();
  EXPECT_LT(glm::distance(fresh.transform().position(), at), 1e-4f);
  EXPECT_LT(glm::distance(fresh.transform().forward(), rot * engine::kForward), 1e-4f);
  EXPECT_EQ(fresh.pasageri.size(), 3u);
  EXPECT_TRUE(fresh.glow->activeSelf());
}

TEST_F(StopsTest, RouteReplacesItsStopPlaceholdersInPlace) {
  Load("Loader");
  Object& route = engine.CreateObject("route3");
  route.AddComponent<game::Route>();
  Object& group = engine.CreateObject("Stops", &route.transform());
  group.transform().SetPosition({100, 0, 0});
  Object& first = engine.CreateObject("Bus_Stop", &group.transform());
  first.transform().SetLocalPosition({0, 0, 50});
  first.transform().SetLocalScale({2, 2, 2});
  engine.CreateObject("Bus_Stop_Finish", &group.transform())
      .transform()
      .SetLocalPosition({0, 0, 90});
  engine.CreateObject("Lamp", &group.transform());
  const engine::Ref<Object> placeholder = &first;
  Run(2.0 / 60);
  EXPECT_FALSE(placeholder);
  ASSERT_EQ(group.transform().childCount(), 3u);
  std::vector<std::string> names;
  for (engine::Transform* c : group.transform().children()) names.push_back(c->object().name());
  EXPECT_EQ(names, (std::vector<std::string>{"Lamp", "Bus_Stop", "Bus_Stop_Finish"}));
  const Object& stop = group.transform().GetChild(1)->object();
  const Object& finish = group.transform().GetChild(2)->object();
  ASSERT_TRUE(stop.GetComponent<BusStop>());
  EXPECT_FALSE(stop.GetComponent<BusStop>()->final_stop);
  EXPECT_TRUE(finish.GetComponent<BusStop>()->final_stop);
  EXPECT_EQ(stop.transform().position(), engine::Vec3(100, 0, 50));
  EXPECT_EQ(stop.transform().localScale(), engine::Vec3(2, 2, 2));
}

}  // namespace
}  // namespace drivetest
