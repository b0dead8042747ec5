#include "content/traffic/traffic_kit.h"

#include <algorithm>
#include <cmath>

#include "content/media/image.h"
#include "content/media/png_writer.h"
#include "engine/render/mesh_file.h"

namespace content::traffic {
namespace {

using engine::Color;
using pieces::MaterialSpec;

constexpr Color kNone{0, 0, 0, 0};

struct Shared {
  const char* name;
  MaterialSpec spec;
};

const std::vector<Shared>& SharedMaterials() {
  static const std::vector<Shared> table = {
      {"glass", {"standard", {0.1f, 0.13f, 0.18f, 1}, "", 1, 0.92f, kNone}},
      {"trim", {"standard", {0.05f, 0.05f, 0.06f, 1}, "", 1, 0.3f, kNone}},
      {"bumper", {"standard", {0.13f, 0.13f, 0.14f, 1}, "", 1, 0.25f, kNone}},
      {"chrome", {"standard", {0.82f, 0.83f, 0.86f, 1}, "", 1, 0.9f, kNone}},
      {"rubber", {"standard", {0.045f, 0.045f, 0.05f, 1}, "", 1, 0.1f, kNone}},
      {"hub", {"standard", {0.4f, 0.41f, 0.44f, 1}, "", 1, 0.7f, kNone}},
      {"plate", {"standard", {0.93f, 0.93f, 0.9f, 1}, "", 1, 0.3f, kNone}},
      {"chassis", {"standard", {0.09f, 0.09f, 0.1f, 1}, "", 1, 0.2f, kNone}},
      {"cargo", {"standard", {0.92f, 0.92f, 0.9f, 1}, "", 1, 0.3f, kNone}},
      {"curtain", {"standard", {0.2f, 0.34f, 0.56f, 1}, "", 1, 0.2f, kNone}},
      {"stripe", {"standard", {0.85f, 0.12f, 0.1f, 1}, "", 1, 0.3f, kNone}},
      {"checker", {"standard", {0.06f, 0.06f, 0.06f, 1}, "", 1, 0.3f, kNone}},
      // Unlit lenses, drawn with the body.
      {"lens_head", {"standard", {0.78f, 0.8f, 0.84f, 1}, "", 1, 0.92f, kNone}},
      {"lens_tail", {"standard", {0.42f, 0.03f, 0.03f, 1}, "", 1, 0.85f, kNone}},
      {"lens_ind", {"standard", {0.72f, 0.42f, 0.06f, 1}, "", 1, 0.85f, kNone}},
      // Lit lamps, the objects the AI car switches on and off.
      {"lamp_head", {"standard", {1, 0.98f, 0.9f, 1}, "", 1, 0.9f, {2.6f, 2.5f, 2.2f, 1}}},
      {"lamp_tail", {"standard", {0.9f, 0.1f, 0.08f, 1}, "", 1, 0.8f, {1.3f, 0.08f, 0.05f, 1}}},
      {"lamp_brake", {"standard", {1, 0.14f, 0.1f, 1}, "", 1, 0.8f, {2.6f, 0.2f, 0.12f, 1}}},
      {"lamp_ind", {"standard", {1, 0.62f, 0.06f, 1}, "", 1, 0.8f, {2.4f, 1.3f, 0.1f, 1}}},
      {"taxi_sign", {"standard", {1, 0.96f, 0.75f, 1}, "", 1, 0.4f, {0.9f, 0.8f, 0.45f, 1}}},
      // Halos of lit lamps, added over what is behind them.
      {"halo_head", {"additive", {0.9f, 0.86f, 0.72f, 1}, kFlareTexture, 1, 0, kNone}},
      {"halo_red", {"additive", {0.85f, 0.1f, 0.06f, 1}, kFlareTexture, 1, 0, kNone}},
      {"halo_ind", {"additive", {0.9f, 0.5f, 0.05f, 1}, kFlareTexture, 1, 0, kNone}},
      {"shadow", {"unlit_transparent", {0, 0, 0, 0.62f}, kShadowTexture, 1, 0, kNone}},
  };
  return table;
}

std::vector<std::uint8_t> Png(const media::Image& image) {
  return media::EncodePng(image);
}

}  // namespace

const std::vector<Json>& TrafficKit::Mesh(const std::string& name,
                                          const std::function<void(MeshBuilder&)>& build,
                                          bool castShadows) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  MeshBuilder b;
  build(b);
  const std::string path = "Meshes/traffic/" + name;
  const std::string text = engine::MeshToJson(*b.Build(name)).dump() + "\n";
  out_.WriteBinary(path, ".mesh", std::vector<std::uint8_t>(text.begin(), text.end()));
  Json renderer = {{"type", "MeshRenderer"}, {"materials", b.materials()}};
  if (!castShadows) {
    renderer["castShadows"] = false;
    renderer["receiveShadows"] = false;
  }
  return meshes_[name] = {{{"type", "MeshFilter"}, {"mesh", path}}, std::move(renderer)};
}

Surface TrafficKit::Paint(const CarSpec& car) {
  return mats_.Paint(std::string("traffic_paint_") + car.name, car.paint, 0.6f);
}

Surface TrafficKit::Material(const std::string& name) {
  for (const Shared& s : SharedMaterials())
    if (name == s.name) return mats_.Use("traffic_" + name, s.spec);
  out_.AddError("traffic: no shared material '" + name + "'");
  return mats_.Use("traffic_trim", SharedMaterials()[1].spec);
}

void TrafficKit::WriteTextures() {
  // The shadow: a rounded rectangle, darkest under the middle of the car and fading out
  // towards the edges, so that it sits the car on the road without a hard outline.
  constexpr int kSize = 64;
  media::Image shadow(kSize, kSize, {0, 0, 0, 0});
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = std::fabs((x + 0.5f) / kSize * 2 - 1),
                  v = std::fabs((y + 0.5f) / kSize * 2 - 1);
      // Distance outside an inner rounded box, 0 inside it, 1 at the texture's edge.
      const float dx = std::max(0.0f, u - 0.55f) / 0.45f, dy = std::max(0.0f, v - 0.7f) / 0.3f;
      const float d = std::min(1.0f, std::hypot(dx, dy));
      shadow.at(x, y) = {0, 0, 0, (1 - d) * (1 - d)};
    }
  out_.WriteBinary(kShadowTexture, ".png", Png(shadow));

  // The halo: a round glow, bright in the middle.
  media::Image flare(kSize, kSize, {0, 0, 0, 0});
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize * 2 - 1, v = (y + 0.5f) / kSize * 2 - 1;
      const float r = std::min(1.0f, std::hypot(u, v));
      // Added over the scene as colour times alpha: a broad soft falloff with a brighter core.
      const float k = 0.65f * std::pow(1 - r, 1.6f) + 0.35f * std::pow(1 - r, 6.0f);
      flare.at(x, y) = {1, 1, 1, k};
    }
  out_.WriteBinary(kFlareTexture, ".png", Png(flare));
}

std::vector<std::string> TrafficTexturePaths() {
  return {kShadowTexture, kFlareTexture};
}

}  // namespace content::traffic
