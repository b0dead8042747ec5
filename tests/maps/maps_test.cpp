// The map templates written from the city layouts: every template loads and instantiates
// through the asset database without errors, light-head triggers cover their stop lines,
// routes carry one leg time per stop, and the same seed gives the same bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/city/city.h"
#include "content/content_writer.h"
#include "content/maps/map_picture.h"
#include "content/maps/map_template.h"
#include "content/maps/maps.h"
#include "content/media/media.h"
#include "content/police/police_writer.h"
#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/mesh_file.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

constexpr std::uint64_t kSeed = 7;

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

class MapsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("kb_maps_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    content::ContentWriter out(dir_.string());
    for (const auto& f : content::media::GenerateTextures(kSeed))
      out.WriteBinary(f.path, f.extension, f.bytes);
    content::WriteMaps(out, kSeed);
    content::WritePoliceCars(out, kSeed);  // the special cars some routes start
    errors_ = out.errors();
    maps_ = city::GenerateAll(kSeed);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  static Json ReadJson(const std::string& path) {
    std::ifstream in(dir_ / (path + ".json"));
    return Json::parse(in);
  }

  static inline fs::path dir_;
  static inline std::vector<std::string> errors_;
  static inline std::vector<city::MapData> maps_;
};

const Json* Child(const Json& o, const std::string& name) {
  if (!o.contains("children")) return nullptr;
  for (const Json& c : o["children"])
    if (c["name"] == name) return &c;
  return nullptr;
}

