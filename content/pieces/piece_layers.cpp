#include "content/pieces/piece_layers.h"

#include <algorithm>

#include "game/names/layers.h"

namespace content::pieces {
namespace {

// Pieces at least this tall or this long are seen from afar and drawn to the far scenery
// distance; smaller ones only near the bus.
constexpr float kTallHeight = 4.0f;
constexpr float kBulkyLength = 3.0f;

bool TallOrBulky(const city::PieceInfo& piece) {
  return piece.size.y >= kTallHeight || std::max(piece.size.x, piece.size.z) >= kBulkyLength;
}

}  // namespace

int PieceLayer(const city::PieceInfo& piece) {
  namespace layers = game::layers;
  switch (piece.kind) {
    case city::PieceKind::Building:
    case city::PieceKind::Landmark:
      return layers::kBuildings;
    case city::PieceKind::Tree:
      return layers::kTrees;
    case city::PieceKind::Lamp:
      return layers::kTallFurniture;
    case city::PieceKind::Bench:
    case city::PieceKind::Fence:
    case city::PieceKind::BirdSpot:
      return layers::kStreetFurniture;
    case city::PieceKind::Sign:
    case city::PieceKind::Prop:
      return TallOrBulky(piece) ? layers::kTallFurniture : layers::kStreetFurniture;
  }
  return layers::kStreetFurniture;
}

void SetLayerTree(engine::Json& object, int layer) {
  object["layer"] = layer;
  if (const auto it = object.find("children"); it != object.end())
    for (engine::Json& child : *it) SetLayerTree(child, layer);
}

}  // namespace content::pieces
