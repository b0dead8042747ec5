#include "content/pieces/pieces_writer.h"

#include <cmath>

#include "content/city/pieces.h"
#include "content/media/rng.h"
#include "content/pieces/piece_layers.h"
#include "content/pieces/piece_parts.h"
#include "content/pieces/sky_fx.h"
#include "engine/assets/object_template.h"
#include "engine/render/mesh_file.h"

namespace content {
namespace pieces {

using engine::Json;

float BuildContext::Unit(const std::string& piece, const std::string& key) const {
  const std::uint64_t h = media::DeriveSeed(seed, piece + "/" + key);
  return static_cast<float>(static_cast<double>(h >> 11) * 0x1.0p-53);
}

Json Vec(const Vec3& v) {
  auto r = [](float f) { return std::round(static_cast<double>(f) * 10000.0) / 10000.0; };
  return Json::array({r(v.x), r(v.y), r(v.z)});
}

std::vector<Json> MeshComponents(BuildContext& ctx, const std::string& mesh,
                                 const MeshBuilder& builder, bool isStatic) {
  const std::string path = "Meshes/pieces/" + mesh;
  const std::string text = engine::MeshToJson(*builder.Build(mesh)).dump() + "\n";
  ctx.out.WriteBinary(path, ".mesh", std::vector<std::uint8_t>(text.begin(), text.end()));
  return {{{"type", "MeshFilter"}, {"mesh", path}},
          {{"type", "MeshRenderer"}, {"materials", builder.materials()}, {"isStatic", isStatic}}};
}

Json MeshChild(BuildContext& ctx, const std::string& name, const std::string& mesh,
               const MeshBuilder& builder, bool isStatic, const Vec3& position) {
  return {{"name", name},
          {"position", Vec(position)},
          {"components", MeshComponents(ctx, mesh, builder, isStatic)}};
}

namespace {

void Build(const city::PieceInfo& piece, BuildContext& ctx, PieceParts& parts) {
  switch (piece.kind) {
    case city::PieceKind::Building:
      return BuildBuilding(piece, ctx, parts);
    case city::PieceKind::Landmark:
      return BuildLandmark(piece, ctx, parts);
    case city::PieceKind::Tree:
      return BuildTree(piece, ctx, parts);
    case city::PieceKind::Lamp:
      return BuildLamp(piece, ctx, parts);
    case city::PieceKind::Bench:
      return BuildBench(piece, ctx, parts);
    case city::PieceKind::Fence:
      return BuildFence(piece, ctx, parts);
    case city::PieceKind::BirdSpot:
      return BuildBirdSpot(piece, ctx, parts);
    case city::PieceKind::Sign:
      return BuildSign(piece, ctx, parts);
    case city::PieceKind::Prop:
      return BuildProp(piece, ctx, parts);
  }
}

Json PieceTemplate(const city::PieceInfo& piece, BuildContext& ctx, PieceParts& parts) {
  Json components = Json::array();
  if (!parts.body.empty())
    for (Json& c : MeshComponents(ctx, piece.name, parts.body, parts.isStatic))
      components.push_back(std::move(c));
  if (parts.collider)
    components.push_back({{"type", "BoxCollider"},
                          {"center", Vec(parts.collider->center())},
                          {"size", Vec(parts.collider->size())}});
  for (Json& c : parts.components) components.push_back(std::move(c));
  Json root = {{"name", piece.name}, {"components", std::move(components)}};
  if (!parts.children.empty()) root["children"] = std::move(parts.children);
  SetLayerTree(root, PieceLayer(piece));
  return root;
}

}  // namespace

// Checked against the components' reflection tables before it is written.
void WriteChecked(ContentWriter& out, const std::string& path, const Json& data) {
  engine::ErrorList errors;
  if (!engine::ObjectTemplate::Parse(data, path, errors)) {
    for (const std::string& e : errors.errors()) out.AddError(e);
    return;
  }
  out.WriteJson(path, data);
}

}  // namespace pieces

void WritePieces(ContentWriter& out, std::uint64_t seed) {
  pieces::MaterialLibrary mats;
  pieces::BuildContext ctx{out, mats, seed};
  for (const city::PieceInfo& piece : city::Pieces()) {
    pieces::PieceParts parts;
    pieces::Build(piece, ctx, parts);
    pieces::WriteChecked(out, "Prefabs/" + piece.name, pieces::PieceTemplate(piece, ctx, parts));
  }
  pieces::WriteBirdFlock(ctx);
  pieces::WriteSkies(ctx);
  pieces::WriteWeatherEffects(ctx);
  mats.WriteAll(out);
}

std::vector<std::string> PiecePaths() {
  std::vector<std::string> paths;
  for (const city::PieceInfo& piece : city::Pieces()) paths.push_back("Prefabs/" + piece.name);
  paths.push_back(pieces::kBirdFlock);
  for (const char* p : pieces::kSkyPaths) paths.push_back(p);
  for (const char* p : pieces::kEffectPaths) paths.push_back(p);
  return paths;
}

}  // namespace content
