#pragma once
// Which layer of game/names/layers.h each map piece sits on: what the bus may hit, and how
// far the gameplay camera draws it.
#include "content/city/pieces.h"
#include "engine/assets/json.h"

namespace content::pieces {

int PieceLayer(const city::PieceInfo& piece);
// Sets the layer of an object and of everything under it.
void SetLayerTree(engine::Json& object, int layer);

}  // namespace content::pieces