const Json* Component(const Json& o, const std::string& type) {
  if (!o.contains("components")) return nullptr;
  for (const Json& c : o["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

engine::Vec3 Vec(const Json& v) {
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

TEST_F(MapsTest, EveryGamePathIsWrittenAndLoadsWithoutErrors) {
  EXPECT_TRUE(errors_.empty()) << errors_[0];
  const std::vector<std::string> paths = content::MapPaths();
  EXPECT_EQ(paths.size(), [] {
    size_t n = 0;
    for (const city::MapData& m : maps_) n += content::maps::GamePaths(m).size();
    return n;
  }());
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    engine::Engine engine;
    engine.AddModule<engine::AssetDatabase>(dir_.string());
    engine::LogCapture log;
    if (StartsWith(path, "MapsTXT/") || StartsWith(path, "RoutePaths/")) {
      const auto text = engine::Resources::Load<engine::TextAsset>(path);
      ASSERT_NE(text, nullptr);
      if (StartsWith(path, "RoutePaths/")) {
        const Json data = Json::parse(text->text());
        EXPECT_GE(data["points"].size(), 2u);
        EXPECT_EQ(data["points"].size(), data["s"].size());
      }
    } else {
      const auto t = engine::Resources::Load<engine::ObjectTemplate>(path);
      ASSERT_NE(t, nullptr);
      EXPECT_NE(engine::Instantiate(*t, engine), nullptr);
    }
    for (const std::string& line : log.lines())
      EXPECT_FALSE(StartsWith(line, "[error]") || StartsWith(line, "[warning]")) << line;
  }
}

TEST_F(MapsTest, PieceListsAndMeshFilesMatchTheLayouts) {
  for (const city::MapData& map : maps_) {
    std::ifstream in(dir_ / ("MapsTXT/" + map.name + ".txt"));
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, city::PieceListText(map)) << map.name;
    const Json roads = *Child(ReadJson("Maps/" + map.name), "Roads");
    ASSERT_GT(roads["children"].size(), 0u) << map.name;
    for (const Json& r : roads["children"]) {
      EXPECT_TRUE((*Component(r, "MeshRenderer"))["isStatic"].get<bool>());
      const std::string mesh = (*Component(r, "MeshFilter"))["mesh"];
      std::string why;
      const auto m = engine::ReadMeshFile((dir_ / (mesh + ".mesh")).string(), why);
      ASSERT_NE(m, nullptr) << why;
      EXPECT_TRUE(m->Validate(why)) << mesh << ": " << why;
    }
  }
}

// The written head: its collider box in world space must hold both ends of the stop line of
// the approach it controls.
TEST_F(MapsTest, LightHeadTriggersCoverTheirStopLines) {
  int heads = 0;
  for (const city::MapData& map : maps_) {
    const Json root = ReadJson("Maps/" + map.name);
    const Json& group = *Child(root, content::maps::kJunctionsGroup);
    for (size_t j = 0; j < map.junctions.size(); ++j) {
      const city::Junction& jn = map.junctions[j];
      if (!jn.has_lights) continue;
      const Json* jo = Child(group, content::maps::JunctionName(j));
      ASSERT_NE(jo, nullptr) << map.name << " junction " << j;
      const Json& semafor = *Component(*jo, "Semafor");
      EXPECT_EQ(semafor["greenTime"], jn.green_time);
      ASSERT_EQ(semafor["semafoare"].size(), jn.heads.size());
      const engine::Vec3 jpos = jo->contains("position") ? Vec((*jo)["position"]) : engine::Vec3(0);
      for (size_t h = 0; h < jn.heads.size(); ++h) {
        const Json& ho = *Child(*jo, content::maps::HeadName(h));
        EXPECT_EQ(ho["tag"], "semaforOff");
        const Json& box = *Component(ho, "BoxCollider");
        EXPECT_TRUE(box["isTrigger"].get<bool>());
        const engine::Vec3 pos = jpos + Vec(ho["position"]);
        const float yaw = ho.contains("rotation") ? ho["rotation"][1].get<float>() : 0.0f;
        const engine::Vec3 centre = box.contains("center") ? Vec(box["center"]) : engine::Vec3(0);
        const engine::Vec3 half = Vec(box["size"]) * 0.5f;
        const city::StopLine& line = jn.approaches[jn.heads[h].approach].stop_line;
        for (const engine::Vec3& p : {line.left, line.right, (line.left + line.right) * 0.5f}) {
          const engine::Vec3 d = p - pos;
          const engine::Vec3 r = city::Right(yaw), f = city::Forward(yaw);
          const engine::Vec3 local{d.x * r.x + d.z * r.z, d.y, d.x * f.x + d.z * f.z};
          const engine::Vec3 off = glm::abs(local - centre) - half;
          EXPECT_LE(std::max({off.x, off.y, off.z}), 0.01f)
              << map.name << " junction " << j << " head " << h;
        }
        ++heads;
      }
    }
  }
  EXPECT_GT(heads, 20);
}

TEST_F(MapsTest, RoutesHaveOneLegTimePerStop) {
  auto count_stops = [](const Json& t, std::initializer_list<const char*> names) {
    size_t n = 0;
    for (const Json& c : t["children"])
      for (const char* name : names) n += c["name"] == name;
    return n;
  };
  int routes = 0, multiplayer = 0;
  for (const city::MapData& map : maps_) {
    for (const city::RouteData& r : map.routes) {
      const Json t = ReadJson("Routes/" + r.name);
      const size_t stops = count_stops(t, {city::kStopPlaceholder, city::kFinishPlaceholder});
      EXPECT_GT(stops, 0u) << r.name;
      EXPECT_EQ((*Component(t, "Route"))["stations_time"].size(), stops) << r.name;
      EXPECT_EQ(count_stops(t, {city::kFinishPlaceholder}), 1u) << r.name;
      EXPECT_NE(Child(t, "SpawnPoint"), nullptr);
      ++routes;
    }
    if (map.multiplayer) {
      const Json t = ReadJson("Multiplayer_Maps/mp_" + map.name);
      const size_t stops = count_stops(t, {city::kMultiplayerStopPlaceholder});
      EXPECT_GT(stops, 0u);
      EXPECT_EQ((*Component(t, "Route"))["stations_time"].size(), stops);
      EXPECT_GE((*Component(t, "MultiplayerMain"))["SpawnPoints"].size(), 8u);
      ++multiplayer;
    }
  }
  EXPECT_GT(routes, 13);
  EXPECT_EQ(multiplayer, 6);
}

// The main menu loads "UI/Maps/map<N>" for each career map; the tutorial has no picture.
TEST_F(MapsTest, EveryCareerMapHasItsPictureAtTheCarouselSize) {
  engine::Engine engine;
  engine.AddModule<engine::AssetDatabase>(dir_.string());
  for (int n = 0; n < city::kMapCount; ++n) {
    const auto picture =
        engine::Resources::Load<engine::Texture>("UI/Maps/map" + std::to_string(n));
    ASSERT_NE(picture, nullptr) << n;
    EXPECT_EQ(picture->width(), 640);
    EXPECT_EQ(picture->height(), 360);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "UI/Maps"), fs::directory_iterator()),
            city::kMapCount);
  // The same map gives the same bytes as the ones written.
  for (const city::MapData& map : maps_) {
    if (map.number != 4) continue;
    std::ifstream in(dir_ / "UI/Maps/map4.png", std::ios::binary);
    const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, content::maps::MapPicturePng(map));
  }
}

TEST_F(MapsTest, SameSeedGivesSameBytes) {
  for (const int n : {city::kTutorial, 5, 12}) {
    const auto a = content::maps::BuildMapFiles(city::GenerateMap(n, kSeed));
    const auto b = content::maps::BuildMapFiles(city::GenerateMap(n, kSeed));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].path, b[i].path);
      EXPECT_EQ(a[i].text, b[i].text) << a[i].path;
      EXPECT_EQ(a[i].data.dump(), b[i].data.dump()) << a[i].path;
    }
  }
}

}  // namespace
