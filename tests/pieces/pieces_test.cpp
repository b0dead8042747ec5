// The piece templates, skies and weather effects as the game loads them: written into a
// temporary asset tree with the textures they use, then loaded and instantiated.
#include <gtest/gtest.h>

#include "tests/support/read_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/city/pieces.h"
#include "content/content_writer.h"
#include "content/media/media.h"
#include "content/pieces/pieces_writer.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"
#include "game/props/hanging.h"
#include "game/traffic/birds_behaviour.h"
#include "game/traffic/fence.h"

namespace {

namespace fs = std::filesystem;
using engine::Object;

using kbtest::ReadAll;

class Pieces : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("kb_pieces_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    content::ContentWriter out(dir_.string());
    for (const auto& f : content::media::GenerateTextures(1))
      out.WriteBinary(f.path, f.extension, f.bytes);
    content::WritePieces(out, 1);
    errors_ = out.errors();
  }
  static void TearDownTestSuite() {
    fs::remove_all(dir_);
  }
  Pieces() {
    engine.AddModule<engine::AssetDatabase>(dir_.string());
    engine::AddRenderSystem(engine, nullptr);
  }

  engine::Object* Load(const std::string& path) {
    auto t = engine.GetModule<engine::AssetDatabase>()->Load<engine::ObjectTemplate>(path);
    return t ? engine::Instantiate(*t, engine) : nullptr;
  }

  static inline fs::path dir_;
  static inline std::vector<std::string> errors_;
  engine::Engine engine;
};

engine::Bounds DrawnBounds(Object& o) {
  engine::Bounds b;
  for (auto* r : o.GetComponentsInChildren<engine::MeshRenderer>()) b.Encapsulate(r->bounds());
  return b;
}

TEST_F(Pieces, WritingReportsNoErrors) {
  for (const std::string& e : errors_) ADD_FAILURE() << e;
}

TEST_F(Pieces, EveryCataloguePieceLoadsCleanlyAtItsSize) {
  engine::LogCapture log;
  for (const city::PieceInfo& piece : city::Pieces()) {
    SCOPED_TRACE(piece.name);
    Object* o = Load("Prefabs/" + piece.name);
    ASSERT_TRUE(o);
    const engine::Bounds b = DrawnBounds(*o);
    ASSERT_FALSE(b.empty);
    EXPECT_NEAR(b.min.y, 0, 0.05) << "stands on the ground";
    const engine::Vec3 s = b.size();
    // Roofs, parapets and chimneys rise above the wall height of the catalogue.
    EXPECT_NEAR(s.x, piece.size.x, piece.size.x * 0.2f + 0.1f);
    EXPECT_NEAR(s.z, piece.size.z, piece.size.z * 0.2f + 0.1f);
    EXPECT_GE(s.y, piece.size.y * 0.85f);
    EXPECT_LE(s.y, piece.size.y * 1.6f + 0.5f);
    for (auto* r : o->GetComponentsInChildren<engine::MeshRenderer>()) {
      ASSERT_TRUE(r->renderMesh());
      EXPECT_EQ(r->materialCount(), static_cast<size_t>(r->renderMesh()->subMeshCount()));
    }
    if (piece.component == "Fence") {
      EXPECT_TRUE(o->GetComponent<game::Fence>());
      EXPECT_FALSE(o->GetComponent<engine::MeshRenderer>()->isStatic) << "it breaks loose";
    } else if (piece.component == "BirdsBehaviour") {
      auto* birds = o->GetComponent<game::BirdsBehaviour>();
      ASSERT_TRUE(birds);
      EXPECT_TRUE(birds->birdsPrefab.asset);
    } else if (piece.component == "Hanging") {
      EXPECT_EQ(o->GetComponentsInChildren<game::Hanging>().size(), 1u);
    } else {
      EXPECT_TRUE(o->GetComponent<engine::MeshRenderer>()->isStatic);
    }
    if (piece.kind == city::PieceKind::Lamp) {
      auto lights = o->GetComponentsInChildren<engine::Light>();
      ASSERT_EQ(lights.size(), 1u);
      EXPECT_EQ(lights[0]->type, engine::LightType::Point);
    }
    engine.DestroyImmediate(*o);
  }
  EXPECT_EQ(log.Count("[error]"), 0) << (log.lines().empty() ? "" : log.lines().front());
}

TEST_F(Pieces, SkiesAndWeatherEffectsLoad) {
  engine::LogCapture log;
  auto* db = engine.GetModule<engine::AssetDatabase>();
  for (const char* sky :
       {"Skyboxes/sky_day/sky_day", "Skyboxes/sky_fog/sky_fog", "Skyboxes/sky_night/sky_night"}) {
    auto m = db->Load<engine::Material>(sky);
    ASSERT_TRUE(m) << sky;
    EXPECT_EQ(m->shader, "sky");
  }
  for (const char* fx : {"FX_Rain", "FX_Snow", "Int_Rain"}) {
    Object* o = Load(fx);
    ASSERT_TRUE(o) << fx;
    EXPECT_EQ(o->GetComponentsInChildren<engine::ParticleSystem>().size(), 1u) << fx;
  }
  for (const std::string& p : content::PiecePaths()) EXPECT_TRUE(db->Load(p)) << p;
  EXPECT_EQ(log.Count("[error]"), 0) << (log.lines().empty() ? "" : log.lines().front());
}

TEST_F(Pieces, SameSeedSameBytes) {
  const fs::path other = fs::path(dir_.string() + "_again");
  fs::remove_all(other);
  content::ContentWriter out(other.string());
  content::WritePieces(out, 1);
  size_t compared = 0;
  for (const std::string& rel : out.written()) {
    EXPECT_EQ(ReadAll(other / rel), ReadAll(dir_ / rel)) << rel;
    ++compared;
  }
  EXPECT_GT(compared, city::Pieces().size());
  fs::remove_all(other);
}

}  // namespace
